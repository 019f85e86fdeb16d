// Fixed-width text: column widths from the widest cell or heading, measured in display columns.
#include "reports/export/textexport.h"

#include "reports/reportoutput.h"

#include <QHash>
#include <functional>

namespace {

constexpr int Gap = 2;
constexpr int ListIndent = 4; // a list under a line starts this far in

bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
           || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
           || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

int textWidth(const QString &s)
{
    int w = 0;
    for (char32_t c : s.toUcs4())
        w += isWide(c) ? 2 : 1;
    return w;
}

QString padded(const QString &s, int width, bool right)
{
    const QString fill(std::max(0, width - textWidth(s)), u' ');
    return right ? fill + s : s + fill;
}

bool alignsRight(const ReportColumn &c)
{
    return c.kind == ColumnKind::Money || c.kind == ColumnKind::Number;
}

class TextWriter {
public:
    TextWriter(const ReportModel &m, const ReportOutput &out) : m(m), out(out), lines(m.lines()), rows(m.outputRows())
    {
        widths.fill(0, m.columns.size());
        for (int c = 0; c < m.columns.size(); ++c) {
            for (const ReportValue &h : m.columns[c].heading)
                widths[c] = std::max(widths[c], textWidth(out.valueText(h)));
            for (const ReportLine *line : lines)
                widths[c] = std::max(widths[c], textWidth(out.cellText(m, *line, c)));
        }
        for (const ColumnBand &b : m.bands)
            widenForBand(b);
        for (int k = 0; k < m.printedLines(); ++k)
            width = std::max(width, lineWidth(m.columnsOn(k)));
    }

    QString write()
    {
        text << m.company << out.valueText(m.title);
        for (const HeaderField &f : m.fields)
            text << out.fieldLine(f);
        text << QString();
        writeBands();
        writeHeadings();
        rule(Rule::Single);
        for (const OutputRow &o : rows) {
            if (!o.list)
                writeLine(*o.line);
            else if (o.line)
                writeListLine(o);
            else
                writeListHeading(o);
        }
        return text.join(u'\n') + u'\n';
    }

private:
    int lineWidth(const QVector<int> &columns) const
    {
        int w = 0;
        for (int c : columns)
            w += widths[c] + Gap;
        return std::max(0, w - Gap);
    }

    // A band heading wider than its columns widens the last of them.
    void widenForBand(const ColumnBand &b)
    {
        int span = 0;
        for (int c = b.firstColumn; c < b.firstColumn + b.columnCount; ++c)
            span += widths[c] + Gap;
        span -= Gap;
        for (const ReportValue &h : b.heading) {
            const int need = textWidth(out.valueText(h));
            if (need > span) {
                widths[b.firstColumn + b.columnCount - 1] += need - span;
                span = need;
            }
        }
    }

    int columnStart(int column) const
    {
        int x = 0;
        for (int c : m.columnsOn(m.columns[column].line)) {
            if (c == column)
                break;
            x += widths[c] + Gap;
        }
        return x;
    }

    void writeBands()
    {
        int depth = 0;
        for (const ColumnBand &b : m.bands)
            depth = std::max(depth, int(b.heading.size()));
        for (int i = 0; i < depth; ++i) {
            QString row;
            for (const ColumnBand &b : m.bands) {
                if (i >= b.heading.size())
                    continue;
                const int start = columnStart(b.firstColumn);
                const int last = b.firstColumn + b.columnCount - 1;
                const int span = columnStart(last) + widths[last] - start;
                const QString h = out.valueText(b.heading[i]);
                const int left = (span - textWidth(h)) / 2;
                row = padded(row, start + left, false) + h;
            }
            row = trimmedRight(row);
            if (!row.isEmpty())
                text << row;
        }
    }

    void writeHeadings()
    {
        for (int k = 0; k < m.printedLines(); ++k) {
            const QVector<int> columns = m.columnsOn(k);
            int depth = 0;
            for (int c : columns)
                depth = std::max(depth, int(m.columns[c].heading.size()));
            for (int i = 0; i < depth; ++i) {
                QStringList cells;
                for (int c : columns) {
                    const auto &h = m.columns[c].heading;
                    cells << padded(i < h.size() ? out.valueText(h[i]) : QString(), widths[c], alignsRight(m.columns[c]));
                }
                text << trimmedRight(cells.join(QString(Gap, u' ')));
            }
        }
    }

    void writeLine(const ReportLine &line)
    {
        rule(line.ruleAbove);
        // A printed line with nothing on it is left out; a row with nothing at all keeps one.
        QStringList printed;
        for (int k = 0; k < m.printedLines(); ++k) {
            QStringList cells;
            for (int c : m.columnsOn(k))
                cells << padded(out.cellText(m, line, c), widths[c], alignsRight(m.columns[c]));
            const QString row = trimmedRight(cells.join(QString(Gap, u' ')));
            if (!row.isEmpty())
                printed << row;
        }
        text << (printed.isEmpty() ? QStringList{QString()} : printed);
        ruled = false;
        rule(line.ruleBelow);
    }

    // A list's columns are as wide as their captions and cells; its headings print on one line.
    const QVector<int> &listWidths(const ReportList &list)
    {
        auto it = listColumnWidths.find(&list);
        if (it != listColumnWidths.end())
            return *it;
        QVector<int> w(list.columns.size(), 0);
        for (int c = 0; c < list.columns.size(); ++c) {
            w[c] = textWidth(out.columnCaption(list.columns, c));
            for (const ReportLine &line : list.lines)
                w[c] = std::max(w[c], textWidth(out.cellText(list.columns, line, c)));
        }
        return *listColumnWidths.insert(&list, w);
    }

    QString listRow(const OutputRow &o, const std::function<QString(int)> &cell)
    {
        const QVector<int> &w = listWidths(*o.list);
        QStringList cells;
        for (int c = 0; c < w.size(); ++c)
            cells << padded(cell(c), w[c], alignsRight(o.list->columns[c]));
        return trimmedRight(QString(o.depth * ListIndent, u' ') + cells.join(QString(Gap, u' ')));
    }

    void writeListHeading(const OutputRow &o)
    {
        text << listRow(o, [&](int c) { return out.columnCaption(o.list->columns, c); });
        int w = 0;
        for (int cw : listWidths(*o.list))
            w += cw + Gap;
        text << QString(o.depth * ListIndent, u' ') + QString(std::max(0, w - Gap), u'-');
        ruled = false;
    }

    void writeListLine(const OutputRow &o)
    {
        text << listRow(o, [&](int c) { return out.cellText(o.list->columns, *o.line, c); });
        ruled = false;
    }

    static QString trimmedRight(QString s)
    {
        while (!s.isEmpty() && s.back() == u' ')
            s.chop(1);
        return s;
    }

    // A rule right under another one (a section's closing rule and the next line's) is drawn once.
    void rule(Rule r)
    {
        if (r == Rule::None || ruled)
            return;
        text << QString(width, r == Rule::Double ? u'=' : u'-');
        ruled = true;
    }

    const ReportModel &m;
    const ReportOutput &out;
    const QVector<const ReportLine *> lines;
    const QVector<OutputRow> rows;
    QVector<int> widths;
    QHash<const ReportList *, QVector<int>> listColumnWidths;
    int width = 0;
    bool ruled = false;
    QStringList text;
};

} // namespace

QString reportToText(const ReportModel &model, const ReportOutput &output)
{
    return TextWriter(model, output).write();
}
