// Report files carry what a page prints besides the lines across the columns: the list under a
// line (a payment's invoices) after that line, and a group's page footer band (a statement's
// aging boxes) once after the group's lines.
#include "reports/export/csvexport.h"
#include "reports/export/htmlexport.h"
#include "reports/export/reportgrid.h"
#include "reports/export/textexport.h"
#include "reports/reportjson.h"
#include "reports/reportoutput.h"
#include "support/qtprinters.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

ReportLine line(const QVector<ReportValue> &cells, LineKind kind = LineKind::Detail)
{
    ReportLine l;
    l.kind = kind;
    l.cells = cells;
    return l;
}

Money amount(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// One customer: a payment with the two invoices it paid under it, a total, and an aging band.
ReportModel paymentsWithAging()
{
    ReportModel m;
    m.name = QStringLiteral("test");
    m.company = QStringLiteral("Tamrik Trading Ltd");
    m.title = {QStringLiteral("Payments")};
    m.columns = {textColumn(QStringLiteral("JnlNo"), QStringLiteral("Journal No")),
                 moneyColumn(QStringLiteral("Amount"), {QStringLiteral("Amount")}, true)};
    ReportGroup g;
    g.header << line({QStringLiteral("C001"), {}}, LineKind::Heading);
    ReportLine payment = line({QStringLiteral("PM001"), amount("1250")});
    ReportList paid;
    paid.columns = {textColumn(QStringLiteral("InvoiceNo"), QStringLiteral("Invoice No")),
                    dateColumn(QStringLiteral("InvoiceDate"), QStringLiteral("Date")),
                    moneyColumn(QStringLiteral("Pay"), {QStringLiteral("Payment")}, true)};
    paid.lines << line({QStringLiteral("INV-1"), QDate(2026, 3, 2), amount("1000")})
               << line({QStringLiteral("INV-2"), QDate(2026, 3, 9), amount("250")})
               << line({{}, {}, amount("0")});
    payment.lists.push_back(paid);
    g.rows << payment;
    g.footer << line({QStringLiteral("Total"), amount("1250")}, LineKind::Total);
    ReportList aging;
    aging.columns = {moneyColumn(QStringLiteral("Current"), {QStringLiteral("Current")}, false),
                     moneyColumn(QStringLiteral("Over30"), {QStringLiteral("Over"), QStringLiteral("30 Days")}, false)};
    aging.lines << line({amount("300"), amount("0")}, LineKind::Total);
    g.pageFooter = aging;
    m.groups << g;
    m.summary = line({QStringLiteral("Grand Total"), amount("1250")}, LineKind::Total);
    return m;
}

ReportOutput plain()
{
    ReportOutput out;
    out.printedAt = QDateTime(QDate(2026, 3, 31), QTime(17, 45));
    return out;
}

} // namespace

TEST(ExportLists, TextPrintsTheListIndentedUnderItsLineAndTheBandAfterTheGroup)
{
    const QStringList lines = reportToText(paymentsWithAging(), plain()).split(u'\n');
    const qsizetype payment = lines.indexOf(QRegularExpression(QStringLiteral("^PM001 +1,250.00$")));
    ASSERT_GT(payment, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[payment + 1], QStringLiteral("    Invoice No  Date         Payment"));
    EXPECT_EQ(lines[payment + 2], QStringLiteral("    ") + QString(32, u'-'));
    EXPECT_EQ(lines[payment + 3], QStringLiteral("    INV-1       02/03/2026  1,000.00"));
    EXPECT_EQ(lines[payment + 4], QStringLiteral("    INV-2       09/03/2026    250.00"));
    EXPECT_EQ(lines[payment + 5], QString()); // a zero detail amount of the list prints blank
    EXPECT_TRUE(lines[payment + 6].startsWith(QStringLiteral("Total ")));
    // The band's headings on one line, its zero total printed as the boxes show it.
    EXPECT_EQ(lines[payment + 7], QStringLiteral("Current  Over 30 Days"));
    EXPECT_EQ(lines[payment + 9], QStringLiteral(" 300.00          0.00"));
    EXPECT_TRUE(lines[payment + 10].startsWith(QStringLiteral("Grand Total ")));
}

TEST(ExportLists, SheetRowsPutTheListAColumnInAndTheBandAtTheLeft)
{
    const ReportGrid grid = reportGrid(paymentsWithAging(), plain(), GridHeading::CaptionsOnly);
    ASSERT_EQ(grid.rows.size(), 11);
    ASSERT_EQ(grid.widths.size(), 4); // the list's three columns start in the second
    const auto cell = [&](int r, int c) { return grid.rows[r][c].value; };
    EXPECT_EQ(cell(2, 0), ReportValue(QStringLiteral("PM001")));
    EXPECT_EQ(cell(3, 1), ReportValue(QStringLiteral("Invoice No")));
    EXPECT_TRUE(grid.rows[3][3].emphasis);
    EXPECT_EQ(cell(4, 1), ReportValue(QStringLiteral("INV-1")));
    EXPECT_EQ(cell(4, 2), ReportValue(QDate(2026, 3, 2)));
    EXPECT_EQ(cell(4, 3), ReportValue(amount("1000")));
    EXPECT_EQ(cell(6, 3), ReportValue()); // blank where the list prints none
    EXPECT_EQ(cell(8, 1), ReportValue(QStringLiteral("Over 30 Days")));
    EXPECT_EQ(cell(9, 0), ReportValue(amount("300")));
    EXPECT_EQ(cell(9, 1), ReportValue(amount("0")));
    EXPECT_EQ(cell(10, 0), ReportValue(QStringLiteral("Grand Total")));

    const QStringList csv = reportToCsv(paymentsWithAging(), plain()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(csv[4], ",INV-1,2026-03-02,1000.00");
    EXPECT_EQ(csv[9], "300.00,0.00,,");
}

TEST(ExportLists, HtmlPutsEachListInATableOfItsOwnAfterItsLine)
{
    const QString html = reportToHtml(paymentsWithAging(), plain());
    const qsizetype payment = html.indexOf(QStringLiteral("PM001"));
    const qsizetype list = html.indexOf(QStringLiteral("<table class=\"list\">"));
    const qsizetype total = html.indexOf(QStringLiteral(">Total<"));
    const qsizetype band = html.indexOf(QStringLiteral("<table class=\"list\">"), list + 1);
    ASSERT_GT(payment, 0);
    EXPECT_LT(payment, list);
    EXPECT_LT(list, html.indexOf(QStringLiteral("<td class=\"text\">INV-2</td>")));
    EXPECT_LT(html.indexOf(QStringLiteral("INV-2")), total);
    EXPECT_LT(total, band);
    EXPECT_LT(band, html.indexOf(QStringLiteral("<th class=\"num\">Over 30 Days</th>")));
    EXPECT_LT(band, html.indexOf(QStringLiteral("Grand Total")));
    EXPECT_EQ(html.count(QStringLiteral("<table")), html.count(QStringLiteral("</table>")));
}

TEST(ExportLists, JsonHoldsTheListsUnderTheirLineAndTheBandsByGroup)
{
    const QJsonObject o = reportToJson(paymentsWithAging(), plain());
    const QJsonObject payment = o.value("rows").toArray()[1].toObject();
    const QJsonObject paid = payment.value("lists").toArray()[0].toObject();
    EXPECT_EQ(paid.value("columns").toArray()[2].toObject().value("name").toString(), "Pay");
    const QJsonObject first = paid.value("rows").toArray()[0].toObject().value("cells").toObject();
    EXPECT_EQ(first.value("InvoiceNo").toString(), "INV-1");
    EXPECT_EQ(first.value("InvoiceDate").toString(), "2026-03-02");
    EXPECT_EQ(first.value("Pay").toString(), "1000.0000");
    EXPECT_FALSE(o.value("rows").toArray()[0].toObject().contains("lists"));

    const QJsonArray bands = o.value("page_footers").toArray();
    ASSERT_EQ(bands.size(), 1);
    EXPECT_EQ(bands[0].toObject().value("group").toInt(), 0);
    EXPECT_EQ(bands[0].toObject().value("rows").toArray()[0].toObject().value("cells").toObject().value("Current").toString(),
              "300.0000");
}
