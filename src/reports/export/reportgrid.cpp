// Flattening a model into rows and columns for spreadsheet files.
#include "reports/export/reportgrid.h"

#include "reports/reportoutput.h"

namespace {

GridCell textCell(const QString &text, bool emphasis)
{
    return {text.isEmpty() ? ReportValue() : ReportValue(text), {}, emphasis};
}

GridCell lineCell(const QVector<ReportColumn> &columns, const ReportLine &line, int column, const ReportOutput &out)
{
    GridCell cell;
    cell.emphasis = line.kind != LineKind::Detail;
    if (printsBlank(columns, line, column))
        return cell;
    const ReportValue &v = line.cells.value(column);
    if (std::holds_alternative<Caption>(v) || std::holds_alternative<QString>(v)) {
        cell.value = out.valueText(v);
        if (std::get_if<QString>(&cell.value)->isEmpty())
            cell.value = {};
        return cell;
    }
    cell.value = v;
    cell.format = columns[column].format.isEmpty() ? ReportMoneyFormat : columns[column].format;
    return cell;
}

int displayWidth(const GridCell &c, const ReportOutput &out)
{
    return int(out.valueText(c.value, c.format).size());
}

} // namespace

int formatDecimals(const QString &format)
{
    const QString first = format.section(u';', 0, 0);
    const qsizetype point = first.indexOf(u'.');
    if (point < 0)
        return 0;
    int n = 0;
    for (qsizetype i = point + 1; i < first.size() && (first[i] == u'0' || first[i] == u'#'); ++i)
        ++n;
    return n;
}

ReportGrid reportGrid(const ReportModel &m, const ReportOutput &out, GridHeading heading)
{
    ReportGrid g;
    const QVector<OutputRow> lines = m.outputRows();
    // A list sits a column further right for every step it is nested.
    int columns = int(m.columns.size());
    for (const OutputRow &o : lines)
        if (o.list)
            columns = std::max(columns, o.depth + int(o.list->columns.size()));
    auto row = [columns] { return QVector<GridCell>(columns); };

    int firstMeasured = 0; // the heading rows above the column headings span the sheet
    if (heading == GridHeading::Full) {
        for (const QString &text : {m.company, out.valueText(m.title)}) {
            QVector<GridCell> r = row();
            r[0] = textCell(text, true);
            g.rows << r;
        }
        for (const HeaderField &f : m.fields) {
            QVector<GridCell> r = row();
            r[0] = textCell(out.fieldLine(f), false);
            g.rows << r;
        }
        g.rows << row();
        qsizetype bandLines = 0;
        for (const ColumnBand &b : m.bands)
            bandLines = std::max(bandLines, b.heading.size());
        for (qsizetype i = 0; i < bandLines; ++i) {
            QVector<GridCell> r = row();
            for (const ColumnBand &b : m.bands) {
                if (i >= b.heading.size() || out.valueText(b.heading[i]).isEmpty())
                    continue;
                r[b.firstColumn] = textCell(out.valueText(b.heading[i]), true);
                g.spans << GridSpan{int(g.rows.size()), b.firstColumn, b.columnCount};
            }
            g.rows << r;
        }
        firstMeasured = int(g.rows.size());
        qsizetype headingLines = 0;
        for (const ReportColumn &c : m.columns)
            headingLines = std::max(headingLines, c.heading.size());
        for (qsizetype i = 0; i < headingLines; ++i) {
            QVector<GridCell> r = row();
            for (int c = 0; c < m.columns.size(); ++c)
                if (i < m.columns[c].heading.size())
                    r[c] = textCell(out.valueText(m.columns[c].heading[i]), true);
            g.rows << r;
        }
    } else {
        QVector<GridCell> captions = row();
        for (int c = 0; c < m.columns.size(); ++c)
            captions[c] = textCell(out.columnCaption(m, c), true);
        g.rows << captions;
    }

    for (const OutputRow &o : lines) {
        QVector<GridCell> r = row();
        const QVector<ReportColumn> &cols = o.list ? o.list->columns : m.columns;
        for (int c = 0; c < cols.size(); ++c)
            r[o.depth + c] = o.line ? lineCell(cols, *o.line, c, out) : textCell(out.columnCaption(cols, c), true);
        g.rows << r;
    }

    g.widths = QVector<int>(columns, 4);
    for (int i = firstMeasured; i < g.rows.size(); ++i)
        for (int c = 0; c < columns; ++c)
            g.widths[c] = std::max(g.widths[c], displayWidth(g.rows[i][c], out));
    return g;
}
