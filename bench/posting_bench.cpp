// Posting benchmark: N four-line transfer vouchers entered through the data module (Add with its
// number, four lines through the line rules, Save with its single write), beside raw SQL doing
// the same writes in one transaction per voucher on books of the same shape. Prints vouchers per
// second and the time of one save; asserts nothing.
// Usage: posting_bench [vouchers=10000] [accounts=300]
#include "ledger/accountingyear.h"
#include "ledger/voucherentry.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/installer.h"
#include "books/masterdata.h"
#include "transfervouchers.h"
#include "store/prompter.h"
#include "store/session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using transfervouchers::accountCode;
using transfervouchers::Voucher;

// Answers yes to every confirmation and shows nothing, so a save that asks a question carries on
// with no one there. text hands back the key itself.
class SilentPrompter : public Prompter {
public:
    void show(const Message &) override {}
    bool confirm(const Message &) override { return true; }
    QString text(const QString &key) const override { return key; }
};

// Pads the period to two digits, so 3 gives "03". The set-based UPDATE compares these codes as
// text, and the padding keeps text order the same as number order.
QString periodCode(int p) { return QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')); }

// One fresh set of books in a temporary folder. Members are destroyed in reverse order. md goes
// first, before the prompter, session and database it was built on. The database closes before dir
// removes the folder.
struct Books {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    Session session;
    SilentPrompter prompter;
    std::unique_ptr<MasterData> md;

    explicit Books(int accounts)
    {
        const auto cat = Catalogue::load(QStringLiteral(TAMRIK_SOURCE_DATA_DIR "/Createdb.txt"));
        db = Database::openFolder(dir.path(), cat);
        installTables(*db, cat.get());
        // This is the same user name that postAsRawSql writes into ModifiedBy.
        session.currentUserId = QStringLiteral("BENCH");
        session.periodCount = accountingyear::setUp(*db, QDate(2026, 1, 1), 12);
        md = std::make_unique<MasterData>(*db, session, prompter);
        // The chart rows go in through the data module's chart dataset, all in one transaction.
        Transaction tx(*db);
        Dataset &chart = md->taACChart();
        for (int a = 0; a < accounts; ++a) {
            chart.append();
            chart.setValue(u"AccountCode", accountCode(a));
            // The first half of the accounts get type "15" and the rest "80". With 300 accounts, 0
            // to 149 are "15" and 150 to 299 are "80". With 1 account, accounts / 2 is 0, so it
            // gets "80".
            chart.setValue(u"Type", a < accounts / 2 ? QStringLiteral("15") : QStringLiteral("80"));
            chart.post();
        }
        tx.commit();
    }
};

// Takes the vector by value, so sorting leaves the caller's copy alone. The index is p × size,
// capped at the last element: 10,000 samples give index 5,000 for the median and 9,900 for p99.
// Converts nanoseconds to ms, and answers 0 for an empty vector.
double percentile(std::vector<qint64> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(p * v.size()))] / 1e6;
}

// Through the voucher procedures and the data module's rules.
qint64 postThroughDataModule(Books &b, const std::vector<Voucher> &vouchers, std::vector<qint64> &saves,
                             std::vector<qint64> &entries)
{
    // One entry object serves every voucher, and add begins each new voucher on it.
    VoucherEntry entry(*b.md, VoucherKind::Transfer);
    QElapsedTimer total, one;
    total.start();
    for (const Voucher &v : vouchers) {
        // The one timer restarts for each voucher, so an entry time covers setting the day, add,
        // the four lines and the save.
        one.start();
        // Each voucher is dated the 10th of its month, the same day postAsRawSql writes.
        b.session.today = QDate(2026, v.month, 10);
        entry.add();
        for (int l = 0; l < 4; ++l) {
            const Money m = Money::fromWhole(v.amounts[l % 2]);
            VoucherLine line{accountCode(v.accounts[l]), {}, {}, {}, QStringLiteral("bench")};
            (l < 2 ? line.dr : line.cr) = m;
            entry.addLine(line);
        }
        // The save is timed from here, so saves holds the save alone and entries the whole
        // voucher. A refused voucher is reported and still timed.
        const qint64 beforeSave = one.nsecsElapsed();
        if (entry.save() != EntryResult::Done)
            std::fprintf(stderr, "a voucher was refused\n");
        saves.push_back(one.nsecsElapsed() - beforeSave);
        entries.push_back(one.nsecsElapsed());
    }
    return total.nsecsElapsed();
}

// The same writes as plain statements, one transaction per voucher. Row by row, every balance row
// the posting moves gets its own UPDATE, as the data module writes them; set-based, one UPDATE
// moves a line's year-to-date rows at once.
qint64 postAsRawSql(Books &b, const std::vector<Voucher> &vouchers, bool rowByRow)
{
    Database &db = *b.db;
    QElapsedTimer total;
    total.start();
    int n = 0;
    for (const Voucher &v : vouchers) {
        // Numbers run from RV000001, one per voucher in each call.
        const QString no = QStringLiteral("RV%1").arg(++n, 6, 10, QLatin1Char('0'));
        const QString period = periodCode(v.month);
        const QString date = QDate(2026, v.month, 10).toString(Qt::ISODate);
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
        Transaction tx(db);
        db.exec(QStringLiteral("UPDATE systemno SET GLVoucherNo = ?, ModifiedBy = 'BENCH', ModifiedDate = ?"), {no, now});
        // This total hides the timer of the same name inside the loop; the timer is read only
        // after the loop. It is the sum of both amounts in Money's stored units, used as both
        // TotalDr and TotalCr.
        qint64 total = 0;
        for (int l = 0; l < 2; ++l)
            total += v.amounts[l] * Money::Scale;
        db.exec(QStringLiteral("INSERT INTO gl (VoucherNo, VoucherDate, Period, TotalDr, TotalCr, ModifiedBy, "
                               "ModifiedDate) VALUES (?, ?, ?, ?, ?, 'BENCH', ?)"),
                {no, date, period, total, total, now});
        // Set-based, each line sends five statements: item, journal row, the period's CurrentBal,
        // the year-to-date rows and the chart balance. With the number update and the header, that
        // makes 22 per voucher.
        for (int l = 0; l < 4; ++l) {
            const qint64 units = v.amounts[l % 2] * Money::Scale;
            const qint64 dr = l < 2 ? units : 0, cr = l < 2 ? 0 : units;
            const QString account = accountCode(v.accounts[l]);
            db.exec(QStringLiteral("INSERT INTO glitem (VoucherNo, ItemNo, AccountCode, Period, Dr, Cr, Remark, "
                                   "ModifiedBy, ModifiedDate) VALUES (?, ?, ?, ?, ?, ?, 'bench', 'BENCH', ?)"),
                    {no, l + 1, account, period, dr, cr, now});
            db.exec(QStringLiteral("INSERT INTO Jnl (JnlNo, ItemNo, JnlDate, AccountCode, Period, Dr, Cr, Remark, "
                                   "VoucherType, Source, ModifiedBy, ModifiedDate) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, 'bench', 'Gl', 'GLTr', 'BENCH', ?)"),
                    {no, l + 1, date, account, period, dr, cr, now});
            db.exec(QStringLiteral("UPDATE ACBal SET CurrentBal = CurrentBal + ? WHERE AccountCode = ? AND Period = ?"),
                    {dr - cr, account, period});
            if (rowByRow) {
                // Updates from the voucher's month to period 12: a month-3 line sends ten YTDBal
                // UPDATEs where the set-based path sends one.
                for (int p = v.month; p <= 12; ++p)
                    db.exec(QStringLiteral("UPDATE ACBal SET YTDBal = YTDBal + ? WHERE AccountCode = ? AND Period = ?"),
                            {dr - cr, account, periodCode(p)});
            } else {
                // Period >= compares two-digit codes as text, so "03" matches "03" to "12", the
                // same rows the row-by-row loop updates.
                db.exec(QStringLiteral("UPDATE ACBal SET YTDBal = YTDBal + ? WHERE AccountCode = ? AND Period >= ?"),
                        {dr - cr, account, period});
            }
            db.exec(QStringLiteral("UPDATE acchart SET CurrentBal = CurrentBal + ?, ModifiedBy = 'BENCH', "
                                   "ModifiedDate = ? WHERE AccountCode = ?"),
                    {dr - cr, now, account});
        }
        tx.commit();
    }
    return total.nsecsElapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int accounts = argc > 2 ? std::atoi(argv[2]) : 300;
    // All three runs post this same list of vouchers.
    const std::vector<Voucher> vouchers = transfervouchers::generate(count, accounts);

    std::vector<qint64> saves, entries;
    qint64 moduleNs = 0, rawNs = 0, rawRowsNs = 0;
    {
        Books b(accounts);
        moduleNs = postThroughDataModule(b, vouchers, saves, entries);
    }
    {
        Books b(accounts);
        rawNs = postAsRawSql(b, vouchers, false);
    }
    {
        Books b(accounts);
        rawRowsNs = postAsRawSql(b, vouchers, true);
    }
    std::printf("%d four-line vouchers, %d accounts, 12 periods\n", count, accounts);
    // count × 1e9 / ns gives vouchers per second: 10,000 vouchers in 5 s give 2,000 vouchers/s and
    // 0.5 ms per voucher.
    std::printf("%-46s %9.0f vouchers/s  %7.3f ms/voucher\n", "data module (add, 4 lines, save)",
                count * 1e9 / moduleNs, moduleNs / 1e6 / count);
    std::printf("%-46s %9.0f vouchers/s  %7.3f ms/voucher\n", "raw SQL, set-based, one transaction each",
                count * 1e9 / rawNs, rawNs / 1e6 / count);
    std::printf("%-46s %9.0f vouchers/s  %7.3f ms/voucher\n", "raw SQL, row by row, one transaction each",
                count * 1e9 / rawRowsNs, rawRowsNs / 1e6 / count);
    std::printf("one save: median %.3f ms, p99 %.3f ms; one whole voucher: median %.3f ms, p99 %.3f ms\n",
                percentile(saves, 0.5), percentile(saves, 0.99), percentile(entries, 0.5), percentile(entries, 0.99));
    // Prints raw time over module time: where raw SQL takes 1 ms and the module 2 ms, it prints
    // 50%.
    std::printf("data module reaches %.0f%% of set-based raw SQL, %.0f%% of row-by-row raw SQL\n",
                100.0 * rawNs / moduleNs, 100.0 * rawRowsNs / moduleNs);
    return 0;
}
