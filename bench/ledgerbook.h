// The ledger book of the report benchmarks: a year's journal of four-line vouchers over 300
// accounts and 12 monthly periods, with the balance rows the posting rules would have left, and
// the ledger reports timed on it.
#pragma once

#include "base/dates.h"
#include "ledger/accountingyear.h"
#include "reports/accountdetail.h"
#include "reports/balancesheet.h"
#include "reports/dailytransactions.h"
#include "reports/profitandloss.h"
#include "reports/trialbalance.h"
#include "shell/upgrade.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/installer.h"
#include "store/session.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

namespace ledgerbook {

// Accounts fixes the chart at code(0) to code(299), that is "1000" to "3990"; the two stock
// accounts below are code(40) and code(41).
inline constexpr int Accounts = 300;
inline constexpr int Periods = 12;
// generate puts code(0) on the first line of every tenth voucher, so this account gets those lines
// on top of its random share.
inline const QString BusyAccount = QStringLiteral("1000");
inline const QString ClosingStock = QStringLiteral("1400");
inline const QString OpeningStock = QStringLiteral("1410");

// The account types in the proportions of a trading company's chart.
inline QString typeOf(int i)
{
    // Twenty-one entries are taken in turn by i modulo their count: i = 5 gives "20", and i = 21
    // starts again at "10"; "15" and "80" each come three times, "35" and "70" twice.
    static const char *types[] = {"10", "15", "15", "15", "18", "20", "30", "35", "35", "40", "45",
                                  "50", "55", "60", "65", "70", "70", "80", "80", "80", "90"};
    return QString::fromLatin1(types[i % std::size(types)]);
}

// Codes step by ten from 1000, so code(100) is "2000". periodCode pads to two digits: 6 gives "06"
// and 0 gives "00".
inline QString code(int i) { return QString::number(1000 + i * 10); }
inline QString periodCode(int p) { return QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')); }

inline int storedLines(Database &db)
{
    // A folder whose journal table does not exist yet answers 0, so a caller can tell a book still
    // to be made from one already made.
    if (!db.tableExists(db.table(u"Jnl.db")))
        return 0;
    SqlResult r = db.exec(QStringLiteral(R"(SELECT COUNT(*) FROM "Jnl")"));
    return r.next() ? r.value(0).toInt() : 0;
}

// Vouchers of four lines (two debits, two credits) spread over the year's working days; one in
// ten opens with a line on the bank account, the busy account of the book.
inline void generate(Database &db, const std::shared_ptr<const Catalogue> &catalogue, int lines)
{
    // Tables, the year of Periods periods and the data version are written before the transaction
    // opens. The chart, the journal and the balance rows are written inside it and committed
    // together at the end.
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

    // The seed is fixed, so every run with the same line count writes the same book.
    QRandomGenerator rng(20260315);
    // Holds the net debit movement for each account code, with slots indexed 0 to 12. operator[]
    // starts a new account at all zeros. Slot 0 never gets a journal line, because date.month() is
    // always 1 to 12.
    std::map<QString, std::array<qint64, Periods + 1>> movement;
    const QString insert = QStringLiteral(R"(INSERT INTO "Jnl" ("JnlNo", "ItemNo", "JnlDate", "AccountCode", "Period",)"
                                          R"( "Dr", "Cr", "Remark", "VoucherType", "Source") VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Gl', 'GLTr'))");
    // Only whole vouchers are made: lines of 1001 give 250 vouchers and 1000 stored lines.
    const int vouchers = lines / 4;
    for (int v = 0; v < vouchers; ++v) {
        // Vouchers are spread evenly by v × 365 / vouchers, which always stays under 365 days.
        // With 250 vouchers, voucher 125 lands 182 days after the start, in period 7.
        const QDate date = QDate(2026, 1, 1).addDays(qint64(v) * 365 / vouchers);
        const int period = date.month();
        // Amounts are whole hundreds from 100 to 49,999,900. The two debits match the two credits,
        // so each voucher balances.
        const qint64 first = rng.bounded(1, 500000) * 100;
        const qint64 second = rng.bounded(1, 500000) * 100;
        int accounts[4];
        for (int i = 0; i < 4; ++i) {
            int a;
            // Draws again until the account is neither the closing stock account nor one already
            // on this voucher, so the four lines hit four different accounts.
            do
                a = rng.bounded(Accounts);
            while (code(a) == ClosingStock || std::find(accounts, accounts + i, a) != accounts + i);
            accounts[i] = a;
        }
        // The busy account takes over the first line only when no later line already has it, which
        // keeps the four accounts distinct.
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
    // The closing stock account gets no journal lines, only these movements. Period 1 gets
    // 50,000,000 and each later period 1,000,000, so its period-12 year-to-date is 61,000,000.
    for (int p = 1; p <= Periods; ++p)
        movement[ClosingStock][p] = p == 1 ? 50000000 : 1000000;
    // Writes 13 rows for each of the 300 accounts, 3900 in all, including accounts with no lines,
    // which get zeros. YTDBal is the running sum of CurrentBal from period 00 onward.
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

// Runs work the given number of times and answers the fastest time and the middle of the sorted
// times, in milliseconds. With 5 runs the median is the third time, and with 4 runs it is also the
// third. runs must be at least 1, because the first sorted time is read.
inline Timing timed(int runs, const std::function<void()> &work)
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

struct Report {
    const char *name;
    double target; // ms
    // make captures db by reference, so the Database must outlive the list that reports returns.
    std::function<ReportModel()> make;
};

// The ledger reports of the benchmarks, on the book's busy account, an average one and one day.
inline std::vector<Report> reports(Database &db)
{
    // "2000" is code(100), which gets only random lines, against the busy account's extra ones.
    // The one day falls in period 06, like the period reports.
    return {
        {"trial balance (period 06)", 10, [&] { return trialBalance(db, {"06"}); }},
        {"profit and loss (period 06)", 10, [&] { return profitAndLoss(db, {"06"}); }},
        {"balance sheet (period 06)", 10, [&] { return balanceSheet(db, {"06"}); }},
        {"account detail (busy account, year)", 100, [&] { return accountDetail(db, {BusyAccount, BusyAccount, {}, {}, true}); }},
        {"account detail (average account, year)", 100, [&] { return accountDetail(db, {"2000", "2000", {}, {}, true}); }},
        {"daily transactions (one day)", 50, [&] { return dailyTransactions(db, {{2026, 6, 15}, {2026, 6, 15}}); }},
    };
}

} // namespace ledgerbook
