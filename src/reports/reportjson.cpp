// The model as JSON: values exact and typed, no print formats applied. Written as QJsonDocument
// would write the same object (keys in alphabetical order, its indentation, its numbers), so a
// file reads the same as when it was a document.
#include "reports/reportjson.h"

#include "base/dates.h"
#include "base/jsontext.h"
#include "reports/reportoutput.h"

#include <QBuffer>
#include <QJsonDocument>
#include <stdexcept>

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

// JSON text written as it is made, through a buffer that goes to the device a megabyte at a time.
class JsonStream {
public:
    JsonStream(QIODevice &device, bool indented) : m_device(device), m_indented(indented) {}

    void beginObject() { open('{'); }
    void beginArray() { open('['); }
    void endObject() { close('}'); }
    void endArray() { close(']'); }
    void key(const QString &name)
    {
        element();
        add(jsonText(name));
        m_buffer += m_indented ? ": " : ":";
        m_afterKey = true;
    }
    void value(const QJsonValue &v)
    {
        element();
        add(jsonText(v));
    }
    void value(int n)
    {
        element();
        m_buffer += QByteArray::number(n);
    }
    void value(bool b)
    {
        element();
        m_buffer += b ? "true" : "false";
    }
    void flush()
    {
        if (m_device.write(m_buffer) != m_buffer.size())
            throw std::runtime_error("Cannot write the report: " + m_device.errorString().toStdString());
        m_buffer.clear();
    }

private:
    // What goes before an element of an array or a key of an object.
    void element()
    {
        if (std::exchange(m_afterKey, false) || m_first.isEmpty())
            return;
        if (!std::exchange(m_first.last(), false))
            m_buffer += m_indented ? ",\n" : ",";
        if (m_indented)
            m_buffer += QByteArray(4 * m_first.size(), ' ');
    }
    void open(char bracket)
    {
        element();
        m_buffer += bracket;
        if (m_indented)
            m_buffer += '\n';
        m_first.append(true);
    }
    void close(char bracket)
    {
        const bool empty = m_first.takeLast();
        if (m_indented) {
            if (!empty)
                m_buffer += '\n';
            m_buffer += QByteArray(4 * m_first.size(), ' ');
        }
        m_buffer += bracket;
        if (m_indented && m_first.isEmpty())
            m_buffer += '\n';
        if (m_buffer.size() >= (1 << 20))
            flush();
    }
    void add(const QString &json) { m_buffer += json.toUtf8(); }

    QIODevice &m_device;
    bool m_indented;
    QByteArray m_buffer;
    QList<bool> m_first; // per open array or object: nothing written in it yet
    bool m_afterKey = false;
};

// The columns in the order an object keyed by their names lists them; a name given twice keeps
// its last column, as an object does.
QList<int> cellOrder(const QVector<ReportColumn> &columns)
{
    QJsonObject byName;
    for (int i = 0; i < columns.size(); ++i)
        byName.insert(columns[i].name, i);
    QList<int> order;
    for (auto it = byName.begin(); it != byName.end(); ++it)
        order << it.value().toInt();
    return order;
}

class ReportWriter {
public:
    ReportWriter(JsonStream &json, const ReportOutput &out) : m_json(json), m_out(out) {}

    void report(const ReportModel &model, const QStringList &keys)
    {
        const QList<int> order = cellOrder(model.columns);
        m_json.beginObject();
        for (const QString &key : keys) {
            m_json.key(key);
            member(model, order, key);
        }
        m_json.endObject();
    }

private:
    void member(const ReportModel &model, const QList<int> &order, const QString &key)
    {
        if (key == QLatin1String("name"))
            m_json.value(model.name);
        else if (key == QLatin1String("title"))
            m_json.value(m_out.valueText(model.title));
        else if (key == QLatin1String("company"))
            m_json.value(model.company);
        else if (key == QLatin1String("range"))
            m_json.value(range(model));
        else if (key == QLatin1String("fields"))
            fields(model);
        else if (key == QLatin1String("columns"))
            columns(model.columns, [&](int i) { return m_out.columnCaption(model, i); });
        else if (key == QLatin1String("rows"))
            rows(model, order);
        else if (key == QLatin1String("totals"))
            model.summary ? cells(model.columns, order, *model.summary) : m_json.value(QJsonValue());
        else
            pageFooters(model);
    }

    QJsonValue range(const ReportModel &model) const
    {
        QJsonValue range = QJsonValue::Null;
        for (const HeaderField &f : model.fields)
            if (f.label.key == QLatin1String("Report.PrintRange"))
                range = m_out.fieldText(f);
        return range;
    }

    void fields(const ReportModel &model)
    {
        m_json.beginArray();
        for (const HeaderField &f : model.fields) {
            m_json.beginObject();
            m_json.key(QStringLiteral("label"));
            m_json.value(m_out.valueText(f.label));
            m_json.key(QStringLiteral("text"));
            m_json.value(m_out.fieldText(f));
            m_json.endObject();
        }
        m_json.endArray();
    }

    void columns(const QVector<ReportColumn> &columns, const std::function<QString(int)> &caption)
    {
        m_json.beginArray();
        for (int i = 0; i < columns.size(); ++i) {
            const ReportColumn &c = columns[i];
            m_json.beginObject();
            m_json.key(QStringLiteral("blank_when_zero"));
            m_json.value(c.blankWhenZero);
            m_json.key(QStringLiteral("caption"));
            m_json.value(caption(i));
            m_json.key(QStringLiteral("format"));
            m_json.value(c.format);
            m_json.key(QStringLiteral("kind"));
            m_json.value(kindName(c.kind));
            m_json.key(QStringLiteral("line"));
            m_json.value(c.line);
            m_json.key(QStringLiteral("name"));
            m_json.value(c.name);
            m_json.endObject();
        }
        m_json.endArray();
    }

    void cells(const QVector<ReportColumn> &columns, const QList<int> &order, const ReportLine &line)
    {
        m_json.beginObject();
        for (int i : order) {
            m_json.key(columns[i].name);
            m_json.value(valueJson(line.cells.value(i), m_out));
        }
        m_json.endObject();
    }

    // A line with its cells and, when it has them, the lists printed under it.
    void line(const QVector<ReportColumn> &columns, const QList<int> &order, const ReportLine &line,
              std::optional<int> group)
    {
        m_json.beginObject();
        m_json.key(QStringLiteral("cells"));
        cells(columns, order, line);
        if (group) {
            m_json.key(QStringLiteral("group"));
            m_json.value(*group);
        }
        m_json.key(QStringLiteral("kind"));
        m_json.value(lineKindName(line.kind));
        if (!line.lists.empty()) {
            m_json.key(QStringLiteral("lists"));
            m_json.beginArray();
            for (const ReportList &l : line.lists)
                list(l, {});
            m_json.endArray();
        }
        m_json.endObject();
    }

    void list(const ReportList &list, std::optional<int> group)
    {
        const QList<int> order = cellOrder(list.columns);
        m_json.beginObject();
        m_json.key(QStringLiteral("columns"));
        columns(list.columns, [&](int i) { return m_out.columnCaption(list.columns, i); });
        if (group) {
            m_json.key(QStringLiteral("group"));
            m_json.value(*group);
        }
        m_json.key(QStringLiteral("rows"));
        m_json.beginArray();
        for (const ReportLine &l : list.lines)
            line(list.columns, order, l, {});
        m_json.endArray();
        m_json.endObject();
    }

    void rows(const ReportModel &model, const QList<int> &order)
    {
        m_json.beginArray();
        for (int g = 0; g < model.groups.size(); ++g) {
            const ReportGroup &group = model.groups[g];
            for (const QVector<ReportLine> *part : {&group.header, &group.rows, &group.footer})
                for (const ReportLine &l : *part)
                    line(model.columns, order, l, g);
        }
        m_json.endArray();
    }

    void pageFooters(const ReportModel &model)
    {
        m_json.beginArray();
        for (int g = 0; g < model.groups.size(); ++g)
            if (model.groups[g].pageFooter)
                list(*model.groups[g].pageFooter, g);
        m_json.endArray();
    }

    JsonStream &m_json;
    const ReportOutput &m_out;
};

// The order in which the report's keys are meant to be read.
QStringList readingOrder()
{
    return {QStringLiteral("name"),   QStringLiteral("title"),   QStringLiteral("company"), QStringLiteral("range"),
            QStringLiteral("fields"), QStringLiteral("columns"), QStringLiteral("rows"),    QStringLiteral("totals"),
            QStringLiteral("page_footers")};
}

void writeReport(QIODevice &device, const ReportModel &model, const ReportOutput &output, bool indented,
                 const QStringList &keys)
{
    JsonStream json(device, indented);
    ReportWriter(json, output).report(model, keys);
    json.flush();
}

} // namespace

void writeReportJson(QIODevice &device, const ReportModel &model, const ReportOutput &output)
{
    QStringList keys = readingOrder();
    keys.sort();
    writeReport(device, model, output, true, keys);
}

QByteArray reportJsonBytes(const ReportModel &model, const ReportOutput &output)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeReportJson(buffer, model, output);
    return buffer.data();
}

QByteArray reportJsonMembers(const ReportModel &model, const ReportOutput &output)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeReport(buffer, model, output, false, readingOrder());
    return buffer.data().mid(1, buffer.data().size() - 2);
}

QJsonObject reportToJson(const ReportModel &model, const ReportOutput &output)
{
    return QJsonDocument::fromJson(reportJsonBytes(model, output)).object();
}
