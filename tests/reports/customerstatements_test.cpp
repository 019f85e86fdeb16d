// Customer statements and payment history: running balances from the opening, what prints and
// what is left out, the aging boxes as at the issue date, statements over several pages, the
// invoices under each payment.
#include "openitembooks.h"
#include "pdfpages.h"
#include "base/languagefile.h"
#include "reports/customerstatements.h"
#include "reports/render/reportlayout.h"
#include "reports/render/reportrenderer.h"
#include "reports/reportoutput.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList texts(const QVector<ReportLine> &lines, int column)
{
    QStringList out;
    for (const ReportLine &l : lines)
        out << (std::holds_alternative<Money>(l.cells[column]) ? l.money(column).toString(2)
                : std::holds_alternative<Caption>(l.cells[column]) ? std::get<Caption>(l.cells[column]).key
                                                                     : l.text(column));
    return out;
}

ReportOutput outputIn(Language language)
{
    ReportOutput out = ReportOutput::inLanguage(LanguageFiles::loadFromFolder(QStringLiteral(TAMRIK_SOURCE_DATA_DIR)),
                                                language);
    out.printedAt = QDateTime(QDate(2026, 4, 30), QTime(17, 45));
    return out;
}

// The last amount printed on the line, as a number.
double lastAmount(const QString &line)
{
    static const QRegularExpression figures(QStringLiteral("[\\d,]+\\.\\d\\d"));
    QString last;
    for (auto it = figures.globalMatch(line); it.hasNext();)
        last = it.next().captured();
    return QString(last).remove(u',').toDouble();
}

class CustomerStatementsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ar.party("A1", "Running", "50");
        ar.party("A2", "Never traded", "20");
        ar.party("A3", "Settled");
        ar.journal({"GV0", "A1", {2026, 2, 20}, "I0", "In", "25", "0"});   // before the period
        ar.journal({"GV1", "A1", {2026, 3, 2}, "I1", "In", "100", "0"});
        ar.journal({"GV2", "A1", {2026, 3, 2}, "I9", "SR", "0", "0"});     // both totals zero
        ar.journal({"AR1", "A1", {2026, 3, 9}, "AR1", "PM", "0", "30", "889", "March"});
        ar.journal({"AR2", "A3", {2026, 3, 9}, "AR2", "PM", "0", "10", "890"});
        ar.journal({"GV3", "A3", {2026, 3, 10}, "I7", "In", "10", "0"});
        ar.item({"I1", "A1", {2026, 3, 2}, {2026, 2, 13}, "100", "30"}); // 30 days overdue at 15 March
        ar.item({"I2", "A1", {2026, 3, 1}, {2026, 2, 12}, "40"});        // 31 days
        ar.item({"I3", "A1", {2026, 3, 20}, {2026, 3, 20}, "500"});      // invoiced after the issue date
        ar.item({"I4", "A1", {2026, 3, 3}, {2026, 3, 31}, "-0.001"});
        ar.item({"I5", "A1", {2026, 3, 4}, {2026, 3, 31}, "0.004"});
        ar.item({"OB", "A1", {2026, 3, 5}, {2026, 3, 5}, "-12", "0", nullptr, nullptr, "0", "0", "Opening"});
        ar.item({"I7", "A3", {2026, 3, 10}, {2026, 3, 10}, "10", "10"});
        ar.paid("AR1", 1, "I1", "100", "0", "30");
        ar.paid("AR2", 1, "I7", "10", "0", "10");
    }
    ReportBooks books;
    OpenItemBooks ar{books};
    const StatementCriteria march{"", "", {2026, 3, 1}, {2026, 3, 31}, {2026, 3, 15}};
};

} // namespace

TEST_F(CustomerStatementsTest, EveryCustomerGetsAStatementWithItsRunningBalanceAndAgingBoxes)
{
    const ReportModel m = customerStatement(books.db(), march);
    ASSERT_EQ(m.groups.size(), 3);
    const ReportGroup &running = m.groups[0];
    EXPECT_TRUE(running.newPage);
    EXPECT_EQ(running.header.back().money(m.column(u"Balance")), money("75"));
    EXPECT_EQ(texts(running.rows, m.column(u"BillNo")), (QStringList{"I1", "AR1"}));
    EXPECT_EQ(texts(running.rows, m.column(u"Description")), (QStringList{"Invoice", "Payment"}));
    EXPECT_EQ(texts(running.rows, m.column(u"Balance")), (QStringList{"175.00", "145.00"}));
    EXPECT_EQ(texts(running.footer, m.column(u"TotalCr")), QStringList{"30.00"});
    ASSERT_TRUE(running.pageFooter);
    // I1 30 days overdue with OB, I2 31 days, I4 and I5 not yet due; I3, invoiced after the issue
    // date, is left out.
    EXPECT_EQ(running.pageFooter->lines[0].money(0), money("0.003"));
    EXPECT_EQ(texts(running.pageFooter->lines, 1), QStringList{"58.00"});
    EXPECT_EQ(texts(running.pageFooter->lines, 2), QStringList{"40.00"});

    const ReportGroup &never = m.groups[1];
    EXPECT_TRUE(never.rows.isEmpty());
    EXPECT_EQ(never.header.back().money(m.column(u"Balance")), money("20"));
    EXPECT_EQ(texts(never.footer, m.column(u"TotalDr")), QStringList{"0.00"});

    StatementCriteria later = march;
    later.fromDate = {2026, 4, 1};
    later.toDate = {2026, 4, 30};
    const ReportModel april = customerStatement(books.db(), later);
    EXPECT_TRUE(april.groups[0].rows.isEmpty());
    EXPECT_EQ(april.groups[0].header.back().money(m.column(u"Balance")), money("145"));
}

TEST_F(CustomerStatementsTest, TheOutstandingStatementPrintsTheSmallestCreditButNotHalfACentOwed)
{
    const ReportModel m = customerOutstandingStatement(books.db(), march, {2026, 3, 15});
    ASSERT_EQ(m.groups.size(), 1) << "a customer whose items are all settled gets no page";
    const ReportGroup &g = m.groups[0];
    EXPECT_EQ(texts(g.rows, m.column(u"InvoiceNo")), (QStringList{"I2", "I1", "I4", "OB", "I3"}));
    EXPECT_EQ(texts(g.rows, m.column(u"Description")), (QStringList{"Invoice", "Invoice", "Invoice", "SR", "Invoice"}));
    EXPECT_EQ(texts(g.rows, m.column(u"Balance")), (QStringList{"40.00", "70.00", "0.00", "-12.00", "500.00"}));
    EXPECT_EQ(g.footer.front().money(m.column(u"Balance")), money("597.999"));
}

TEST_F(CustomerStatementsTest, PaymentHistoryListsEachPaymentWithTheInvoicesItPaid)
{
    const ReportModel m = customerPayments(books.db(), march);
    ASSERT_EQ(m.groups.size(), 2);
    EXPECT_EQ(m.groups[0].header.front().text(0), "A1");
    ASSERT_EQ(m.groups[0].rows.size(), 1) << "invoices are not payments";
    const ReportLine &payment = m.groups[0].rows.front();
    EXPECT_EQ(payment.text(m.column(u"ChequeNo")), "889");
    EXPECT_EQ(payment.text(m.column(u"Memo")), "March");
    ASSERT_EQ(payment.lists.size(), 1u);
    EXPECT_EQ(texts(payment.lists[0].lines, 0), (QStringList{"I1", ""}));
    EXPECT_EQ(texts(payment.lists[0].lines, 4), (QStringList{"30.00", "30.00"}));
    EXPECT_EQ(m.groups[1].footer.front().money(m.column(u"Pay")), money("10"));
    EXPECT_EQ(m.summary->money(m.column(u"Pay")), money("40"));
    EXPECT_EQ(m.fields[0].text, "A1 - A3; 01/03/2026 - 31/03/2026");
}

// Statements longer than a page: every page of a customer stands under its "To:" block and the
// column headings; a page after the first goes on from the balance at the foot of the page
// before, brought forward, never from the opening balance again; each customer's pages are
// numbered from 1; and no line comes down to the aging boxes, whatever the statement's length.
TEST_F(CustomerStatementsTest, ALongStatementBringsTheBalanceForwardAndNumbersItsOwnPages)
{
    static const QRegularExpression dated(QStringLiteral("^\\s*\\d\\d/\\d\\d/\\d{4}\\s"));
    QList<QByteArray> texts; // the journal rows' numbers, kept while the rows are written
    const auto text = [&texts](const QString &t) { return (texts << t.toUtf8()).back().constData(); };
    ar.party("L1", "First Long Co", "53497.98");
    ar.party("L2", "Second Long Co", "100");
    int rowsBefore = 0;
    for (int rows = 52; rows <= 64; rows += 3) {
        for (; rowsBefore < rows; ++rowsBefore)
            for (const char *code : {"L1", "L2"})
                ar.journal({text(QStringLiteral("GV%1%2").arg(QLatin1String(code)).arg(rowsBefore, 3, 10, QLatin1Char('0'))),
                            code, {2026, 4, 1 + rowsBefore % 28}, text(QStringLiteral("I%1").arg(rowsBefore)), "In",
                            "12345.67", "0"});
        const ReportModel m = customerStatement(books.db(), {"L1", "L2", {2026, 4, 1}, {2026, 4, 30}, {}});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("statement.pdf"));
        const int pages = writeReportPdf(m, builtInLayout(m), outputIn(Language::English), path);
        ASSERT_GE(pages, 4) << rows << " rows: each statement over two pages";
        QString customer;
        int own = 0;
        double carried = 0;
        for (int p = 1; p <= pages; ++p) {
            SCOPED_TRACE(testing::Message() << rows << " rows, page " << p);
            const QString page = pageText(path, p);
            const QString to = page.contains(QStringLiteral("First Long Co")) ? QStringLiteral("L1") : QStringLiteral("L2");
            own = to == customer ? own + 1 : 1;
            customer = to;
            EXPECT_TRUE(page.contains(QStringLiteral("Page: %1").arg(own))) << page.toStdString();
            EXPECT_LT(page.indexOf(QStringLiteral("To:")), page.indexOf(QStringLiteral("Description")))
                << "the column headings under the customer's address\n" << page.toStdString();
            QStringList lines = page.split(u'\n');
            if (own == 1) {
                EXPECT_FALSE(page.contains(QStringLiteral("Brought Forward")));
            } else {
                EXPECT_FALSE(page.contains(QStringLiteral("Opening Balance"))) << page.toStdString();
                const qsizetype forward = lines.indexOf(QRegularExpression(QStringLiteral(".*Balance Brought Forward.*")));
                ASSERT_GE(forward, 0) << page.toStdString();
                EXPECT_DOUBLE_EQ(lastAmount(lines[forward]), carried);
            }
            for (const QString &line : lines)
                if (dated.match(line).hasMatch() && !line.contains(QStringLiteral("Opening Balance")))
                    carried = lastAmount(line);

            // The lowest word above the boxes' captions keeps a line's room from them.
            const QVector<PdfWord> words = pageWords(path, p);
            double boxes = 0, lowest = 0;
            for (const PdfWord &w : words)
                if (w.text == u"Current" && boxes == 0)
                    boxes = w.box.top();
            ASSERT_GT(boxes, 0);
            for (const PdfWord &w : words)
                if (w.box.bottom() < boxes + 1)
                    lowest = std::max(lowest, w.box.bottom());
            EXPECT_GT(boxes - lowest, 4.0) << "points between the last line and the aging boxes";
        }
    }
}
