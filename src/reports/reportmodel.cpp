// Lookups and typed reads over the report model.
#include "reports/reportmodel.h"

#include <stdexcept>

namespace {

template <typename T>
T cellAs(const QVector<ReportValue> &cells, int column)
{
    if (column < 0 || column >= cells.size())
        return T();
    const T *v = std::get_if<T>(&cells[column]);
    return v ? *v : T();
}

} // namespace

Money ReportLine::money(int column) const { return cellAs<Money>(cells, column); }
QString ReportLine::text(int column) const { return cellAs<QString>(cells, column); }
QDate ReportLine::date(int column) const { return cellAs<QDate>(cells, column); }

bool ReportLine::isEmpty(int column) const
{
    return column < 0 || column >= cells.size() || std::holds_alternative<std::monostate>(cells[column]);
}

int ReportModel::column(QStringView name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name == name)
            return i;
    return -1;
}

ReportLine ReportModel::newLine(LineKind kind) const
{
    ReportLine line;
    line.kind = kind;
    line.cells.resize(columns.size());
    return line;
}

void ReportModel::set(ReportLine &line, QStringView name, ReportValue value) const
{
    const int i = column(name);
    if (i < 0)
        throw std::out_of_range("report has no column " + name.toString().toStdString());
    line.cells[i] = std::move(value);
}

QVector<const ReportLine *> ReportModel::lines() const
{
    QVector<const ReportLine *> out;
    for (const ReportGroup &g : groups) {
        for (const ReportLine &l : g.header)
            out << &l;
        for (const ReportLine &l : g.rows)
            out << &l;
        for (const ReportLine &l : g.footer)
            out << &l;
    }
    if (summary)
        out << &*summary;
    return out;
}

namespace {

void addOutputRows(QVector<OutputRow> &out, const ReportLine &line, const ReportList *list, int depth)
{
    out << OutputRow{list, &line, depth};
    for (const ReportList &under : line.lists) {
        out << OutputRow{&under, nullptr, depth + 1};
        for (const ReportLine &l : under.lines)
            addOutputRows(out, l, &under, depth + 1);
    }
}

} // namespace

QVector<OutputRow> ReportModel::outputRows() const
{
    QVector<OutputRow> out;
    for (const ReportGroup &g : groups) {
        for (const QVector<ReportLine> *part : {&g.header, &g.rows, &g.footer})
            for (const ReportLine &l : *part)
                addOutputRows(out, l, nullptr, 0);
        if (g.pageFooter) {
            out << OutputRow{&*g.pageFooter, nullptr, 0};
            for (const ReportLine &l : g.pageFooter->lines)
                addOutputRows(out, l, &*g.pageFooter, 0);
        }
    }
    if (summary)
        addOutputRows(out, *summary, nullptr, 0);
    return out;
}

QVector<const ReportLine *> ReportModel::details() const
{
    QVector<const ReportLine *> out;
    for (const ReportGroup &g : groups)
        for (const ReportLine &l : g.rows)
            out << &l;
    return out;
}

int ReportModel::printedLines() const
{
    int n = 1;
    for (const ReportColumn &c : columns)
        n = std::max(n, c.line + 1);
    return n;
}

QVector<int> ReportModel::columnsOn(int printedLine) const
{
    QVector<int> out;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].line == printedLine)
            out << i;
    return out;
}

ReportColumn textColumn(const QString &name, const QString &captionKey, int line)
{
    ReportColumn c;
    c.name = name;
    if (!captionKey.isEmpty())
        c.heading << Caption{captionKey};
    c.line = line;
    return c;
}

ReportColumn dateColumn(const QString &name, const QString &captionKey, int line)
{
    ReportColumn c = textColumn(name, captionKey, line);
    c.kind = ColumnKind::Date;
    return c;
}

ReportColumn moneyColumn(const QString &name, QVector<ReportValue> heading, bool blankWhenZero, int line)
{
    ReportColumn c;
    c.name = name;
    c.heading = std::move(heading);
    c.kind = ColumnKind::Money;
    c.format = ReportMoneyFormat;
    c.blankWhenZero = blankWhenZero;
    c.line = line;
    return c;
}
