// Report benchmark: a book of a year's journal (1M lines by default) over 300 accounts and 12
// monthly periods, with the balance rows the posting rules would have left, then the ledger
// reports timed twice each: building the model, and drawing it to a PDF file. Prints the
// figures beside the targets; asserts nothing.
//
// Usage: reports_bench [--lines N] [FOLDER]
// With a FOLDER the books are kept there (a big demo company: open it with tamrik or
// tamrik-cli --data FOLDER); a folder that already holds such books is reused as it is.
#include "peakmemory.h"

#include "base/dates.h"
#include "base/languagefile.h"
#include "ledger/accountingyear.h"
#include "reports/accountdetail.h"
#include "reports/balancesheet.h"
#include "reports/dailytransactions.h"
#include "reports/profitandloss.h"
#include "reports/render/reportlayout.h"
#include "reports/render/reportrenderer.h"
#include "reports/reportoutput.h"
#include "reports/trialbalance.h"
#include "shell/upgrade.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/installer.h"
#include "store/session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace {

constexpr int Accounts = 300;
constexpr int Periods = 12;
const QString BusyAccount = QStringLiteral("1000");
const QString ClosingStock = QStringLiteral("1400");
const QString OpeningStock = QStringLiteral("1410");

// The account types in the proportions of a trading company's chart.
QString typeOf(int i)
{
    static const char *types[] = {"10", "15", "15", "15", "18", "20", "30", "35", "35", "40", "45",
                                  "50", "55", "60", "65", "70", "70", "80", "80", "80", "90"};
    return QString::fromLatin1(types[i % std::size(types)]);
}

QString code(int i) { return QString::number(1000 + i * 10); }
QString periodCode(int p) { return QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')); }

int storedLines(Database &db)
{
    if (!db.tableExists(db.table(u"Jnl.db")))
        return 0;
    SqlResult r = db.exec(QStringLiteral(R"(SELECT COUNT(*) FROM "Jnl")"));
    return r.next() ? r.value(0).toInt() : 0;
}

// Vouchers of four lines (two debits, two credits) spread over the year's working days; one in
// ten opens with a line on the bank account, the busy account of the book.
void generate(Database &db, const std::shared_ptr<const Catalogue> &catalogue, int lines)
{
    installTables(db, catalogue.get());
    Session session;
    session.periodCount = accountingyear::setUp(db, QDate(2026, 1, 1), Periods);
    stampDataVersion(db, session);
    Transaction tx(db);
    db.exec(QStringLiteral(R"(UPDATE "company" SET "EName" = 'Bench Trading Ltd', "CurCode" = 'HKD')"));
    db.exec(QStringLiteral(R"(INSERT INTO "AcDef" ("StockClosing1", "Costing1") VALUES (?, ?))"), {ClosingStock, OpeningStock});
    for (int a = 0; a < Accounts; ++a)
        db.exec(QStringLiteral(R"(INSERT INTO "acchart" ("AccountCode", "AccountName", "Type") VALUES (?, ?, ?))"),
                {code(a), QStringLiteral("Account %1").arg(code(a)), typeOf(a)});

    QRandomGenerator rng(20260315);
    std::map<QString, std::array<qint64, Periods + 1>> movement;
    const QString insert = QStringLiteral(R"(INSERT INTO "Jnl" ("JnlNo", "ItemNo", "JnlDate", "AccountCode", "Period",)"
                                          R"( "Dr", "Cr", "Remark", "VoucherType", "Source") VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Gl', 'GLTr'))");
    const int vouchers = lines / 4;
    for (int v = 0; v < vouchers; ++v) {
        const QDate date = QDate(2026, 1, 1).addDays(qint64(v) * 365 / vouchers);
        const int period = date.month();
        const qint64 first = rng.bounded(1, 500000) * 100;
        const qint64 second = rng.bounded(1, 500000) * 100;
        int accounts[4];
        for (int i = 0; i < 4; ++i) {
            int a;
            do
                a = rng.bounded(Accounts);
            while (code(a) == ClosingStock || std::find(accounts, accounts + i, a) != accounts + i);
            accounts[i] = a;
        }
        if (v % 10 == 0 && std::find(accounts + 1, accounts + 4, 0) == accounts + 4)
            accounts[0] = 0;
        const qint64 dr[4] = {first, second, 0, 0};
        const qint64 cr[4] = {0, 0, first, second};
        const QString jnlNo = QStringLiteral("GV%1").arg(v + 1, 7, 10, QLatin1Char('0'));
        for (int i = 0; i < 4; ++i) {
            db.exec(insert, {jnlNo, i + 1, dateToIso(date), code(accounts[i]), periodCode(period), dr[i], cr[i],
                             QStringLiteral("line %1 of %2").arg(i + 1).arg(jnlNo)});
            movement[code(accounts[i])][period] += dr[i] - cr[i];
        }
    }
    for (int p = 1; p <= Periods; ++p)
        movement[ClosingStock][p] = p == 1 ? 50000000 : 1000000;
    for (int a = 0; a < Accounts; ++a) {
        qint64 ytd = 0;
        const auto &m = movement[code(a)];
        for (int p = 0; p <= Periods; ++p) {
            ytd += m[p];
            db.exec(QStringLiteral(R"(INSERT INTO "ACBal" ("AccountCode", "Period", "CurrentBal", "YTDBal") VALUES (?, ?, ?, ?))"),
                    {code(a), periodCode(p), m[p], ytd});
        }
    }
    tx.commit();
}

struct Timing {
    double best = 1e300;
    double median = 0;
};

Timing timed(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}


} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int lines = 1000000;
    QString folder;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lines") && i + 1 < args.size())
            lines = args[++i].toInt();
        else
            folder = args[i];
    }
    std::optional<QTemporaryDir> temp;
    if (folder.isEmpty()) {
        temp.emplace();
        folder = temp->path();
    }
    QDir().mkpath(folder);

    const auto catalogue = Catalogue::load(QStringLiteral(TAMRIK_SOURCE_DATA_DIR "/Createdb.txt"));
    auto db = Database::openFolder(folder, catalogue);
    if (storedLines(*db) < lines) {
        std::printf("Generating %d journal lines over %d accounts and %d periods in %s ...\n", lines, Accounts, Periods,
                    qPrintable(folder));
        QElapsedTimer t;
        t.start();
        generate(*db, catalogue, lines);
        std::printf("  generated in %.1f s\n", t.elapsed() / 1000.0);
    }
    const int stored = storedLines(*db);
    SqlResult busy = db->exec(QStringLiteral(R"(SELECT COUNT(*) FROM "Jnl" WHERE "AccountCode" = ?)"), {BusyAccount});
    const int busyLines = busy.next() ? busy.value(0).toInt() : 0;
    SqlResult day = db->exec(QStringLiteral(R"(SELECT COUNT(*) FROM "Jnl" WHERE "JnlDate" = '2026-06-15')"));
    const int dayLines = day.next() ? day.value(0).toInt() : 0;
    std::printf("Book: %d journal lines; busy account %s: %d lines; 15 June 2026: %d lines\n\n", stored,
                qPrintable(BusyAccount), busyLines, dayLines);

    ReportOutput output = ReportOutput::inLanguage(LanguageFiles::loadFromFolder(QStringLiteral(TAMRIK_SOURCE_DATA_DIR)),
                                                   Language::English);
    const struct {
        const char *name;
        double target;
        std::function<ReportModel()> make;
    } reports[] = {
        {"trial balance (period 06)", 10, [&] { return trialBalance(*db, {"06"}); }},
        {"profit and loss (period 06)", 10, [&] { return profitAndLoss(*db, {"06"}); }},
        {"balance sheet (period 06)", 10, [&] { return balanceSheet(*db, {"06"}); }},
        {"account detail (busy account, year)", 100, [&] { return accountDetail(*db, {BusyAccount, BusyAccount, {}, {}, true}); }},
        {"account detail (average account, year)", 100, [&] { return accountDetail(*db, {"2000", "2000", {}, {}, true}); }},
        {"daily transactions (one day)", 50, [&] { return dailyTransactions(*db, {{2026, 6, 15}, {2026, 6, 15}}); }},
    };
    std::printf("%-40s %10s %10s %8s %8s %10s %6s %8s\n", "report", "model best", "median", "target", "lines", "PDF",
                "pages", "size");
    for (const auto &r : reports) {
        ReportModel model;
        const Timing m = timed(7, [&] { model = r.make(); });
        const QString pdf = QDir(folder).filePath(model.exportName + QStringLiteral(".pdf"));
        const ReportLayout layout = builtInLayout(model);
        int pages = 0;
        const Timing p = timed(1, [&] { pages = writeReportPdf(model, layout, output, pdf); });
        std::printf("%-40s %8.2fms %8.2fms %6.0fms %8lld %8.0fms %6d %7lldK\n", r.name, m.best, m.median, r.target,
                    qlonglong(model.lines().size()), p.best, pages, qlonglong(QFileInfo(pdf).size() / 1024));
    }
    // The floor under the busy account's detail: the same journal rows read and dropped.
    const Timing read = timed(7, [&] {
        SqlResult r = db->exec(QStringLiteral(R"(SELECT "AccountCode", "JnlDate", "JnlNo", "Dr", "Cr", "Remark" FROM "Jnl")"
                                              R"( WHERE "AccountCode" = ? ORDER BY "JnlDate", "JnlNo", "ItemNo")"),
                               {BusyAccount});
        while (r.next()) {
        }
    });
    std::printf("%-40s %8.2fms %8.2fms\n", "  busy account's rows read alone", read.best, read.median);
    std::printf("\nPeak resident memory: %ld MiB\n", peakResidentKiB() / 1024);
    return 0;
}
