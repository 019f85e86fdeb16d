// HTML from the model: one table row per printed line, every text escaped.
#include "reports/export/htmlexport.h"

#include "reports/reportoutput.h"

namespace {

// The language tag a browser reads, so Chinese texts take the right glyphs and fonts.
QString languageCode(Language language)
{
    switch (language) {
    case Language::Big5: return QStringLiteral("zh-Hant");
    case Language::GB: return QStringLiteral("zh-Hans");
    case Language::English: break;
    }
    return QStringLiteral("en");
}

QString escaped(const QString &s)
{
    return s.toHtmlEscaped();
}

QString ruleClass(Rule r, const char *side)
{
    switch (r) {
    case Rule::Single: return QStringLiteral(" %1-single").arg(QLatin1String(side));
    case Rule::Double: return QStringLiteral(" %1-double").arg(QLatin1String(side));
    case Rule::None: break;
    }
    return {};
}

QString kindClass(LineKind k)
{
    switch (k) {
    case LineKind::Heading: return QStringLiteral("heading");
    case LineKind::Total: return QStringLiteral("total");
    case LineKind::Detail: break;
    }
    return QStringLiteral("detail");
}

QString cellClass(const ReportColumn &c)
{
    return c.kind == ColumnKind::Money || c.kind == ColumnKind::Number ? QStringLiteral("num") : QStringLiteral("text");
}

// Every printed line is a table row of as many cells as the widest printed line; a shorter line
// leaves the rest of the row empty.
class HtmlWriter {
public:
    HtmlWriter(const ReportModel &m, const ReportOutput &out) : m(m), out(out)
    {
        for (int k = 0; k < m.printedLines(); ++k)
            span = std::max(span, int(m.columnsOn(k).size()));
    }

    QString write()
    {
        const QString title = escaped(out.valueText(m.title));
        html << QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n<meta charset=\"utf-8\">\n<title>%2</title>")
                    .arg(languageCode(out.language), title)
             << QStringLiteral("<style>\n"
                               "body{font-family:\"DejaVu Sans\",\"Noto Sans CJK TC\",sans-serif;font-size:10pt}\n"
                               "table{border-collapse:collapse}td,th{padding:1px 8px;vertical-align:top}\n"
                               ".num{text-align:right;white-space:nowrap}.text{text-align:left}\n"
                               "th{font-weight:bold}.heading,.total{font-weight:bold}\n"
                               ".above-single td{border-top:1px solid}.above-double td{border-top:3px double}\n"
                               ".below-single td{border-bottom:1px solid}.below-double td{border-bottom:3px double}\n"
                               ".list thead th{border-bottom:1px solid}\n"
                               "</style>\n</head>\n<body>")
             << QStringLiteral("<h2>%1</h2>\n<h1>%2</h1>").arg(escaped(m.company), title);
        for (const HeaderField &f : m.fields)
            html << QStringLiteral("<p>%1</p>").arg(escaped(out.fieldLine(f)));
        html << QStringLiteral("<table>\n<thead>");
        writeBands();
        writeHeadings();
        html << QStringLiteral("</thead>\n<tbody>");
        for (const OutputRow &o : m.outputRows()) {
            if (!o.list) {
                closeList();
                writeLine(*o.line);
            } else {
                writeListRow(o);
            }
        }
        closeList();
        html << QStringLiteral("</tbody>\n</table>\n</body>\n</html>");
        return html.join(u'\n') + u'\n';
    }

private:
    int positionOf(int column) const { return int(m.columnsOn(m.columns[column].line).indexOf(column)); }

    void writeBands()
    {
        if (m.bands.isEmpty())
            return;
        QString row = QStringLiteral("<tr>");
        int at = 0;
        for (const ColumnBand &b : m.bands) {
            const int first = positionOf(b.firstColumn);
            if (first > at)
                row += QStringLiteral("<th colspan=\"%1\"></th>").arg(first - at);
            QStringList heading;
            for (const ReportValue &v : b.heading)
                heading << escaped(out.valueText(v));
            row += QStringLiteral("<th colspan=\"%1\">%2</th>").arg(b.columnCount).arg(heading.join(QStringLiteral("<br>")));
            at = first + b.columnCount;
        }
        html << row + QStringLiteral("</tr>");
    }

    void writeHeadings()
    {
        for (int k = 0; k < m.printedLines(); ++k) {
            QString row = QStringLiteral("<tr>");
            const QVector<int> columns = m.columnsOn(k);
            for (int c : columns) {
                QStringList heading;
                for (const ReportValue &v : m.columns[c].heading)
                    heading << escaped(out.valueText(v));
                row += QStringLiteral("<th class=\"%1\">%2</th>").arg(cellClass(m.columns[c]), heading.join(QStringLiteral("<br>")));
            }
            html << row + filler(int(columns.size())) + QStringLiteral("</tr>");
        }
    }

    QString filler(int used) const
    {
        return used < span ? QStringLiteral("<td colspan=\"%1\"></td>").arg(span - used) : QString();
    }

    void writeLine(const ReportLine &line)
    {
        QStringList rows;
        for (int k = 0; k < m.printedLines(); ++k) {
            QString cells;
            bool any = false;
            const QVector<int> columns = m.columnsOn(k);
            for (int c : columns) {
                const QString s = out.cellText(m, line, c);
                any = any || !s.isEmpty();
                cells += QStringLiteral("<td class=\"%1\">%2</td>").arg(cellClass(m.columns[c]), escaped(s));
            }
            if (any)
                rows << cells + filler(int(columns.size()));
        }
        if (rows.isEmpty())
            rows << QStringLiteral("<td colspan=\"%1\">&nbsp;</td>").arg(span);
        for (int i = 0; i < rows.size(); ++i) {
            QString cls = kindClass(line.kind);
            if (i == 0)
                cls += ruleClass(line.ruleAbove, "above");
            if (i == rows.size() - 1)
                cls += ruleClass(line.ruleBelow, "below");
            html << QStringLiteral("<tr class=\"%1\">%2</tr>").arg(cls, rows[i]);
        }
    }

    // A list prints as a table of its own in a row across the report, indented by its depth.
    void writeListRow(const OutputRow &o)
    {
        const QVector<ReportColumn> &columns = o.list->columns;
        if (openList != o.list || !o.line) {
            closeList();
            html << QStringLiteral("<tr><td colspan=\"%1\" style=\"padding-left:%2em\"><table class=\"list\">")
                        .arg(span)
                        .arg(o.depth * 2);
            openList = o.list;
        }
        QString cells;
        for (int c = 0; c < columns.size(); ++c)
            cells += o.line ? QStringLiteral("<td class=\"%1\">%2</td>")
                                  .arg(cellClass(columns[c]), escaped(out.cellText(columns, *o.line, c)))
                            : QStringLiteral("<th class=\"%1\">%2</th>")
                                  .arg(cellClass(columns[c]), escaped(out.columnCaption(columns, c)));
        html << (o.line ? QStringLiteral("<tr class=\"%1\">%2</tr>").arg(kindClass(o.line->kind), cells)
                        : QStringLiteral("<thead><tr>%1</tr></thead>").arg(cells));
    }

    void closeList()
    {
        if (openList)
            html << QStringLiteral("</table></td></tr>");
        openList = nullptr;
    }

    const ReportModel &m;
    const ReportOutput &out;
    const ReportList *openList = nullptr;
    int span = 1;
    QStringList html;
};

} // namespace

QString reportToHtml(const ReportModel &model, const ReportOutput &output)
{
    return HtmlWriter(model, output).write();
}
