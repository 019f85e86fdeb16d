// Books for report tests, written straight into the tables the reports read (company, periods,
// chart, balance rows, journal, control accounts), as the posting rules would have left them:
// a year of twelve monthly periods from 1 January 2026, company "Tamrik Trading Ltd" in HKD.
#pragma once

#include "base/money.h"
#include "support/tempbooks.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <initializer_list>
#include <memory>

struct VoucherLine {
    VoucherLine(const char *account, const char *dr = "0", const char *cr = "0", const char *remark = "")
        : account(QString::fromUtf8(account)), dr(dr), cr(cr), remark(QString::fromUtf8(remark))
    {
    }
    QString account;
    const char *dr;
    const char *cr;
    QString remark;
};

class ReportBooks {
public:
    // New books in a temporary folder, with the company and the periods.
    explicit ReportBooks(int periods = 12);
    // Books of a folder that has its company record and periods already.
    explicit ReportBooks(Database &db, int periods = 12);

    [[nodiscard]] Database &db() { return *m_db; }

    void account(const QString &code, const QString &name, const QString &type);
    // The period movements of an account, by period code ("00" the opening); every period of the
    // year gets its balance row with the running year-to-date balance.
    void movements(const QString &account, std::initializer_list<std::pair<const char *, const char *>> byPeriod);
    // One balance row as given, for rows that do not follow from movements (stock values).
    void balanceRow(const QString &account, const QString &period, const char *current, const char *ytd);
    void removeBalanceRow(const QString &account, const QString &period);
    // A voucher: its journal rows (items 1, 2, ...) in the period of the date, and the movements
    // they make (written by save()).
    void voucher(const QString &jnlNo, QDate date, std::initializer_list<VoucherLine> lines,
                 const QString &voucherType = QStringLiteral("Gl"));
    // A journal row alone, dated and numbered as given, with no movement.
    void journalRow(const QString &jnlNo, double item, QDate date, const QString &account, const char *dr,
                    const char *cr, const QString &voucherType = QStringLiteral("Gl"), const QString &remark = {});
    // An opening balance (period "00") booked with the vouchers.
    void opening(const QString &account, const char *amount);
    // Writes the balance rows of the movements booked by opening() and voucher().
    void save();
    void controls(const QString &closingStock, const QString &openingStock);

    [[nodiscard]] static QString periodOf(QDate date) { return QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')); }

private:
    void writeYear(const QString &account, const QMap<QString, Money> &byPeriod);

    std::unique_ptr<TempBooks> m_temp;
    Database *m_db;
    int m_periods;
    QMap<QString, QMap<QString, Money>> m_booked;
};

Money money(const char *text);

// A trading company's first quarter: capital, stock bought and sold, expenses, a van and its
// depreciation, investments, the closing stock set at the end of each period and the opening
// stock carried from last year. Stock accounts: closing "1400", opening "1410".
void bookTradingQuarter(ReportBooks &books);

// Customers and vendors for the listings: "C001" Kowloon Traders with every detail, "C002" with
// a Chinese contact and no third address line, "C003" inactive; vendors "V001" and "V002".
void bookParties(ReportBooks &books);
