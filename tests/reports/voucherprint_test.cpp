// Printed vouchers: which vouchers a number range takes (bounds either way round, empty bounds),
// the lines and totals of each kind, one page per voucher on paper, a long voucher continued
// under its number and date, and each kind's title, document name, signatures and page count.
#include "pdfpages.h"
#include "reportbooks.h"
#include "base/languagefile.h"
#include "reports/render/reportlayout.h"
#include "reports/render/reportrenderer.h"
#include "reports/reportoutput.h"
#include "reports/voucherprint.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

ReportOutput english()
{
    return ReportOutput::inLanguage(LanguageFiles::loadFromFolder(QStringLiteral(TAMRIK_SOURCE_DATA_DIR)),
                                    Language::English);
}

class VoucherPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        books.account("1000", "Cash", "15");
        books.account("8100", "Rent", "80");
        for (int n : {1, 3, 7, 10, 12}) {
            const QString no = QStringLiteral("GV%1").arg(n, 6, 10, QLatin1Char('0'));
            books.db().exec(QStringLiteral(R"(INSERT INTO "gl" ("VoucherNo", "VoucherDate", "TotalDr", "TotalCr", "Memo"))"
                                           R"( VALUES (?, ?, ?, ?, ?))"),
                            {no, QDate(2026, 3, n), 1000000 * n, 1000000 * n, QStringLiteral("Rent %1").arg(n)});
            books.db().exec(QStringLiteral(R"(INSERT INTO "glitem" ("VoucherNo", "ItemNo", "AccountCode", "Dr", "Cr"))"
                                           R"( VALUES (?, 1, '8100', ?, 0), (?, 2, '1000', 0, ?))"),
                            {no, 1000000 * n, no, 1000000 * n});
        }
    }

    QStringList printed(const QString &from, const QString &to)
    {
        const ReportModel m = voucherPrint(books.db(), {VoucherKind::Transfer, from, to});
        QStringList out;
        for (const ReportGroup &g : m.groups)
            out << g.header.front().text(m.column(u"AccountName"));
        return out;
    }

    ReportBooks books;
};

TEST_F(VoucherPrintTest, RangeTakesTheVouchersBetweenTheBoundsEitherWayRound)
{
    const QStringList middle{"GV000003", "GV000007", "GV000010"};
    const QStringList all{"GV000001", "GV000003", "GV000007", "GV000010", "GV000012"};
    struct Case {
        const char *from;
        const char *to;
        QStringList expected;
    };
    for (const Case &c : {Case{"GV000003", "GV000010", middle}, Case{"GV000010", "GV000003", middle},
                          Case{"", "", all}, Case{"GV000010", "", {"GV000010", "GV000012"}},
                          Case{"", "GV000001", {"GV000001"}}, Case{"GV000004", "GV000006", {}}})
        EXPECT_EQ(printed(QString::fromLatin1(c.from), QString::fromLatin1(c.to)), c.expected) << c.from << ".." << c.to;
}

TEST_F(VoucherPrintTest, EachVoucherIsAGroupOnItsOwnPageWithItsLinesAndTotals)
{
    const ReportModel m = voucherPrint(books.db(), {VoucherKind::Transfer, QStringLiteral("GV000003"), QStringLiteral("GV000003")});
    ASSERT_EQ(m.groups.size(), 1);
    const ReportGroup &g = m.groups.front();
    EXPECT_TRUE(g.newPage);
    ASSERT_EQ(g.rows.size(), 2);
    EXPECT_EQ(g.rows[0].text(m.column(u"AccountName")), QStringLiteral("Rent"));
    EXPECT_EQ(g.rows[0].money(m.column(u"Dr")), Money::fromWhole(300));
    EXPECT_EQ(g.rows[1].money(m.column(u"Cr")), Money::fromWhole(300));
    EXPECT_EQ(g.footer.front().text(m.column(u"AccountName")), QStringLiteral("Rent 3"));
    EXPECT_EQ(g.footer.front().money(m.column(u"Cr")), Money::fromWhole(300));
    EXPECT_EQ(m.columns[m.column(u"Dr")].format, QStringLiteral("###,##0.00"));
}

TEST_F(VoucherPrintTest, IncomeVoucherHasItsBankLineAndCreditLines)
{
    books.db().exec(QStringLiteral(R"(INSERT INTO "IV" ("IVNo", "IVDate", "AccountCode", "Dr", "Cr", "ChequeNo"))"
                                   R"( VALUES ('IV000001', '2026-03-02', '1000', 5000000, 5000000, 'CHQ 42'))"));
    books.db().exec(QStringLiteral(R"(INSERT INTO "IVItem" ("IVNo", "ItemNo", "AccountCode", "Cr") VALUES ('IV000001', 1, '8100', 5000000))"));
    const ReportModel m = voucherPrint(books.db(), {VoucherKind::Income, {}, {}});
    ASSERT_EQ(m.groups.size(), 1);
    const ReportGroup &g = m.groups.front();
    ASSERT_EQ(g.header.size(), 2);
    EXPECT_EQ(g.header[1].text(m.column(u"AccountName")), QStringLiteral("Cash"));
    EXPECT_EQ(g.header[1].money(m.column(u"Dr")), Money::fromWhole(500));
    ASSERT_EQ(g.rows.size(), 1);
    EXPECT_EQ(g.rows[0].money(m.column(u"Cr")), Money::fromWhole(500));
    EXPECT_TRUE(g.rows[0].isEmpty(m.column(u"Dr")));
    EXPECT_EQ(g.footer.front().text(m.column(u"AccountName")), QStringLiteral("CHQ 42"));
}

TEST_F(VoucherPrintTest, TwoVouchersPrintOnTwoHalfSheets)
{
    const ReportModel m = voucherPrint(books.db(), {VoucherKind::Transfer, QStringLiteral("GV000001"), QStringLiteral("GV000003")});
    const ReportLayout layout = builtInLayout(m);
    EXPECT_NEAR(layout.paperMm.height(), 139.7, 0.01);
    QTemporaryDir dir;
    EXPECT_EQ(writeReportPdf(m, layout, ReportOutput{}, dir.filePath(QStringLiteral("v.pdf"))), 2);
}

TEST_F(VoucherPrintTest, AVoucherContinuedOnASecondPageRepeatsItsNumberAndDate)
{
    books.db().exec(QStringLiteral(R"(INSERT INTO "gl" ("VoucherNo", "VoucherDate", "TotalDr", "TotalCr", "Memo"))"
                                   R"( VALUES ('GV000099', '2026-03-20', 300000, 300000, 'Petty cash'))"));
    for (int item = 1; item <= 30; ++item)
        books.db().exec(QStringLiteral(R"(INSERT INTO "glitem" ("VoucherNo", "ItemNo", "AccountCode", "Dr", "Cr"))"
                                       R"( VALUES ('GV000099', ?, '8100', 10000, 10000))"),
                        {item});
    const ReportModel m = voucherPrint(books.db(), {VoucherKind::Transfer, QStringLiteral("GV000099"), QStringLiteral("GV000099")});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.pdf"));
    const int pages = writeReportPdf(m, builtInLayout(m), english(), path);
    ASSERT_GE(pages, 2);
    const QRegularExpression heading(QStringLiteral("Voucher No\\.:\\s+GV000099\\s+\\(continued\\)\\s+Date:\\s+20/03/2026"));
    for (int p = 2; p <= pages; ++p)
        EXPECT_TRUE(heading.match(pageText(path, p)).hasMatch()) << "page " << p << "\n" << pageText(path, p).toStdString();
    EXPECT_FALSE(pageText(path, 1).contains(QStringLiteral("(continued)")));
}

// Twenty-one lines with a sentence of Chinese in each remark: every remark on one line of its own
// column, clear of the credit figures, so the voucher takes two half sheets and not three.
TEST_F(VoucherPrintTest, AChineseRemarkStaysOnOneLineOfItsColumn)
{
    const QString remark = QStringLiteral("支付四月份辦公室租金及管理費用");
    books.db().exec(QStringLiteral(R"(INSERT INTO "gl" ("VoucherNo", "VoucherDate", "TotalDr", "TotalCr", "Memo"))"
                                   R"( VALUES ('GV000021', '2026-04-25', 200000000, 200000000, '四月份各項開支'))"));
    for (int item = 1; item <= 21; ++item)
        books.db().exec(QStringLiteral(R"(INSERT INTO "glitem" ("VoucherNo", "ItemNo", "AccountCode", "Dr", "Cr", "Remark"))"
                                       R"( VALUES ('GV000021', ?, ?, ?, ?, ?))"),
                        {item, item == 21 ? "1000" : "8100", item == 21 ? 0 : 10000000, item == 21 ? 200000000 : 0, remark});
    const ReportModel m = voucherPrint(books.db(), {VoucherKind::Transfer, QStringLiteral("GV000021"), QStringLiteral("GV000021")});
    const LanguageFiles files = LanguageFiles::loadFromFolder(QStringLiteral(TAMRIK_SOURCE_DATA_DIR));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.pdf"));
    const int pages = writeReportPdf(m, builtInLayout(m, Language::Big5), ReportOutput::inLanguage(files, Language::Big5), path);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(pdfText(path).count(remark), 21);
    const QString credit = files.text(u"Report.Credit", Language::Big5);
    for (int p = 1; p <= pages; ++p) {
        const QVector<PdfWord> words = pageWords(path, p);
        double creditRight = 0;
        for (const PdfWord &w : words)
            if (w.text == credit)
                creditRight = w.box.right();
        ASSERT_GT(creditRight, 0) << "page " << p;
        for (const PdfWord &w : words)
            if (w.text.contains(remark.left(2)))
                EXPECT_GT(w.box.left(), creditRight + 2) << "page " << p;
    }
}

TEST_F(VoucherPrintTest, EachKindPrintsItsTitleAndDocumentNameWithSignaturesAndPageCountInTheFooter)
{
    books.db().exec(QStringLiteral(R"(INSERT INTO "IV" ("IVNo", "IVDate", "AccountCode", "Dr", "Cr", "ChequeNo"))"
                                   R"( VALUES ('IV000001', '2026-03-02', '1000', 5000000, 5000000, 'CHQ 42'))"));
    books.db().exec(QStringLiteral(R"(INSERT INTO "IVItem" ("IVNo", "ItemNo", "AccountCode", "Cr") VALUES ('IV000001', 1, '8100', 5000000))"));
    books.db().exec(QStringLiteral(R"(INSERT INTO "EV" ("EVNo", "EVDate", "AccountCode", "Dr", "Cr", "ChequeNo"))"
                                   R"( VALUES ('EV000001', '2026-03-03', '1000', 7000000, 7000000, 'CHQ 43'))"));
    books.db().exec(QStringLiteral(R"(INSERT INTO "EVItem" ("EVNo", "ItemNo", "AccountCode", "Dr") VALUES ('EV000001', 1, '8100', 7000000))"));
    const struct {
        VoucherKind kind;
        const char *title;
        const char *document;
    } kinds[] = {
        {VoucherKind::Transfer, "VOUCHER", "Transfer Voucher"},
        {VoucherKind::Income, "INCOME VOUCHER", "Income Voucher"},
        {VoucherKind::Expense, "EXPENSES VOUCHER", "Expenses Voucher"},
    };
    const QRegularExpression signatures(
        QStringLiteral("^\\s*Account:\\s+Audit:\\s+Prepared By:\\s+Approved By:\\s*$"), QRegularExpression::MultilineOption);
    for (const auto &k : kinds) {
        const ReportModel m = voucherPrint(books.db(), {k.kind, {}, {}});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("v.pdf"));
        const int pages = writeReportPdf(m, builtInLayout(m), english(), path);
        EXPECT_EQ(pdfTitle(path), QLatin1String(k.document));
        const QRegularExpression title(QStringLiteral("^\\s*%1\\s*$").arg(QLatin1String(k.title)),
                                       QRegularExpression::MultilineOption);
        for (int p = 1; p <= pages; ++p) {
            const QString text = pageText(path, p);
            EXPECT_TRUE(title.match(text).hasMatch()) << k.title << "\n" << text.toStdString();
            // Under the voucher's totals, above the printing time and the page of the count.
            const auto signed_ = signatures.match(text);
            ASSERT_TRUE(signed_.hasMatch()) << k.title << "\n" << text.toStdString();
            const qsizetype footer = text.indexOf(QStringLiteral("Print at:"));
            EXPECT_GT(footer, signed_.capturedEnd()) << k.title;
            EXPECT_GT(signed_.capturedStart(), text.lastIndexOf(QRegularExpression(QStringLiteral("\\d\\.\\d\\d"))))
                << k.title;
            EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages))) << text.toStdString();
        }
    }
}

} // namespace
