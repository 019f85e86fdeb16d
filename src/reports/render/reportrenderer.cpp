// Laying a report out on pages. Sizes are worked out in millimetres of the layout and painted
// in the device's own units. The report is laid out twice by the same code: once to count the
// pages ("Page n of m" needs the count on the first page), then to paint them.
#include "reports/render/reportrenderer.h"

#include "base/languagefile.h"
#include "reports/export/exporterror.h"
#include "reports/export/wholefile.h"
#include "reports/render/printfonts.h"
#include "reports/render/reportlayout.h"
#include "reports/reportoutput.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>

namespace {

constexpr double GapMm = 2.0;         // between columns
constexpr double RuleSpaceMm = 1.2;   // a rule and the space around it
constexpr double DoubleRuleMm = 0.6;  // between the two strokes of a double rule
constexpr double MinTextColumnMm = 12; // a text column gives room to figures down to this width
constexpr double SignRoomLines = 1.5; // room above a signature line to sign in
constexpr double ListIndentMm = 10;   // a list under a line starts this far in
constexpr double SmallestPoints = 6;  // a placed text is set no smaller to fit its box

bool alignsRight(const ReportColumn &c)
{
    return c.kind == ColumnKind::Money || c.kind == ColumnKind::Number;
}

// What decides the height of a set text: a line's cells are measured to see whether the line
// fits on the page, then drawn, and the whole report is laid out twice.
struct Measured {
    QString text;
    double points;
    bool bold;
    double width;
    bool wrap;
    bool operator==(const Measured &) const = default;
};

size_t qHash(const Measured &k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.points, k.bold, k.width, k.wrap);
}

// Enough for the lines of a page and those looked ahead at, few enough to hold little memory.
constexpr qsizetype MeasuredKept = 4096;

// One line of the report in print order, with the group it belongs to (-1: the summary).
struct Entry {
    const ReportLine *line;
    int group;
    bool firstOfGroup;
    bool footer;
};

class PageWriter {
public:
    PageWriter(const ReportModel &m, const ReportLayout &layout, const ReportOutput &out, QPagedPaintDevice &device)
        : m(m), layout(layout), out(withLayoutCaptions(out, layout)), device(device)
    {
    }

    int write()
    {
        const QPageSize paper = layout.paperMm.isValid() && !layout.paperMm.isEmpty()
                                    ? QPageSize(layout.paperMm, QPageSize::Millimeter)
                                    : QPageSize(layout.paper);
        device.setPageLayout(QPageLayout(paper, layout.orientation, layout.marginsMm, QPageLayout::Millimeter));
        unit = device.logicalDpiY() / 25.4;
        pageWidth = device.width();
        pageHeight = device.height();
        setUpFonts();
        if (layout.labels || !layout.items.isEmpty()) {
            if (!painter.begin(&device))
                throw ExportError(QStringLiteral("The report cannot be drawn on this device"));
            painting = true;
            const int pages = layout.labels ? drawLabels(*layout.labels) : drawPlacedItems();
            painter.end();
            return std::max(pages, 1);
        }
        listEntries();
        entryHeights.fill(-1, entries.size());
        placeColumns();

        const int pages = layOut();
        if (!painter.begin(&device))
            throw ExportError(QStringLiteral("The report cannot be drawn on this device"));
        painting = true;
        countedRuns = runPages;
        layOut();
        painter.end();
        return pages;
    }

private:
    // Runs through the report page by page; paints only when painting. Answers the page count.
    int layOut()
    {
        page = 0;
        runPages.clear();
        lastRow.fill(nullptr, m.groups.size());
        startPage(entries.isEmpty() ? nullptr : &entries[0]);
        for (int i = 0; i < entries.size(); ++i) {
            const Entry &e = entries[i];
            const bool ownPage = e.firstOfGroup && e.group >= 0
                                 && (m.groups[e.group].newPage || m.groups[e.group].aboveHeadings > 0);
            // A block with lists that is taller than a whole page starts where it is: its lists go
            // on over the pages anyway.
            bool hasLists = false;
            const double block = blockHeight(i, &hasLists);
            const bool movesWhole = y + block > bodyBottom && (block <= bodyBottom - contentTop || !hasLists);
            if ((ownPage && y > contentTop) || (movesWhole && y > contentTop)) {
                finishPage();
                startPage(&e);
            }
            current = &e;
            // Counted before its lists are drawn: a list going on on the next page brings the
            // line's own running balance forward.
            if (e.group >= 0 && !e.footer && e.line->kind != LineKind::Heading)
                lastRow[e.group] = e.line;
            drawLine(*e.line);
        }
        finishPage();
        return page;
    }

    void listEntries()
    {
        for (int g = 0; g < m.groups.size(); ++g) {
            const ReportGroup &group = m.groups[g];
            bool first = true;
            // The lines above the column headings are drawn with the page's heading.
            for (int i = group.aboveHeadings; i < group.header.size(); ++i) {
                entries << Entry{&group.header[i], g, first, false};
                first = false;
            }
            for (const QVector<ReportLine> *part : {&group.rows, &group.footer}) {
                for (const ReportLine &l : *part) {
                    entries << Entry{&l, g, first, part == &group.footer};
                    first = false;
                }
            }
        }
        if (m.summary)
            entries << Entry{&*m.summary, -1, true, true};
    }

    // The height of the line and of the lines it must stay with: a heading goes with the line
    // after it, and a group's last row with the group's totals and the report's summary.
    double blockHeight(int i, bool *hasLists)
    {
        double h = entryHeight(i);
        *hasLists = !entries[i].line->lists.empty();
        for (int j = i; j + 1 < entries.size(); ++j) {
            const Entry &next = entries[j + 1];
            const bool totals = next.footer && (next.group == entries[j].group || next.group < 0);
            if (entries[j].line->kind != LineKind::Heading && !totals)
                break;
            h += entryHeight(j + 1);
            *hasLists = *hasLists || !next.line->lists.empty();
        }
        return h;
    }

    // An entry's height does not depend on where it is printed: worked out once for both passes.
    double entryHeight(int i)
    {
        if (entryHeights[i] < 0)
            entryHeights[i] = lineBlockHeight(*entries[i].line);
        return entryHeights[i];
    }

    static ReportOutput withLayoutCaptions(const ReportOutput &out, const ReportLayout &layout)
    {
        ReportOutput o = out;
        if (!layout.captions.isEmpty())
            o.caption = [inner = out.caption, captions = layout.captions](const QString &key) {
                const auto it = captions.find(key);
                return it != captions.end() ? *it : inner ? inner(key) : key;
            };
        return o;
    }

    QFont font(double points, bool bold) const
    {
        QFont f;
        f.setFamilies(families);
        f.setPointSizeF(points);
        f.setBold(bold);
        // Ligatures ("fi") would reach a PDF's text as one character, so "Profit" would not be found.
        f.setStyleStrategy(QFont::PreferNoShaping);
        // Set for the device's resolution, so that measuring and laying out a text shares the
        // font's loaded engines instead of looking them up again in the font database each time.
        return QFont(f, &device);
    }

    void setUpFonts()
    {
        families = printableFamilies(layout.fonts);
        for (const QString &family : families)
            coverage << QRawFont::fromFont(QFont(family));
        body = font(layout.fontSize, false);
        strong = font(layout.fontSize, true);
        title = font(layout.titleSize, true);
        company = font(layout.titleSize * 0.85, true);
        lineHeight = pitch(body);
    }

    // The distance between the baselines of two lines of a font: its first family's line height,
    // which also holds the Chinese glyphs of the later families.
    double pitch(const QFont &f) const { return QFontMetricsF(f, &device).height() * 1.1; }

    const QFont &fontOf(const ReportLine &line) const { return line.kind == LineKind::Detail ? body : strong; }

    double advance(const QFont &f, const QString &text) const
    {
        return QFontMetricsF(f, &device).horizontalAdvance(text);
    }

    // Column positions per printed line: the layout's widths, the rest of the line shared by the
    // columns without one. A figure column is at least as wide as its widest figure in the font
    // it is printed in, taking the room from text columns (which wrap); when even that is not
    // enough, all are narrowed together and the figures print smaller.
    void placeColumns()
    {
        x.fill(0, m.columns.size());
        w.fill(0, m.columns.size());
        QVector<double> widest(m.columns.size(), 0);
        for (const Entry &e : entries)
            for (int c = 0; c < m.columns.size(); ++c)
                if (alignsRight(m.columns[c]))
                    widest[c] = std::max(widest[c], advance(fontOf(*e.line), out.cellText(m, *e.line, c)));
        for (int k = 0; k < m.printedLines(); ++k) {
            const QVector<int> columns = m.columnsOn(k);
            const double gaps = GapMm * unit * std::max<qsizetype>(0, columns.size() - 1);
            double fixed = 0;
            int open = 0;
            for (int c : columns) {
                const auto it = layout.columnsMm.find(m.columns[c].name);
                if (it != layout.columnsMm.end())
                    fixed += (w[c] = *it * unit);
                else
                    ++open;
            }
            const double room = pageWidth - gaps - fixed;
            const double share = open > 0 ? std::max(room / open, 15 * unit) : 0;
            double total = gaps, spare = 0;
            for (int c : columns) {
                if (w[c] == 0)
                    w[c] = share;
                w[c] = std::max(w[c], widest[c]);
                total += w[c];
                if (!alignsRight(m.columns[c]))
                    spare += std::max(0.0, w[c] - MinTextColumnMm * unit);
            }
            if (total > pageWidth && spare > 0) {
                const double give = std::min(1.0, (total - pageWidth) / spare);
                for (int c : columns) {
                    if (!alignsRight(m.columns[c])) {
                        const double cut = std::max(0.0, w[c] - MinTextColumnMm * unit) * give;
                        w[c] -= cut;
                        total -= cut;
                    }
                }
            }
            const double scale = total > pageWidth ? (pageWidth - gaps) / (total - gaps) : 1.0;
            double at = 0;
            for (int c : columns) {
                w[c] *= scale;
                x[c] = at;
                at += w[c] + GapMm * unit;
            }
        }
    }

    // The width a text cell may take: its column, and the cells after it that the line leaves
    // out (a heading's name running on to the right). A cell the line fills, be it with an empty
    // text or an amount printed blank, is a column of its own: the text wraps before it, so a
    // name wraps the same way on every line of a list.
    double roomOf(const ReportLine &line, int column) const
    {
        if (alignsRight(m.columns[column]))
            return w[column];
        const QVector<int> columns = m.columnsOn(m.columns[column].line);
        double room = w[column];
        for (int i = int(columns.indexOf(column)) + 1; i < columns.size(); ++i) {
            if (!std::holds_alternative<std::monostate>(line.cells.value(columns[i])))
                break;
            room = x[columns[i]] + w[columns[i]] - x[column];
        }
        return room;
    }

    // Each character in the first of the layout's families that has it. Left to itself, Qt takes
    // the characters its first family lacks from a fallback of its own choosing (a Japanese or
    // Traditional Chinese font on a Simplified Chinese page), not from the families named.
    QList<QTextLayout::FormatRange> familyRuns(const QString &text) const
    {
        QList<QTextLayout::FormatRange> runs;
        for (qsizetype i = 0; i < text.size();) {
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
            const int length = pair ? 2 : 1;
            int family = 0;
            while (family < coverage.size() && !coverage[family].supportsCharacter(c))
                ++family;
            if (family > 0 && family < coverage.size()) {
                const QStringList one{families[family]};
                if (!runs.isEmpty() && runs.back().start + runs.back().length == i && runs.back().format.fontFamilies() == one) {
                    runs.back().length += length;
                } else {
                    QTextLayout::FormatRange run;
                    run.start = int(i);
                    run.length = length;
                    run.format.setFontFamilies(one);
                    runs << run;
                }
            }
            i += length;
        }
        return runs;
    }

    // Sets a text in the rectangle's width and answers the height it takes. Every line stands on
    // a baseline the first family's ascent below its top, whichever font its characters come from,
    // so Chinese and Latin texts side by side share one baseline. A text that wraps breaks into
    // lines; one that does not (a figure, a label) and is too wide is set smaller, never cut.
    double setText(const QFont &f, const QRectF &rect, Qt::Alignment align, const QString &text, bool wrap = false,
                   bool draw = true)
    {
        if (text.isEmpty())
            return 0;
        const bool painted = painting && draw;
        const Measured key{text, f.pointSizeF(), f.bold(), rect.width(), wrap};
        if (const auto it = measured.constFind(key); it != measured.constEnd() && !painted)
            return *it;
        QFont used = f;
        if (!wrap) {
            const double wide = advance(f, text);
            if (wide > rect.width() && rect.width() > 0)
                used.setPointSizeF(f.pointSizeF() * rect.width() / wide * 0.98);
        }
        QTextLayout layout(text, used, &device);
        layout.setFormats(familyRuns(text));
        QTextOption option(align);
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        layout.setTextOption(option);
        const QFontMetricsF metrics(f, &device);
        const double step = pitch(f);
        const double firstBaseline = metrics.ascent() + (step - metrics.height()) / 2;
        int lines = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(rect.width());
            line.setPosition(QPointF(0, firstBaseline + lines * step - line.ascent()));
            ++lines;
        }
        layout.endLayout();
        if (painted)
            layout.draw(&painter, rect.topLeft());
        if (measured.size() >= MeasuredKept)
            measured.clear();
        measured.insert(key, lines * step);
        return lines * step;
    }

    // The height of a cell's text; painted too when draw is set.
    double cellHeight(const ReportLine &line, int c, bool draw)
    {
        const bool right = alignsRight(m.columns[c]);
        return setText(fontOf(line), QRectF(x[c], y, roomOf(line, c), 0), right ? Qt::AlignRight : Qt::AlignLeft,
                       out.cellText(m, line, c), !right, draw);
    }

    double printedLineHeight(const ReportLine &line, int k)
    {
        double h = 0;
        for (int c : m.columnsOn(k))
            h = std::max(h, cellHeight(line, c, false));
        return h;
    }

    double ruleSpace(Rule r) const { return r == Rule::None ? 0 : RuleSpaceMm * unit; }

    bool asForm(const ReportLine &line) const { return line.kind == LineKind::Detail && !m.form.isEmpty(); }

    // A form's block is set off from the next one by a rule (one customer from the next).
    Rule ruleBelow(const ReportLine &line) const { return asForm(line) ? Rule::Single : line.ruleBelow; }

    double lineBlockHeight(const ReportLine &line)
    {
        double h = 0;
        if (asForm(line)) {
            h = drawForm(line, QRectF(0, 0, pageWidth, 0), true, false);
        } else {
            for (int k = 0; k < m.printedLines(); ++k)
                h += printedLineHeight(line, k);
        }
        return ruleSpace(line.ruleAbove) + std::max(h, lineHeight) + ruleSpace(ruleBelow(line))
               + listsHeight(line, 0, false);
    }

    // The room of a form's captions that start at the share: its widest caption and a gap.
    double formLabelWidth(double at) const
    {
        double widest = 0;
        for (const FormLine &formLine : m.form)
            for (const FormField &f : formLine)
                if (f.at == at && !f.label.key.isEmpty())
                    widest = std::max(widest, advance(strong, out.valueText(f.label)));
        return widest > 0 ? widest + GapMm * unit : 0;
    }

    // Where a form's field starts in the area.
    double fieldLeft(const FormField &f, const QRectF &area) const
    {
        return area.left() + f.at * area.width() + (f.underTexts ? formLabelWidth(f.at) : 0);
    }

    // A detail row as the model's form, line by line in the area; answers the height. A line
    // whose fields are all empty takes its place all the same, so the lines below stay put.
    // A field without a caption right under a captioned one (the second line of an address)
    // goes on in its text column; other fields without a caption start at their share.
    // Texts that do not wrap are set smaller when too wide (a label has no room to wrap).
    double drawForm(const ReportLine &row, const QRectF &area, bool wrap, bool draw)
    {
        double at = area.top();
        QVector<double> textColumns; // shares whose fields go on in the text column
        for (const FormLine &formLine : m.form) {
            double h = lineHeight;
            QVector<double> goingOn;
            for (int i = 0; i < formLine.size(); ++i) {
                const FormField &f = formLine[i];
                const double left = fieldLeft(f, area);
                const double right = i + 1 < formLine.size() ? fieldLeft(formLine[i + 1], area) - GapMm * unit
                                                             : area.right();
                const bool inTextColumn = !f.label.key.isEmpty() || textColumns.contains(f.at);
                if (inTextColumn)
                    goingOn << f.at;
                const double labelWidth = inTextColumn ? formLabelWidth(f.at) : 0;
                if (!f.label.key.isEmpty())
                    setText(strong, QRectF(left, at, labelWidth, 0), Qt::AlignLeft, out.valueText(f.label), false, draw);
                const int c = m.column(f.column);
                const QString text = c >= 0 ? out.cellText(m, row, c) : QString();
                h = std::max(h, setText(body, QRectF(left + labelWidth, at, right - left - labelWidth, 0), Qt::AlignLeft,
                                        text, wrap, draw));
            }
            textColumns = goingOn;
            at += h;
        }
        return at - area.top();
    }

    // The captions of a form's first line over its fields without a caption of their own.
    void drawFormHeadings()
    {
        const FormLine &first = m.form.front();
        const QRectF page(0, y, pageWidth, 0);
        double h = 0;
        for (int i = 0; i < first.size(); ++i) {
            const int c = m.column(first[i].column);
            if (!first[i].label.key.isEmpty() || c < 0)
                continue;
            const double left = fieldLeft(first[i], page);
            const double right = i + 1 < first.size() ? fieldLeft(first[i + 1], page) - GapMm * unit : pageWidth;
            QStringList heading;
            for (const ReportValue &v : m.columns[c].heading)
                heading << out.valueText(v);
            h = std::max(h, setText(strong, QRectF(left, y, right - left, 0), Qt::AlignLeft, heading.join(u' '), true));
        }
        y += h;
    }

    // A list's columns between the left edge and the page's right: the layout's widths, the rest
    // shared; a figure column at least as wide as its widest figure; all narrowed together when
    // that is more than the room.
    std::pair<QVector<double>, QVector<double>> placeList(const ReportList &list, double left) const
    {
        const int n = int(list.columns.size());
        QVector<double> x(n, 0), w(n, 0);
        const double room = pageWidth - left - GapMm * unit * std::max(0, n - 1);
        double fixed = 0;
        int open = 0;
        for (int c = 0; c < n; ++c) {
            const auto it = layout.columnsMm.find(list.columns[c].name);
            if (it != layout.columnsMm.end())
                fixed += (w[c] = *it * unit);
            else
                ++open;
        }
        const double share = open > 0 ? std::max((room - fixed) / open, 15 * unit) : 0;
        double total = 0;
        for (int c = 0; c < n; ++c) {
            if (w[c] == 0)
                w[c] = share;
            if (alignsRight(list.columns[c]))
                for (const ReportLine &l : list.lines)
                    w[c] = std::max(w[c], advance(strong, out.cellText(list.columns, l, c)));
            total += w[c];
        }
        const double scale = total > room && total > 0 ? room / total : 1.0;
        double at = left;
        for (int c = 0; c < n; ++c) {
            w[c] *= scale;
            x[c] = at;
            at += w[c] + GapMm * unit;
        }
        return {x, w};
    }

    // A list from the top given: its column headings, a rule, and its lines from the first given
    // (count of them, or all); answers the height.
    double drawList(const ReportList &list, double left, double top, bool draw, int first = 0, int count = -1)
    {
        const auto [lx, lw] = placeList(list, left);
        double at = top, h = 0;
        for (int c = 0; c < list.columns.size(); ++c) {
            QStringList heading;
            for (const ReportValue &v : list.columns[c].heading)
                heading << out.valueText(v);
            h = std::max(h, setText(strong, QRectF(lx[c], at, lw[c], 0),
                                    alignsRight(list.columns[c]) ? Qt::AlignRight : Qt::AlignLeft, heading.join(u' '),
                                    true, draw));
        }
        at += h;
        if (draw && painting && !list.columns.isEmpty())
            stroke(QPointF(left, at), QPointF(lx.back() + lw.back(), at));
        const int end = count < 0 ? int(list.lines.size()) : std::min(int(list.lines.size()), first + count);
        for (int i = first; i < end; ++i)
            at += listLineHeight(list, list.lines[i], lx, lw, at, draw);
        return at - top;
    }

    double listLineHeight(const ReportList &list, const ReportLine &line, const QVector<double> &lx,
                          const QVector<double> &lw, double top, bool draw)
    {
        double lineH = lineHeight;
        for (int c = 0; c < list.columns.size(); ++c) {
            const bool right = alignsRight(list.columns[c]);
            lineH = std::max(lineH, setText(fontOf(line), QRectF(lx[c], top, lw[c], 0), right ? Qt::AlignRight : Qt::AlignLeft,
                                            out.cellText(list.columns, line, c), !right, draw));
        }
        return lineH;
    }

    double listsHeight(const ReportLine &line, double top, bool draw)
    {
        double h = 0;
        for (const ReportList &list : line.lists)
            h += drawList(list, ListIndentMm * unit, top + h, draw);
        return h;
    }

    // A line's list drawn at the foot of what is printed: where the page ends it goes on on the
    // next one under its headings again, so that no line of a long list is lost off the page.
    void flowList(const ReportList &list)
    {
        const double left = ListIndentMm * unit;
        if (list.lines.isEmpty()) {
            y += drawList(list, left, y, true);
            return;
        }
        const auto [lx, lw] = placeList(list, left);
        int from = 0;
        while (from < list.lines.size()) {
            double h = drawList(list, left, y, false, 0, 0); // the headings
            int fit = 0;
            while (from + fit < list.lines.size()) {
                const double lineH = listLineHeight(list, list.lines[from + fit], lx, lw, y + h, false);
                if (y + h + lineH > bodyBottom)
                    break;
                h += lineH;
                ++fit;
            }
            if (fit == 0 && y > contentTop) { // not even one line here: all of it on the next page
                finishPage();
                startPage(current);
                continue;
            }
            fit = std::max(fit, 1); // a line taller than a whole page is printed as it comes
            y += drawList(list, left, y, true, from, fit);
            from += fit;
            if (from < list.lines.size()) {
                finishPage();
                startPage(current);
            }
        }
    }

    // A group's page footer band from y down, half a line clear of the lines above it and of
    // the page footer below.
    double pageFooterHeight(int group, bool draw)
    {
        if (group < 0 || !m.groups[group].pageFooter)
            return 0;
        return drawList(*m.groups[group].pageFooter, 0, y + lineHeight / 2, draw) + lineHeight;
    }

    // Each detail row a label, row by row across the sheet; answers the number of sheets.
    int drawLabels(const LabelSheet &sheet)
    {
        const QSizeF size = sheet.sizeMm * unit, gap = sheet.gapMm * unit;
        const int down = std::max(1, int((pageHeight + gap.height()) / (size.height() + gap.height()) + 1e-9));
        const int perSheet = sheet.across * down;
        int sheets = 0, slot = 0;
        for (const ReportLine *row : m.details()) {
            if (slot == 0 || slot == perSheet) {
                if (sheets++ > 0)
                    device.newPage();
                slot = 0;
            }
            const QRectF cell(slot % sheet.across * (size.width() + gap.width()),
                              slot / sheet.across * (size.height() + gap.height()), size.width(), size.height());
            const QMarginsF &inside = sheet.marginsMm;
            drawForm(*row, cell.adjusted(inside.left() * unit, inside.top() * unit, -inside.right() * unit,
                                         -inside.bottom() * unit),
                     false, true);
            ++slot;
        }
        return sheets;
    }

    // Each detail row a page with its columns' texts in the layout's boxes. A text that wraps and
    // would run out of its box is set smaller until it fits.
    int drawPlacedItems()
    {
        int pages = 0;
        for (const ReportLine *row : m.details()) {
            if (pages++ > 0)
                device.newPage();
            for (auto it = layout.items.begin(); it != layout.items.end(); ++it) {
                const int c = m.column(it.key());
                if (c < 0)
                    continue;
                const QRectF box(it->mm.left() * unit, it->mm.top() * unit, it->mm.width() * unit, it->mm.height() * unit);
                const Qt::Alignment align = alignsRight(m.columns[c]) ? Qt::AlignRight : Qt::AlignLeft;
                const QString text = out.cellText(m, *row, c);
                double points = it->size;
                while (it->wrap && points > SmallestPoints
                       && setText(font(points, false), box, align, text, true, false) > box.height())
                    points -= 0.5;
                setText(font(points, false), box, align, text, it->wrap);
            }
        }
        return pages;
    }

    // From the first to the last amount the line holds; the whole width for a line of texts.
    std::pair<double, double> ruleExtent(const ReportLine &line) const
    {
        double from = pageWidth, to = 0;
        for (int c = 0; c < m.columns.size(); ++c) {
            if (alignsRight(m.columns[c]) && !line.isEmpty(c)) {
                from = std::min(from, x[c]);
                to = std::max(to, x[c] + w[c]);
            }
        }
        return to > from ? std::pair{from, to} : std::pair{0.0, pageWidth};
    }

    void stroke(const QPointF &from, const QPointF &to)
    {
        if (!painting)
            return;
        painter.setPen(QPen(Qt::black, 0.2 * unit));
        painter.drawLine(from, to);
    }

    // A rule right under another one (a section's closing rule and the next line's) is drawn once.
    void drawRule(Rule r, double left, double right)
    {
        if (r == Rule::None || ruled)
            return;
        ruled = true;
        const double mid = y + RuleSpaceMm * unit / 2;
        if (r == Rule::Double) {
            stroke(QPointF(left, mid - DoubleRuleMm * unit / 2), QPointF(right, mid - DoubleRuleMm * unit / 2));
            stroke(QPointF(left, mid + DoubleRuleMm * unit / 2), QPointF(right, mid + DoubleRuleMm * unit / 2));
        } else {
            stroke(QPointF(left, mid), QPointF(right, mid));
        }
        y += RuleSpaceMm * unit;
    }

    void drawLine(const ReportLine &line)
    {
        const auto [left, right] = ruleExtent(line);
        drawRule(line.ruleAbove, left, right);
        bool drawn = false;
        if (asForm(line)) {
            y += drawForm(line, QRectF(0, y, pageWidth, 0), true, true);
            drawn = true;
        }
        for (int k = 0; k < m.printedLines() && !asForm(line); ++k) {
            double h = 0;
            for (int c : m.columnsOn(k))
                h = std::max(h, cellHeight(line, c, true));
            if (h == 0)
                continue;
            y += h;
            drawn = true;
        }
        if (!drawn)
            y += lineHeight;
        ruled = false;
        drawRule(ruleBelow(line), left, right);
        for (const ReportList &list : line.lists)
            flowList(list);
    }

    // The heading of a group continued from the page before: its header lines again, the first
    // marked as continued, and a running balance brought forward from the last row printed.
    // A group with a brought-forward line opens with that line alone instead.
    QVector<ReportLine> continuedHeading(int group) const
    {
        const ReportGroup &g = m.groups[group];
        QVector<ReportLine> lines = g.broughtForward ? QVector<ReportLine>{*g.broughtForward}
                                                     : g.header.mid(g.aboveHeadings);
        if (lines.isEmpty())
            return lines;
        ReportLine &first = lines.front();
        for (int c = int(first.cells.size()) - 1; c >= 0 && !g.broughtForward; --c) {
            if (const QString *text = std::get_if<QString>(&first.cells[c])) {
                first.cells[c] = QString(*text + u' ' + out.valueText(Caption{uiKey(u"Report.Continued")})).trimmed();
                break;
            }
        }
        if (const ReportLine *row = lastRow[group]) {
            for (int c = 0; c < m.columns.size(); ++c)
                if (m.columns[c].runningBalance && !first.isEmpty(c))
                    first.cells[c] = row->cells[c];
        }
        return lines;
    }

    void centred(const QFont &f, const QString &text)
    {
        y += setText(f, QRectF(0, y, pageWidth, 0), Qt::AlignHCenter, text, true);
    }

    // Starts a page with the report's heading; a group that goes on from the page before gets its
    // heading again.
    void startPage(const Entry *next)
    {
        if (page > 0 && painting)
            device.newPage();
        ++page;
        // A group that numbers its own pages starts again from 1 on its first page.
        const int group = next ? next->group : -1;
        if (runPages.isEmpty() || (group >= 0 && group != pageGroup && m.groups[group].ownPageNumbers)) {
            firstNumbered = page;
            runPages << 0;
        }
        ++runPages.back();
        y = 0;
        ruled = false;
        if (!m.company.isEmpty())
            centred(company, m.company);
        centred(title, out.valueText(m.title));
        for (const HeaderField &field : m.fields)
            y += setText(body, QRectF(0, y, pageWidth, 0), Qt::AlignLeft, out.fieldLine(field));
        y += lineHeight / 2;
        pageGroup = group;
        if (group >= 0)
            for (int i = 0; i < m.groups[group].aboveHeadings && i < m.groups[group].header.size(); ++i)
                drawLine(m.groups[group].header[i]);
        const double headingsTop = y;
        drawBands();
        if (m.form.isEmpty())
            drawHeadings();
        else
            drawFormHeadings();
        if (y > headingsTop)
            ruled = false;
        drawRule(Rule::Single, 0, pageWidth);
        bodyTop = y;
        bodyBottom = pageHeight - footerHeight() - pageFooterHeight(pageGroup, false);
        if (next && next->group >= 0 && !next->firstOfGroup)
            for (const ReportLine &line : continuedHeading(next->group))
                drawLine(line);
        contentTop = y;
    }

    void drawBands()
    {
        int depth = 0;
        for (const ColumnBand &b : m.bands)
            depth = std::max(depth, int(b.heading.size()));
        for (int i = 0; i < depth; ++i) {
            double h = 0;
            for (const ColumnBand &b : m.bands) {
                if (i >= b.heading.size())
                    continue;
                const int last = b.firstColumn + b.columnCount - 1;
                const QRectF rect(x[b.firstColumn], y, x[last] + w[last] - x[b.firstColumn], 0);
                h = std::max(h, setText(strong, rect, Qt::AlignHCenter, out.valueText(b.heading[i])));
            }
            y += h;
        }
    }

    // Column headings wrap within their columns; the rule under them goes below the deepest.
    void drawHeadings()
    {
        for (int k = 0; k < m.printedLines(); ++k) {
            int depth = 0;
            for (int c : m.columnsOn(k))
                depth = std::max(depth, int(m.columns[c].heading.size()));
            for (int i = 0; i < depth; ++i) {
                double h = 0;
                for (int c : m.columnsOn(k)) {
                    const auto &heading = m.columns[c].heading;
                    if (i < heading.size())
                        h = std::max(h, setText(strong, QRectF(x[c], y, w[c], 0),
                                                alignsRight(m.columns[c]) ? Qt::AlignRight : Qt::AlignLeft,
                                                out.valueText(heading[i]), true));
                }
                y += h;
            }
        }
    }

    double signaturesHeight() const
    {
        return layout.signatures.isEmpty() ? 0 : (SignRoomLines + 1) * lineHeight;
    }

    double footerHeight() const { return signaturesHeight() + RuleSpaceMm * unit + lineHeight; }

    // Each signature caption in its share of the width, on a line to sign on.
    void drawSignatures()
    {
        const int count = int(layout.signatures.size());
        const double slot = pageWidth / std::max(1, count);
        const double baseline = y + SignRoomLines * lineHeight + QFontMetricsF(body, &device).ascent()
                                + (lineHeight - QFontMetricsF(body, &device).height()) / 2;
        for (int i = 0; i < count; ++i) {
            const QString caption = out.valueText(Caption{layout.signatures[i]});
            const double left = i * slot;
            const double captionWidth = std::min(advance(body, caption), slot / 2);
            setText(body, QRectF(left, y + SignRoomLines * lineHeight, captionWidth, 0), Qt::AlignLeft, caption);
            stroke(QPointF(left + captionWidth + 1 * unit, baseline), QPointF(left + slot - 4 * unit, baseline));
        }
        y += signaturesHeight();
    }

    void finishPage()
    {
        y = bodyBottom;
        ruled = false;
        y += pageFooterHeight(pageGroup, true);
        drawSignatures();
        drawRule(Rule::Single, 0, pageWidth);
        const QRectF rect(0, y, pageWidth, 0);
        const QString printed = out.valueText(Caption{layout.footerKey}) + u' ' + out.printedAtText();
        const int numbered = page - firstNumbered + 1;
        const QString number = layout.pageCount
                                   ? out.valueText(Caption{uiKey(u"Report.PageOf")})
                                         .arg(numbered)
                                         .arg(painting ? countedRuns.value(runPages.size() - 1) : numbered)
                                   : out.valueText(Caption{uiKey(u"Report.Page")}) + u' ' + QString::number(numbered);
        const double numberWidth = std::min(advance(body, number), pageWidth / 3);
        setText(body, QRectF(0, y, pageWidth - numberWidth - GapMm * unit, 0), Qt::AlignLeft, printed);
        setText(body, QRectF(pageWidth - numberWidth, y, numberWidth, 0), Qt::AlignRight, number);
    }

    const ReportModel &m;
    const ReportLayout &layout;
    const ReportOutput out;
    const Entry *current = nullptr; // the entry being drawn
    QPagedPaintDevice &device;
    QPainter painter;
    bool painting = false;
    QStringList families;
    QVector<QRawFont> coverage; // per family, to find the family a character comes from
    QHash<Measured, double> measured; // heights of texts set lately
    QFont body, strong, title, company;
    QVector<Entry> entries;
    QVector<double> entryHeights; // per entry, -1 until worked out
    QVector<const ReportLine *> lastRow; // per group, the last row laid out so far
    double unit = 1;       // device units per millimetre
    double pageWidth = 0;  // the printable area inside the margins
    double pageHeight = 0;
    double lineHeight = 0;
    double y = 0;
    double bodyTop = 0;
    double contentTop = 0; // below a continued group's heading
    double bodyBottom = 0;
    QVector<double> x, w;
    int page = 0;
    int firstNumbered = 1;    // the page numbered 1
    QVector<int> runPages;    // the pages of each run numbered from 1, so far
    QVector<int> countedRuns; // the same, counted before painting
    int pageGroup = -1; // the group whose page footer the page carries: the one it starts with
    bool ruled = false;
};

} // namespace

int renderReport(const ReportModel &model, const ReportLayout &layout, const ReportOutput &output,
                 QPagedPaintDevice &device)
{
    return PageWriter(model, layout, output, device).write();
}

int writeReportPdf(const ReportModel &model, const ReportLayout &layout, const ReportOutput &output,
                   const QString &path)
{
    // Drawn in memory, then written whole like every report file (a device is written in place).
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(300);
        pdf.setCreator(QStringLiteral("Tamrik"));
        pdf.setTitle(output.valueText(model.documentName.key.isEmpty() ? model.title : model.documentName));
        pages = renderReport(model, layout, output, pdf);
    }
    writeWholeFile(path, buffer.data());
    return pages;
}
