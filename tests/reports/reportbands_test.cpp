// What the report engine carries besides lines across columns: lists under a line, a group's
// page footer band on each of its pages, groups numbering their own pages, and layout files that
// describe labels and items at fixed places.
#include "pdfpages.h"
#include "reports/render/reportlayout.h"
#include "reports/render/reportrenderer.h"
#include "reports/reportoutput.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

ReportOutput plainOutput()
{
    ReportOutput out;
    out.printedAt = QDateTime(QDate(2026, 3, 31), QTime(17, 45));
    return out;
}

ReportLine textLine(const QVector<ReportValue> &cells, LineKind kind = LineKind::Detail)
{
    ReportLine line;
    line.kind = kind;
    line.cells = cells;
    return line;
}

ReportList invoices(std::initializer_list<const char *> numbers)
{
    ReportList list;
    list.columns = {textColumn(QStringLiteral("InvoiceNo"), QStringLiteral("Invoice No")),
                    moneyColumn(QStringLiteral("Pay"), {QStringLiteral("Payment")}, false)};
    for (const char *n : numbers)
        list.lines << textLine({QString::fromLatin1(n), *Money::parse(u"12.50")});
    return list;
}

ReportModel payments()
{
    ReportModel m;
    m.name = QStringLiteral("test");
    m.title = {QStringLiteral("Payments")};
    m.columns = {textColumn(QStringLiteral("JnlNo"), QStringLiteral("Journal No"))};
    ReportGroup g;
    g.rows << textLine({QStringLiteral("PM001")}) << textLine({QStringLiteral("PM002")});
    g.rows[0].lists.push_back(invoices({"INV-1", "INV-2"}));
    g.rows[1].lists.push_back(invoices({"INV-3"}));
    m.groups << g;
    return m;
}

// Two customers of a statement each over several pages, each with its own aging band.
ReportModel statements()
{
    ReportModel m;
    m.name = QStringLiteral("test");
    m.title = {QStringLiteral("Statements")};
    m.columns = {textColumn(QStringLiteral("Line"), QStringLiteral("Line"))};
    for (const char *customer : {"ALPHA", "BETA"}) {
        ReportGroup g;
        g.newPage = true;
        for (int i = 1; i <= 90; ++i)
            g.rows << textLine({QStringLiteral("%1 line %2").arg(QString::fromLatin1(customer)).arg(i)});
        g.footer << textLine({QStringLiteral("%1 TOTAL").arg(QString::fromLatin1(customer))}, LineKind::Total);
        ReportList aging;
        aging.columns = {moneyColumn(QStringLiteral("Current"), {QStringLiteral("Current Amount")}, false),
                         moneyColumn(QStringLiteral("Over30"), {QStringLiteral("Over 1-30 Days")}, false)};
        aging.lines << textLine({*Money::parse(customer == QLatin1String("ALPHA") ? u"111.11" : u"222.22"),
                                 *Money::parse(u"5.00")});
        g.pageFooter = aging;
        m.groups << g;
    }
    return m;
}

} // namespace

TEST(ReportBands, ListsPrintUnderTheirLineWithTheirOwnHeadings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lists.pdf"));
    const ReportModel m = payments();
    writeReportPdf(m, builtInLayout(m), plainOutput(), path);
    const QString text = pdfText(path);
    QStringList order;
    for (const char *t : {"PM001", "INV-1", "INV-2", "PM002", "INV-3"})
        order << QString::fromLatin1(t);
    qsizetype at = -1;
    for (const QString &t : order) {
        const qsizetype next = text.indexOf(t, at + 1);
        EXPECT_GT(next, at) << t.toStdString() << " out of order\n" << text.toStdString();
        at = next;
    }
    EXPECT_EQ(text.count(QStringLiteral("Invoice No")), 2) << "each list under its headings";
    EXPECT_EQ(text.count(QStringLiteral("12.50")), 3);
}

TEST(ReportBands, AListLongerThanAPageGoesOnOnTheNextPagesUnderItsHeadingsAndLosesNoLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.pdf"));
    ReportModel m = payments();
    ReportList many = invoices({});
    for (int i = 1; i <= 150; ++i)
        many.lines << textLine({QStringLiteral("LONG-%1").arg(i, 3, 10, QLatin1Char('0')), *Money::parse(u"1.25")});
    m.groups[0].rows[1].lists = {many};
    writeReportPdf(m, builtInLayout(m), plainOutput(), path);
    const int pages = pdfPageCount(path);
    ASSERT_GE(pages, 3) << "150 lines take more than two pages";
    int printed = 0;
    for (int p = 1; p <= pages; ++p) {
        const QString text = pageText(path, p);
        const int here = int(text.count(QStringLiteral("LONG-")));
        printed += here;
        if (here > 0) {
            EXPECT_LT(text.indexOf(QStringLiteral("Invoice No")), text.indexOf(QStringLiteral("LONG-")))
                << "the list's headings above its lines, page " << p;
        }
        EXPECT_LT(text.lastIndexOf(QStringLiteral("LONG-")), text.indexOf(QStringLiteral("Report.Page")))
            << "no line over the page footer, page " << p;
    }
    EXPECT_EQ(printed, 150);
    EXPECT_TRUE(pageText(path, 1).contains(QStringLiteral("LONG-001")))
        << "a list longer than a page starts under its line on the page it is on";
    const QString all = pdfText(path);
    EXPECT_LT(all.indexOf(QStringLiteral("PM002")), all.indexOf(QStringLiteral("LONG-001")));
}

TEST(ReportBands, AGroupsPageFooterStandsAtTheFootOfEachOfItsPagesBelowItsLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("statements.pdf"));
    const ReportModel m = statements();
    writeReportPdf(m, builtInLayout(m), plainOutput(), path);
    const int pages = pdfPageCount(path);
    ASSERT_GE(pages, 4) << "each customer over two pages at least";
    int alpha = 0, beta = 0;
    for (int p = 1; p <= pages; ++p) {
        const QString text = pageText(path, p);
        const bool isAlpha = text.contains(QStringLiteral("ALPHA line"));
        const QString own = isAlpha ? QStringLiteral("111.11") : QStringLiteral("222.22");
        const QString other = isAlpha ? QStringLiteral("222.22") : QStringLiteral("111.11");
        (isAlpha ? alpha : beta)++;
        EXPECT_TRUE(text.contains(own)) << "page " << p << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(other)) << "page " << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Over 1-30 Days"))) << "page " << p;
        const QString lastLine = isAlpha ? QStringLiteral("ALPHA line") : QStringLiteral("BETA line");
        EXPECT_GT(text.indexOf(own), text.lastIndexOf(lastLine)) << "the band is below the lines, page " << p;
        EXPECT_LT(text.indexOf(own), text.indexOf(QStringLiteral("Report.Page"))) << "and above the page footer, page " << p;
    }
    EXPECT_GE(alpha, 2);
    EXPECT_GE(beta, 2);
}

// Groups that number their own pages: each customer's pages run from 1 to its own count, also
// where the layout prints "Page n of m".
TEST(ReportBands, AGroupNumberingItsOwnPagesCountsThemFromOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numbered.pdf"));
    ReportModel m = statements();
    for (ReportGroup &g : m.groups)
        g.ownPageNumbers = true;
    ReportLayout layout = builtInLayout(m);
    layout.pageCount = true;
    ReportOutput out = plainOutput();
    out.caption = [](const QString &key) { return key == u"Report.PageOf" ? QStringLiteral("Page %1 of %2") : key; };
    const int pages = writeReportPdf(m, layout, out, path);
    static const QRegularExpression number(QStringLiteral("Page \\d+ of \\d+"));
    QStringList printed, owners;
    for (int p = 1; p <= pages; ++p) {
        const QString text = pageText(path, p);
        printed << number.match(text).captured();
        owners << (text.contains(QStringLiteral("ALPHA line")) ? QStringLiteral("ALPHA") : QStringLiteral("BETA"));
    }
    QStringList expected;
    for (int p = 0; p < pages; ++p)
        expected << QStringLiteral("Page %1 of %2")
                        .arg(owners.mid(0, p + 1).count(owners[p]))
                        .arg(owners.count(owners[p]));
    EXPECT_GE(owners.count(QStringLiteral("BETA")), 2);
    EXPECT_EQ(printed, expected);
}

TEST(ReportBands, LayoutFilesCarryPaperLabelsAndPlacedItems)
{
    ReportLayout base;
    const ReportLayout read = base.withFile(R"({"format": "tamrik-layout", "paper_mm": [172, 89],
        "labels": {"size_mm": [63.5, 38.1], "across": 3, "gap_mm": [2.5, 0]},
        "items_mm": {"Payee": {"top": 20, "left": 9, "width": 100, "height": 4, "size": 11},
                     "Words": {"top": 29, "left": 21, "width": 101, "height": 11.4, "wrap": true}}})");
    EXPECT_EQ(read.paperMm, QSizeF(172, 89));
    ASSERT_TRUE(read.labels);
    EXPECT_EQ(read.labels->sizeMm, QSizeF(63.5, 38.1));
    EXPECT_EQ(read.labels->across, 3);
    EXPECT_EQ(read.labels->gapMm, QSizeF(2.5, 0));
    EXPECT_EQ(read.labels->marginsMm, LabelSheet{}.marginsMm) << "what the file leaves out stays";
    EXPECT_EQ(read.items.value(QStringLiteral("Payee")).mm, QRectF(9, 20, 100, 4));
    EXPECT_EQ(read.items.value(QStringLiteral("Payee")).size, 11);
    EXPECT_TRUE(read.items.value(QStringLiteral("Words")).wrap);

    const ReportLayout again = base.withFile(read.toJson());
    EXPECT_EQ(again.paperMm, read.paperMm);
    EXPECT_EQ(again.labels->across, 3);
    EXPECT_EQ(again.items.value(QStringLiteral("Words")).mm, QRectF(21, 29, 101, 11.4));

    for (const char *bad : {R"({"format": "tamrik-layout", "labels": {"across": 0}})",
                            R"({"format": "tamrik-layout", "labels": {"gap_mm": [-1, 0]}})",
                            R"({"format": "tamrik-layout", "paper_mm": [172]})",
                            R"({"format": "tamrik-layout", "items_mm": {"Payee": {"size": 0}}})",
                            R"({"format": "tamrik-layout", "margins_mm": [1, 2, -3, 4]})"}) {
        EXPECT_THROW((void)base.withFile(bad), LayoutError) << bad;
    }
}
