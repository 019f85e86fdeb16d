// The model as JSON: values exact and typed, no print formats applied.
#include "reports/reportjson.h"

#include "base/dates.h"
#include "reports/reportoutput.h"

#include <QJsonArray>

namespace {

QString kindName(ColumnKind k)
{
    switch (k) {
    case ColumnKind::Money: return QStringLiteral("money");
    case ColumnKind::Date: return QStringLiteral("date");
    case ColumnKind::Number: return QStringLiteral("number");
    case ColumnKind::Text: break;
    }
    return QStringLiteral("text");
}

QString lineKindName(LineKind k)
{
    switch (k) {
    case LineKind::Heading: return QStringLiteral("heading");
    case LineKind::Total: return QStringLiteral("total");
    case LineKind::Detail: break;
    }
    return QStringLiteral("detail");
}

QJsonValue valueJson(const ReportValue &v, const ReportOutput &out)
{
    if (const auto *m = std::get_if<Money>(&v))
        return m->toString();
    if (const auto *d = std::get_if<QDate>(&v))
        return dateToIso(*d);
    if (const auto *n = std::get_if<double>(&v))
        return *n;
    if (std::holds_alternative<std::monostate>(v))
        return QJsonValue::Null;
    return out.valueText(v);
}

QJsonObject cellsJson(const QVector<ReportColumn> &columns, const ReportLine &line, const ReportOutput &out)
{
    QJsonObject cells;
    for (int i = 0; i < columns.size(); ++i)
        cells.insert(columns[i].name, valueJson(line.cells.value(i), out));
    return cells;
}

QJsonObject columnJson(const ReportColumn &c, const QString &caption)
{
    return {{QStringLiteral("name"), c.name},
            {QStringLiteral("caption"), caption},
            {QStringLiteral("kind"), kindName(c.kind)},
            {QStringLiteral("format"), c.format},
            {QStringLiteral("blank_when_zero"), c.blankWhenZero},
            {QStringLiteral("line"), c.line}};
}

QJsonObject listJson(const ReportList &list, const ReportOutput &out);

// A line with its cells and, when it has them, the lists printed under it.
QJsonObject lineJson(const QVector<ReportColumn> &columns, const ReportLine &line, const ReportOutput &out)
{
    QJsonObject o{{QStringLiteral("kind"), lineKindName(line.kind)}, {QStringLiteral("cells"), cellsJson(columns, line, out)}};
    if (!line.lists.empty()) {
        QJsonArray lists;
        for (const ReportList &l : line.lists)
            lists.append(listJson(l, out));
        o.insert(QStringLiteral("lists"), lists);
    }
    return o;
}

QJsonObject listJson(const ReportList &list, const ReportOutput &out)
{
    QJsonArray columns, rows;
    for (int i = 0; i < list.columns.size(); ++i)
        columns.append(columnJson(list.columns[i], out.columnCaption(list.columns, i)));
    for (const ReportLine &line : list.lines)
        rows.append(lineJson(list.columns, line, out));
    return {{QStringLiteral("columns"), columns}, {QStringLiteral("rows"), rows}};
}

} // namespace

QStringList reportJsonKeys()
{
    return {QStringLiteral("name"),   QStringLiteral("title"),   QStringLiteral("company"), QStringLiteral("range"),
            QStringLiteral("fields"), QStringLiteral("columns"), QStringLiteral("rows"),    QStringLiteral("totals"),
            QStringLiteral("page_footers")};
}

QJsonObject reportToJson(const ReportModel &model, const ReportOutput &out)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), model.name);
    o.insert(QStringLiteral("title"), out.valueText(model.title));
    o.insert(QStringLiteral("company"), model.company);

    QJsonValue range = QJsonValue::Null;
    QJsonArray fields;
    for (const HeaderField &f : model.fields) {
        const QString text = out.fieldText(f);
        if (f.label.key == QLatin1String("Report.PrintRange"))
            range = text;
        fields.append(QJsonObject{{QStringLiteral("label"), out.valueText(f.label)}, {QStringLiteral("text"), text}});
    }
    o.insert(QStringLiteral("range"), range);
    o.insert(QStringLiteral("fields"), fields);

    QJsonArray columns;
    for (int i = 0; i < model.columns.size(); ++i)
        columns.append(columnJson(model.columns[i], out.columnCaption(model, i)));
    o.insert(QStringLiteral("columns"), columns);

    QJsonArray rows, pageFooters;
    for (int g = 0; g < model.groups.size(); ++g) {
        const ReportGroup &group = model.groups[g];
        for (const QVector<ReportLine> *part : {&group.header, &group.rows, &group.footer})
            for (const ReportLine &line : *part) {
                QJsonObject row = lineJson(model.columns, line, out);
                row.insert(QStringLiteral("group"), g);
                rows.append(row);
            }
        if (group.pageFooter) {
            QJsonObject footer = listJson(*group.pageFooter, out);
            footer.insert(QStringLiteral("group"), g);
            pageFooters.append(footer);
        }
    }
    o.insert(QStringLiteral("rows"), rows);
    o.insert(QStringLiteral("totals"),
             model.summary ? QJsonValue(cellsJson(model.columns, *model.summary, out)) : QJsonValue::Null);
    o.insert(QStringLiteral("page_footers"), pageFooters);
    return o;
}
