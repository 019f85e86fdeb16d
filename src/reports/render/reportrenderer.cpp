// Laying a report out on pages. Sizes are worked out in millimetres of the layout and painted
// in the device's own units.
#include "reports/render/reportrenderer.h"

#include "base/languagefile.h"
#include "reports/export/exporterror.h"
#include "reports/render/reportlayout.h"
#include "reports/reportoutput.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>

namespace {

constexpr double GapMm = 2.0;        // between columns
constexpr double RuleSpaceMm = 1.2;  // a rule and the space around it
constexpr double DoubleRuleMm = 0.6; // between the two strokes of a double rule

bool alignsRight(const ReportColumn &c)
{
    return c.kind == ColumnKind::Money || c.kind == ColumnKind::Number;
}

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
        device.setPageLayout(QPageLayout(paper, layout.orientation, layout.marginsMm,
                                         QPageLayout::Millimeter));
        if (!painter.begin(&device))
            throw ExportError(QStringLiteral("The report cannot be drawn on this device"));
        unit = device.logicalDpiY() / 25.4;
        pageWidth = device.width();
        pageHeight = device.height();
        setUpFonts();
        placeColumns();

        startPage();
        const QVector<const ReportLine *> lines = m.lines();
        const QSet<const ReportLine *> pageStarts = groupPageStarts();
        for (int i = 0; i < lines.size(); ++i) {
            if (pageStarts.contains(lines[i]) && y > bodyTop) {
                finishPage();
                device.newPage();
                startPage();
            }
            double need = blockHeight(*lines[i]);
            // A heading is kept with the line it heads.
            if (lines[i]->kind == LineKind::Heading && i + 1 < lines.size())
                need += blockHeight(*lines[i + 1]);
            if (y + need > bodyBottom && y > bodyTop) {
                finishPage();
                device.newPage();
                startPage();
            }
            drawLine(*lines[i]);
        }
        finishPage();
        painter.end();
        return page;
    }

private:
    // The first line of each group that starts on a page of its own.
    QSet<const ReportLine *> groupPageStarts() const
    {
        QSet<const ReportLine *> starts;
        for (const ReportGroup &g : m.groups) {
            if (!g.newPage)
                continue;
            for (const QVector<ReportLine> *part : {&g.header, &g.rows, &g.footer}) {
                if (!part->isEmpty()) {
                    starts.insert(&part->front());
                    break;
                }
            }
        }
        return starts;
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
        f.setFamilies(layout.fonts);
        f.setPointSizeF(points);
        f.setBold(bold);
        // Ligatures ("fi") would reach a PDF's text as one character, so "Profit" would not be found.
        f.setStyleStrategy(QFont::PreferNoShaping);
        return f;
    }

    void setUpFonts()
    {
        body = font(layout.fontSize, false);
        strong = font(layout.fontSize, true);
        title = font(layout.titleSize, true);
        company = font(layout.titleSize * 0.85, true);
        lineHeight = QFontMetricsF(body, &device).height() * 1.1;
    }

    // Column positions per printed line: the layout's widths, the rest of the line shared by the
    // columns without one, all narrowed together when they would not fit.
    void placeColumns()
    {
        x.fill(0, m.columns.size());
        w.fill(0, m.columns.size());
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
            for (int c : columns)
                if (w[c] == 0)
                    w[c] = share;
            double total = gaps;
            for (int c : columns)
                total += w[c];
            const double scale = total > pageWidth ? (pageWidth - gaps) / (total - gaps) : 1.0;
            double at = 0;
            for (int c : columns) {
                w[c] *= scale;
                x[c] = at;
                at += w[c] + GapMm * unit;
            }
        }
    }

    // Text of a cell and the width it may take: a text spreads over the empty cells after it.
    double roomOf(const ReportLine &line, int column) const
    {
        if (alignsRight(m.columns[column]))
            return w[column];
        const QVector<int> columns = m.columnsOn(m.columns[column].line);
        double room = w[column];
        for (int i = int(columns.indexOf(column)) + 1; i < columns.size(); ++i) {
            if (!out.cellText(m, line, columns[i]).isEmpty())
                break;
            room = x[columns[i]] + w[columns[i]] - x[column];
        }
        return room;
    }

    double textHeight(const QFont &f, const QString &text, double room) const
    {
        if (text.isEmpty())
            return 0;
        const QRectF r = QFontMetricsF(f, &device).boundingRect(QRectF(0, 0, room, 1e6), Qt::TextWordWrap, text);
        return std::max(lineHeight, r.height());
    }

    double printedLineHeight(const ReportLine &line, int k) const
    {
        const QFont &f = line.kind == LineKind::Detail ? body : strong;
        double h = 0;
        for (int c : m.columnsOn(k))
            h = std::max(h, textHeight(f, out.cellText(m, line, c), roomOf(line, c)));
        return h;
    }

    double ruleSpace(Rule r) const { return r == Rule::None ? 0 : RuleSpaceMm * unit; }

    double blockHeight(const ReportLine &line) const
    {
        double h = 0;
        for (int k = 0; k < m.printedLines(); ++k)
            h += printedLineHeight(line, k);
        return ruleSpace(line.ruleAbove) + std::max(h, lineHeight) + ruleSpace(line.ruleBelow);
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

    // A rule right under another one (a section's closing rule and the next line's) is drawn once.
    void drawRule(Rule r, double left, double right)
    {
        if (r == Rule::None || ruled)
            return;
        ruled = true;
        const double mid = y + RuleSpaceMm * unit / 2;
        painter.setPen(QPen(Qt::black, 0.2 * unit));
        if (r == Rule::Double) {
            painter.drawLine(QPointF(left, mid - DoubleRuleMm * unit / 2), QPointF(right, mid - DoubleRuleMm * unit / 2));
            painter.drawLine(QPointF(left, mid + DoubleRuleMm * unit / 2), QPointF(right, mid + DoubleRuleMm * unit / 2));
        } else {
            painter.drawLine(QPointF(left, mid), QPointF(right, mid));
        }
        y += RuleSpaceMm * unit;
    }

    // Cells wrap within their room; headings and footers stay on their line.
    void drawText(const QFont &f, const QRectF &rect, int align, const QString &text)
    {
        painter.setFont(f);
        painter.drawText(rect, align | Qt::TextWordWrap, text);
    }

    void drawLabel(const QFont &f, const QRectF &rect, int align, const QString &text)
    {
        painter.setFont(f);
        painter.drawText(rect, align | Qt::TextDontClip, text);
    }

    void drawLine(const ReportLine &line)
    {
        const auto [left, right] = ruleExtent(line);
        drawRule(line.ruleAbove, left, right);
        const QFont &f = line.kind == LineKind::Detail ? body : strong;
        bool drawn = false;
        for (int k = 0; k < m.printedLines(); ++k) {
            const double h = printedLineHeight(line, k);
            if (h == 0)
                continue;
            for (int c : m.columnsOn(k)) {
                const QString text = out.cellText(m, line, c);
                if (text.isEmpty())
                    continue;
                const int align = alignsRight(m.columns[c]) ? Qt::AlignRight : Qt::AlignLeft;
                drawText(f, QRectF(x[c], y, roomOf(line, c), h), align | Qt::AlignTop, text);
            }
            y += h;
            drawn = true;
        }
        if (!drawn)
            y += lineHeight;
        ruled = false;
        drawRule(line.ruleBelow, left, right);
    }

    void centred(const QFont &f, const QString &text)
    {
        const double h = textHeight(f, text, pageWidth);
        drawText(f, QRectF(0, y, pageWidth, h), Qt::AlignHCenter | Qt::AlignTop, text);
        y += h;
    }

    void startPage()
    {
        ++page;
        y = 0;
        ruled = false;
        if (!m.company.isEmpty())
            centred(company, m.company);
        centred(title, out.valueText(m.title));
        for (const HeaderField &field : m.fields) {
            drawLabel(body, QRectF(0, y, pageWidth, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                      out.valueText(field.label) + u' ' + field.text);
            y += lineHeight;
        }
        y += lineHeight / 2;
        drawBands();
        drawHeadings();
        drawRule(Rule::Single, 0, pageWidth);
        bodyTop = y;
        bodyBottom = pageHeight - 2 * lineHeight - RuleSpaceMm * unit;
    }

    void drawBands()
    {
        int depth = 0;
        for (const ColumnBand &b : m.bands)
            depth = std::max(depth, int(b.heading.size()));
        for (int i = 0; i < depth; ++i) {
            for (const ColumnBand &b : m.bands) {
                if (i >= b.heading.size())
                    continue;
                const int last = b.firstColumn + b.columnCount - 1;
                const QRectF rect(x[b.firstColumn], y, x[last] + w[last] - x[b.firstColumn], lineHeight);
                drawLabel(strong, rect, Qt::AlignHCenter | Qt::AlignTop, out.valueText(b.heading[i]));
            }
            y += lineHeight;
        }
    }

    void drawHeadings()
    {
        for (int k = 0; k < m.printedLines(); ++k) {
            int depth = 0;
            for (int c : m.columnsOn(k))
                depth = std::max(depth, int(m.columns[c].heading.size()));
            for (int i = 0; i < depth; ++i) {
                for (int c : m.columnsOn(k)) {
                    const auto &heading = m.columns[c].heading;
                    if (i < heading.size())
                        drawLabel(strong, QRectF(x[c], y, w[c], lineHeight),
                                 (alignsRight(m.columns[c]) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop,
                                 out.valueText(heading[i]));
                }
                y += lineHeight;
            }
        }
    }

    void finishPage()
    {
        y = bodyBottom;
        ruled = false;
        drawRule(Rule::Single, 0, pageWidth);
        const QRectF rect(0, y, pageWidth, lineHeight);
        drawLabel(body, rect, Qt::AlignLeft | Qt::AlignTop, out.valueText(Caption{layout.footerKey}) + u' ' + out.printedAtText());
        drawLabel(body, rect, Qt::AlignRight | Qt::AlignTop,
                 out.valueText(Caption{uiKey(u"Report.Page")}) + u' ' + QString::number(page));
    }

    const ReportModel &m;
    const ReportLayout &layout;
    const ReportOutput out;
    QPagedPaintDevice &device;
    QPainter painter;
    QFont body, strong, title, company;
    double unit = 1;       // device units per millimetre
    double pageWidth = 0;  // the printable area inside the margins
    double pageHeight = 0;
    double lineHeight = 0;
    double y = 0;
    double bodyTop = 0;
    double bodyBottom = 0;
    QVector<double> x, w;
    int page = 0;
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
    QPdfWriter pdf(path);
    pdf.setResolution(300);
    pdf.setCreator(QStringLiteral("Tamrik"));
    pdf.setTitle(output.valueText(model.title));
    return renderReport(model, layout, output, pdf);
}
