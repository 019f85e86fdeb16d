// The receivable and payable reports through tamrik-cli on books entered as a user would: parties
// with opening invoices, invoices on the control accounts 1500 and 2000, receipts and payments,
// compared with the expected files in golden/.
#include "goldenfiles.h"
#include "pdfpages.h"
#include "support/clirun.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class GoldenPartyReports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        data = dir->filePath(QStringLiteral("books"));
        const QStringList logon = QStringList{"--data", data, "--today", "2026-03-15"} + supervisorLogon();
        const CliRun init = runCli(logon + QStringList{"init", "--start-date", "2026-01-01", "--periods", "12", "--company",
                                                       "Tamrik Trading Ltd", "--currency", "HKD", "--default-chart"});
        ASSERT_EQ(init.code, 0) << init.err.toStdString();
        const CliRun books = runCli(logon + QStringList{"batch"}, R"(
{"op":"customer.add","code":"C001","name":"Kowloon Traders","cname":"九龍貿易有限公司","address1":"88 Nathan Road","address3":"Kowloon","terms":"30","opening_invoices":[{"invoice":"OB-1","date":"2025-12-10","due":"2026-01-09","amount":"800.00","paid":"0"}]}
{"op":"customer.add","code":"C002","name":"Lantau Stores","address1":"3 Mui Wo Road"}
{"op":"customer.add","code":"C003","name":"Macau Supplies","opening_invoices":[{"invoice":"OB-7","date":"2026-01-02","due":"2026-02-01","amount":"150.00","paid":"0"}]}
{"op":"vendor.add","code":"V001","name":"Guangzhou Textiles","opening_invoices":[{"invoice":"VB-1","date":"2025-12-20","due":"2026-01-19","amount":"600.00","paid":"0"}]}
{"op":"vendor.add","code":"V002","name":"Taipei Electronics"}
{"op":"voucher.add","kind":"transfer","date":"2026-01-12","lines":[{"account":"1500","dr":"1000.00","client":"C001","invoice":"","due":"2026-02-11"},{"account":"4000","cr":"1000.00"}]}
{"op":"voucher.add","kind":"transfer","date":"2026-02-03","lines":[{"account":"1500","dr":"450.00","client":"C002","invoice":"","due":"2026-03-05"},{"account":"4000","cr":"450.00"}]}
{"op":"voucher.add","kind":"transfer","date":"2026-02-20","lines":[{"account":"2000","cr":"500.00","vendor":"V002","invoice":"P-77","invoice_date":"2026-02-18","due":"2026-03-20"},{"account":"5010","dr":"500.00"}]}
{"op":"voucher.add","kind":"transfer","date":"2026-03-02","lines":[{"account":"1500","dr":"300.00","client":"C001","invoice":"","due":"2026-04-01"},{"account":"4000","cr":"300.00"}]}
{"op":"receipt.add","customer":"C001","date":"2026-03-05","cheque":"889","memo":"March receipt","lines":[{"invoice":"OB-1","pay":"800"},{"invoice":"I000001","pay":"400"}]}
{"op":"receipt.add","customer":"C002","date":"2026-03-10","lines":[{"invoice":"I000002","pay":"450"}]}
{"op":"payment.add","vendor":"V001","date":"2026-03-08","cheque":"100234","lines":[{"invoice":"VB-1","pay":"600"}]}
{"op":"payment.add","vendor":"V002","date":"2026-03-12","lines":[{"invoice":"P-77","pay":"200"}]}
)");
        ASSERT_EQ(books.code, 0) << books.out.toStdString() << books.err.toStdString();
    }
    static void TearDownTestSuite() { delete dir; }

    static QTemporaryDir *dir;
    static QString data;
};

QTemporaryDir *GoldenPartyReports::dir = nullptr;
QString GoldenPartyReports::data;

QString withoutBlanks(QString s)
{
    return s.remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

TEST_F(GoldenPartyReports, ReceivableAndPayableReportsPrintAsTheyDidWhenLastReviewed)
{
    const QStringList quarter{"--from-date", "2026-01-01", "--to-date", "2026-03-31"};
    expectGoldenRuns(data, {
        {"ar-journal.txt", QStringList{"report", "ar-journal"} + quarter + QStringList{"--format", "txt"}},
        {"ap-journal.txt", QStringList{"report", "ap-journal"} + quarter + QStringList{"--format", "txt"}},
        {"ar-voucher.txt", {"report", "ar-voucher", "--format", "txt"}},
        {"ap-voucher.csv", {"report", "ap-voucher", "--format", "csv"}},
        {"customer-balance.txt", {"report", "customer-balance", "--format", "txt"}},
        {"customer-balance-big5.txt", {"--lang", "big5", "report", "customer-balance", "--date", "2026-02-28", "--format", "txt"}},
        {"customer-unpaid.txt", {"report", "customer-unpaid", "--format", "txt"}},
        {"customer-aging.txt", {"report", "customer-aging", "--format", "txt"}},
        {"customer-statement.txt", {"report", "customer-statement", "--from-date", "2026-02-01", "--to-date", "2026-03-31",
                                    "--format", "txt"}},
        {"customer-statement-gb.txt", {"--lang", "gb", "report", "customer-statement", "--to-customer", "C001", "--from-date",
                                       "2026-02-01", "--to-date", "2026-03-31", "--format", "txt"}},
        {"customer-outstanding-statement.txt", {"report", "customer-outstanding-statement", "--from-date", "2025-12-01",
                                                "--to-date", "2026-03-31", "--format", "txt"}},
        {"customer-payments.txt", QStringList{"report", "customer-payments"} + quarter + QStringList{"--format", "txt"}},
        {"customer-payments.csv", QStringList{"report", "customer-payments"} + quarter + QStringList{"--format", "csv"}},
        {"vendor-balance.txt", {"report", "vendor-balance", "--format", "txt"}},
        {"vendor-unpaid.txt", {"report", "vendor-unpaid", "--format", "txt"}},
    });
}

// Each report as a PDF in the three languages: its title in the file's properties, and its title
// and column captions, Chinese ones too, read back from the page as printed.
TEST_F(GoldenPartyReports, EveryReportIsAPdfWhoseTextReadsBackInEachLanguage)
{
    const QStringList dated{"--from-date", "2026-01-01", "--to-date", "2026-03-31"};
    const struct {
        const char *name;
        QStringList criteria;
        int pages;
    } reports[] = {
        {"ar-journal", dated, 1},       {"ap-journal", dated, 1},         {"ar-voucher", {}, 5},
        {"ap-voucher", {}, 3},          {"customer-balance", {}, 1},      {"customer-unpaid", {}, 1},
        {"customer-aging", {}, 1},      {"customer-statement", dated, 3}, {"customer-outstanding-statement", dated, 2},
        {"customer-payments", dated, 1}, {"vendor-balance", {}, 1},       {"vendor-unpaid", {}, 1},
    };
    for (const char *language : {"en", "big5", "gb"}) {
        for (const auto &r : reports) {
            SCOPED_TRACE(std::string(r.name) + " " + language);
            const QString path = dir->filePath(QStringLiteral("%1-%2.pdf").arg(QLatin1String(r.name), QLatin1String(language)));
            const CliRun run = runCli(QStringList{"--data", data, "--today", "2026-03-15", "--json", "--lang", language}
                                      + supervisorLogon() + QStringList{"report", r.name} + r.criteria
                                      + QStringList{"--format", "pdf", "--out", path});
            ASSERT_EQ(run.code, 0) << run.err.toStdString();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.read(5) == "%PDF-");
            const QJsonObject model = run.json();
            const QString title = model.value("title").toString();
            EXPECT_EQ(pdfTitle(path), title);
            EXPECT_EQ(pdfPageCount(path), r.pages);
            const QString text = withoutBlanks(pdfText(path));
            EXPECT_TRUE(text.contains(withoutBlanks(title))) << title.toStdString() << "\n" << text.toStdString();
            for (const QJsonValue &column : model.value("columns").toArray()) {
                const QString caption = withoutBlanks(column.toObject().value("caption").toString());
                EXPECT_TRUE(text.contains(caption)) << caption.toStdString() << "\n" << text.toStdString();
            }
        }
    }
}

// The aging report is landscape Letter; the statement's aging boxes close every page of it, under
// the lines and above the printing time.
TEST_F(GoldenPartyReports, TheAgingIsLandscapeAndTheStatementsAgingBoxesStandAtTheFootOfEachPage)
{
    const QStringList logon = QStringList{"--data", data, "--today", "2026-03-15"} + supervisorLogon();
    const QString aging = dir->filePath(QStringLiteral("aging.pdf"));
    ASSERT_EQ(runCli(logon + QStringList{"report", "customer-aging", "--format", "pdf", "--out", aging}).code, 0);
    EXPECT_TRUE(programOutput(QStringLiteral("pdfinfo"), {aging}).contains(QStringLiteral("792 x 612 pts")));

    const QString statement = dir->filePath(QStringLiteral("statement-gb.pdf"));
    ASSERT_EQ(runCli(logon + QStringList{"--lang", "gb", "report", "customer-statement", "--from-date", "2026-02-01",
                                          "--to-date", "2026-03-31", "--format", "pdf", "--out", statement})
                  .code,
              0);
    ASSERT_EQ(pdfPageCount(statement), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        QStringList lines = pageText(statement, page).split(u'\n');
        lines.removeIf([](const QString &l) { return l.trimmed().isEmpty(); });
        const qsizetype boxes = lines.indexOf(QRegularExpression(QStringLiteral(".*未到期.*91.*")));
        ASSERT_GT(boxes, 0) << lines.join(u'\n').toStdString();
        EXPECT_EQ(boxes, lines.size() - 3) << "the boxes' captions, their amounts, then the printing time";
        EXPECT_TRUE(lines.back().contains(QStringLiteral("打印于"))) << lines.join(u'\n').toStdString();
    }
}
