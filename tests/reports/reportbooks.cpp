// Report test books written with plain SQL, so the reports are tested apart from the posting rules.
#include "reportbooks.h"

#include "base/dates.h"

Money money(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

ReportBooks::ReportBooks(Database &db, int periods) : m_db(&db), m_periods(periods) {}

ReportBooks::ReportBooks(int periods)
    : m_temp(std::make_unique<TempBooks>()), m_db(&m_temp->db()), m_periods(periods)
{
    db().exec(QStringLiteral(R"(INSERT INTO "company" ("CoCode", "EName", "CurCode") VALUES ('1', 'Tamrik Trading Ltd', 'HKD'))"));
    for (int p = 1; p <= periods; ++p) {
        const QDate start(2026, p, 1);
        db().exec(QStringLiteral(R"(INSERT INTO "period" ("Period", "StartDate", "EndDate", "Active") VALUES (?, ?, ?, 1))"),
                  {periodOf(start), dateToIso(start), dateToIso(start.addMonths(1).addDays(-1))});
    }
}

void ReportBooks::account(const QString &code, const QString &name, const QString &type)
{
    db().exec(QStringLiteral(R"(INSERT INTO "acchart" ("AccountCode", "AccountName", "Type") VALUES (?, ?, ?))"),
              {code, name, type});
}

void ReportBooks::writeYear(const QString &account, const QMap<QString, Money> &byPeriod)
{
    Money ytd;
    for (int p = 0; p <= m_periods; ++p) {
        const QString period = QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'));
        const Money current = byPeriod.value(period);
        ytd += current;
        db().exec(QStringLiteral(R"(INSERT OR REPLACE INTO "ACBal" ("AccountCode", "Period", "CurrentBal", "YTDBal"))"
                                 R"( VALUES (?, ?, ?, ?))"),
                  {account, period, qlonglong(current.units()), qlonglong(ytd.units())});
    }
}

void ReportBooks::movements(const QString &account, std::initializer_list<std::pair<const char *, const char *>> byPeriod)
{
    QMap<QString, Money> m;
    for (const auto &[period, amount] : byPeriod)
        m[QString::fromLatin1(period)] += money(amount);
    writeYear(account, m);
}

void ReportBooks::balanceRow(const QString &account, const QString &period, const char *current, const char *ytd)
{
    db().exec(QStringLiteral(R"(INSERT OR REPLACE INTO "ACBal" ("AccountCode", "Period", "CurrentBal", "YTDBal"))"
                             R"( VALUES (?, ?, ?, ?))"),
              {account, period, qlonglong(money(current).units()), qlonglong(money(ytd).units())});
}

void ReportBooks::removeBalanceRow(const QString &account, const QString &period)
{
    db().exec(QStringLiteral(R"(DELETE FROM "ACBal" WHERE "AccountCode" = ? AND "Period" = ?)"), {account, period});
}

void ReportBooks::journalRow(const QString &jnlNo, double item, QDate date, const QString &account, const char *dr,
                             const char *cr, const QString &voucherType, const QString &remark)
{
    db().exec(QStringLiteral(R"(INSERT INTO "Jnl" ("JnlNo", "ItemNo", "JnlDate", "AccountCode", "Period", "Dr", "Cr",)"
                             R"( "Remark", "VoucherType", "Source") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'GLTr'))"),
              {jnlNo, item, dateToIso(date), account, periodOf(date), qlonglong(money(dr).units()),
               qlonglong(money(cr).units()), remark, voucherType});
}

void ReportBooks::voucher(const QString &jnlNo, QDate date, std::initializer_list<VoucherLine> lines,
                          const QString &voucherType)
{
    int item = 0;
    for (const VoucherLine &l : lines) {
        journalRow(jnlNo, ++item, date, l.account, l.dr, l.cr, voucherType, l.remark);
        m_booked[l.account][periodOf(date)] += money(l.dr) - money(l.cr);
    }
}

void ReportBooks::opening(const QString &account, const char *amount)
{
    m_booked[account][QStringLiteral("00")] += money(amount);
}

void ReportBooks::save()
{
    for (auto it = m_booked.begin(); it != m_booked.end(); ++it)
        writeYear(it.key(), it.value());
}

void ReportBooks::controls(const QString &closingStock, const QString &openingStock)
{
    db().exec(QStringLiteral(R"(INSERT INTO "AcDef" ("StockClosing1", "Costing1") VALUES (?, ?))"), {closingStock, openingStock});
}

void bookTradingQuarter(ReportBooks &books)
{
    books.account("1000", "Bank", "15");
    books.account("1200", "Debtors", "15");
    books.account("1400", "Closing stock", "15");
    books.account("1410", "Opening stock", "15");
    books.account("1500", "Shares held", "20");
    books.account("1600", "Vans", "10");
    books.account("1650", "Vans depreciation", "18");
    books.account("2000", "Creditors", "35");
    books.account("2500", "Bank loan", "30");
    books.account("3000", "Capital", "40");
    books.account("3100", "General reserve", "45");
    books.account("4000", "Sales", "50");
    books.account("4500", "Interest received", "55");
    books.account("5000", "Purchases", "60");
    books.account("5100", "Carriage inwards", "65");
    books.account("6000", "Advertising", "70");
    books.account("7000", "Rent", "80");
    books.account("7100", "Depreciation", "80");
    books.account("9000", "Bank charges", "90");
    books.controls("1400", "1410");

    books.opening("1000", "20000");
    books.opening("1410", "3000");
    books.opening("3000", "-20000");
    books.opening("3100", "-3000");
    books.voucher("GV001", {2026, 1, 5}, {{"1600", "12000", "0", "van"}, {"2500", "0", "10000", "loan"}, {"1000", "0", "2000"}});
    books.voucher("GV002", {2026, 1, 10}, {{"5000", "8000"}, {"2000", "0", "8000", "Harbour Paper"}});
    books.voucher("GV003", {2026, 1, 20}, {{"1200", "9500"}, {"4000", "0", "9500", "January sales"}});
    books.voucher("GV004", {2026, 1, 31}, {{"7000", "1500", "0", "January rent"}, {"5100", "120.25"}, {"1000", "0", "1620.25"}});
    books.voucher("GV005", {2026, 2, 3}, {{"1000", "6000"}, {"1200", "0", "6000", "received"}});
    books.voucher("GV006", {2026, 2, 14}, {{"6000", "800"}, {"9000", "35.50"}, {"1000", "0", "835.50"}});
    books.voucher("GV007", {2026, 2, 28}, {{"7100", "200"}, {"1650", "0", "200"}});
    books.voucher("GV008", {2026, 3, 2}, {{"1000", "75"}, {"4500", "0", "75", "interest"}});
    books.voucher("GV009", {2026, 3, 15}, {{"1500", "1000"}, {"1000", "0", "1000"}});
    books.voucher("GV010", {2026, 3, 31}, {{"7100", "200"}, {"1650", "0", "200"}});
    books.save();
    // The closing stock of each period, entered as a value: no journal row, no other side.
    books.balanceRow("1400", "01", "2500", "2500");
    books.balanceRow("1400", "02", "-300", "2200");
    books.balanceRow("1400", "03", "400", "2600");
}

void bookParties(ReportBooks &books)
{
    const QString customer = QStringLiteral(
        R"(INSERT INTO "client" ("ClientCode", "EName", "CName", "CurCode", "EAdd1", "EAdd2", "EAdd3", "Class", "Salesman",)"
        R"( "ShipTo", "Contact1", "DirectLine", "Tel1", "Fax1", "EMail", "URL", "Active") VALUES (?, ?, ?, 'HKD', ?, ?, ?, ?,)"
        R"( ?, ?, ?, ?, ?, ?, ?, ?, ?))");
    books.db().exec(customer, {"C001", "Kowloon Traders", QStringLiteral("九龍貿易有限公司"), "Flat 12A, Golden Building",
                               "88 Nathan Road", "Kowloon", "RETAIL", "S01", "HK", "Mr Chan", "2345 6781", "2345 6789",
                               "2345 6780", "chan@kowloon.hk", "www.kowloon.hk", 1});
    books.db().exec(customer, {"C002", "Shenzhen Parts Co", QStringLiteral("深圳零件公司"), "8 Shennan Road", "Futian, Shenzhen",
                               "", "", "", "", QStringLiteral("李小姐"), "", "", "", "", "", 1});
    books.db().exec(customer, {"C003", "Macau Supplies", "", "1 Avenida", "", "Macau", "", "", "", "Ms Lei", "", "", "",
                               "", "", 0});
    const QString vendor = QStringLiteral(
        R"(INSERT INTO "vendor" ("VendorCode", "EName", "EAdd1", "EAdd2", "EAdd3", "Contact1", "DirectLine", "Tel1", "Fax1",)"
        R"( "EMail", "URL", "Active") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1))");
    books.db().exec(vendor, {"V001", "Guangzhou Textiles", "18 Huanshi Road", "Yuexiu", "Guangzhou", QStringLiteral("王先生"),
                             "", "020-8888 1234", "", "", ""});
    books.db().exec(vendor, {"V002", "Taipei Electronics", "5 Zhongshan Road", "", "Taipei", "Mr Lin", "", "", "", "", ""});
}
