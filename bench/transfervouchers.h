// The books and vouchers of the voucher batch benchmarks: a year of 12 periods with N accounts
// (half assets, half expenses) set up by a tamrik-cli batch, and four-line transfer vouchers
// (two debits, two credits on distinct accounts) as JSON Lines, the same on every run.
#pragma once

#include <QDate>
#include <QRandomGenerator>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace transfervouchers {

inline QString accountCode(int i) { return QString::number(1000 + i); }

struct Voucher {
    int month;
    int accounts[4];   // two debits, then two credits
    qint64 amounts[2]; // whole units of the two debits; the credits mirror them
};

inline std::vector<Voucher> generate(int count, int accounts, quint32 seed = 20260315)
{
    QRandomGenerator rng(seed);
    std::vector<Voucher> out(count);
    for (Voucher &v : out) {
        v.month = rng.bounded(1, 13);
        for (int i = 0; i < 4; ++i) {
            int a;
            do
                a = rng.bounded(accounts);
            while (std::find(v.accounts, v.accounts + i, a) != v.accounts + i);
            v.accounts[i] = a;
        }
        v.amounts[0] = rng.bounded(1, 5000);
        v.amounts[1] = rng.bounded(1, 5000);
    }
    return out;
}

// The batch that sets the books up: the year, then the accounts.
inline QStringList setupLines(int accounts)
{
    QStringList setup{QStringLiteral(R"({"op":"init","start_date":"2026-01-01","periods":12})")};
    for (int a = 0; a < accounts; ++a)
        setup << QStringLiteral(R"({"op":"account.add","code":"%1","name":"Account %1","type":"%2"})")
                     .arg(accountCode(a), a < accounts / 2 ? QStringLiteral("15") : QStringLiteral("80"));
    return setup;
}

inline QStringList voucherLines(const std::vector<Voucher> &vouchers)
{
    QStringList lines;
    for (const Voucher &v : vouchers) {
        QStringList items;
        for (int l = 0; l < 4; ++l)
            items << QStringLiteral(R"({"account":"%1","%2":"%3.00","remark":"bench"})")
                         .arg(accountCode(v.accounts[l]), l < 2 ? QStringLiteral("dr") : QStringLiteral("cr"))
                         .arg(v.amounts[l % 2]);
        lines << QStringLiteral(R"({"op":"voucher.add","kind":"transfer","date":"%1","memo":"bench","lines":[%2]})")
                     .arg(QDate(2026, v.month, 10).toString(Qt::ISODate), items.join(u','));
    }
    return lines;
}

// One voucher's rows as the posting rules write them: header, lines, journal rows, period and
// year-to-date balances, the chart's running balances; `codes` names the accounts by number.
// `run(sql, params)` runs one statement; the caller holds the transaction.
template <class Run>
void writeRows(Run &&run, const Voucher &v, const QString &no, const QString &now, const QStringList &codes)
{
    const QString period = QStringLiteral("%1").arg(v.month, 2, 10, QLatin1Char('0'));
    const QString date = QDate(2026, v.month, 10).toString(Qt::ISODate);
    const qint64 total = (v.amounts[0] + v.amounts[1]) * 10000;
    run("INSERT INTO gl (VoucherNo, VoucherDate, Period, TotalDr, TotalCr, Memo, ModifiedBy, ModifiedDate) "
        "VALUES (?, ?, ?, ?, ?, 'bench', 'BENCH', ?)",
        {no, date, period, total, total, now});
    for (int l = 0; l < 4; ++l) {
        const qint64 units = v.amounts[l % 2] * 10000;
        const qint64 dr = l < 2 ? units : 0, cr = l < 2 ? 0 : units;
        const QString account = codes[v.accounts[l]];
        run("INSERT INTO glitem (VoucherNo, ItemNo, AccountCode, Period, Dr, Cr, Remark, ModifiedBy, "
            "ModifiedDate) VALUES (?, ?, ?, ?, ?, ?, 'bench', 'BENCH', ?)",
            {no, l + 1, account, period, dr, cr, now});
        run("INSERT INTO Jnl (JnlNo, ItemNo, JnlDate, AccountCode, Period, Dr, Cr, Remark, VoucherType, "
            "Source, ModifiedBy, ModifiedDate) VALUES (?, ?, ?, ?, ?, ?, ?, 'bench', 'Gl', 'GLTr', 'BENCH', ?)",
            {no, l + 1, date, account, period, dr, cr, now});
        run("UPDATE ACBal SET CurrentBal = CurrentBal + ? WHERE AccountCode = ? AND Period = ?", {dr - cr, account, period});
        run("UPDATE ACBal SET YTDBal = YTDBal + ? WHERE AccountCode = ? AND Period >= ?", {dr - cr, account, period});
        run("UPDATE acchart SET CurrentBal = CurrentBal + ?, ModifiedBy = 'BENCH', ModifiedDate = ? "
            "WHERE AccountCode = ?",
            {dr - cr, now, account});
    }
}

// A year's history before a run: `postings` journal rows of four-line vouchers numbered apart
// from the run's ("HV..."), so that the run's look-ups and inserts meet indexes of that size.
template <class Run>
void writeHistory(Run &&run, int postings, const QStringList &codes, const QString &now)
{
    int n = 0;
    for (const Voucher &v : generate(postings / 4, int(codes.size()), 20251231))
        writeRows(run, v, QStringLiteral("HV%1").arg(++n, 7, 10, QLatin1Char('0')), now, codes);
}

} // namespace transfervouchers
