// The books and vouchers of the voucher batch benchmarks: a year of 12 periods with N accounts
// (half assets, half expenses) set up by a tamrik-cli batch, and four-line transfer vouchers
// (two debits, two credits on distinct accounts) as JSON Lines, the same on every run.
#pragma once

#include <QDate>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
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

} // namespace transfervouchers
