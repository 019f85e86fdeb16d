// The transaction auditor: balance rows and running balances rebuilt from the journal, journal
// rows matched to transfer voucher lines, opening invoices to open items, paid amounts and party
// balances from payment lines and open items, stock on hand from the stock journal; and books
// corrupted on purpose brought back to what posting left.
#include "ledger/auditor.h"
#include "support/postingbooks.h"
#include "support/qtprinters.h"
#include "support/transferentry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString cash = QString::fromLatin1(PostingBooks::Cash);
const QString bank = QString::fromLatin1(PostingBooks::Bank);
const QString sales = QString::fromLatin1(PostingBooks::Sales);
const QString rent = QString::fromLatin1(PostingBooks::Rent);

// Texts that keep the key and show what fills it: "AddGlItem GV00001; 1000".
class KeyTexts : public ScriptedPrompter {
public:
    QString text(const QString &key) const override { return key + QStringLiteral(" %1"); }
};

class Log : public auditor::Observer {
public:
    QStringList lines;
    void log(const QString &line) override { lines << line.trimmed().remove(QStringLiteral(" %1")); }
    void status(const QString &, int, int) override {}
};

class Auditor : public ::testing::Test {
protected:
    PostingBooks b;
    KeyTexts texts;
    Log log;

    auditor::Repairs audit(auditor::Checks checks = {})
    {
        return auditor::run(b.db(), b.session, texts, checks, log);
    }

    QString transfer(QDate date, const QString &debit, const QString &credit, qint64 amount)
    {
        return enterTransfer(*b.md, date, debit, credit, whole(amount));
    }

    void sql(const QString &statement, const QVariantList &params = {}) { b.db().exec(statement, params); }

    QString balanceRows(const QString &account)
    {
        QStringList out;
        SqlResult r = b.db().exec(QStringLiteral("SELECT Period, CurrentBal, YTDBal FROM ACBal WHERE AccountCode = ? "
                                                 "ORDER BY Period"),
                                  {account});
        while (r.next())
            out << QStringLiteral("%1=%2/%3").arg(r.value(0).toString(), Money::fromUnits(r.value(1).toLongLong()).toString(0),
                                                  Money::fromUnits(r.value(2).toLongLong()).toString(0));
        return out.join(u' ');
    }

    Money stored(const QString &sqlText, const QVariant &key)
    {
        SqlResult r = b.db().exec(sqlText, {key});
        return r.next() ? Money::fromUnits(r.value(0).toLongLong()) : Money();
    }

    // Every figure the auditor rebuilds: each account's balance rows and running balance.
    QString balances()
    {
        QStringList accounts;
        for (SqlResult r = b.db().exec(QStringLiteral("SELECT AccountCode FROM acchart ORDER BY AccountCode")); r.next();)
            accounts << r.value(0).toString();
        QString out;
        for (const QString &a : accounts)
            out += a + QStringLiteral(": ") + balanceRows(a) + QStringLiteral(" running ") + b.runningBalance(a).toString() + u'\n';
        return out;
    }
};

} // namespace

TEST_F(Auditor, BalanceRowsAndTheRunningBalanceComeFromTheJournalAndTheOpening)
{
    b.addAccount(QStringLiteral("1500"), QStringLiteral("15"), whole(50));
    transfer(QDate(2026, 1, 10), QStringLiteral("1500"), cash, 100);
    transfer(QDate(2026, 2, 10), cash, QStringLiteral("1500"), 30);
    sql(QStringLiteral("UPDATE ACBal SET CurrentBal = 777, YTDBal = -5 WHERE AccountCode = '1500'"));
    sql(QStringLiteral("UPDATE acchart SET CurrentBal = 0 WHERE AccountCode = '1500'"));
    sql(QStringLiteral("DELETE FROM ACBal WHERE AccountCode = '1500' AND Period = '07'"));

    const auditor::Repairs repairs = audit();

    EXPECT_EQ(balanceRows(QStringLiteral("1500")),
              QStringLiteral("00=50/50 01=100/150 02=-30/120 03=0/120 04=0/120 05=0/120 06=0/120 07=0/120 08=0/120 "
                             "09=0/120 10=0/120 11=0/120 12=0/120"));
    EXPECT_EQ(b.runningBalance(QStringLiteral("1500")), whole(120));
    EXPECT_EQ(repairs.balanceRowsAdded, 1);
    EXPECT_EQ(repairs.balanceRowsCorrected, 13); // the row added among them: its year to date is 120
    EXPECT_EQ(repairs.runningBalancesCorrected, 1);
    EXPECT_TRUE(b.consistent());
}

TEST_F(Auditor, TheClosingStockAccountKeepsItsBalances)
{
    b.addAccount(QStringLiteral("1700"), QStringLiteral("15"));
    sql(QStringLiteral("INSERT INTO AcDef (StockClosing1) VALUES ('1700')"));
    sql(QStringLiteral("UPDATE ACBal SET CurrentBal = 1500000, YTDBal = 1500000 WHERE AccountCode = '1700' AND Period = '03'"));
    const QString before = balanceRows(QStringLiteral("1700"));

    audit();

    EXPECT_EQ(balanceRows(QStringLiteral("1700")), before);
}

TEST_F(Auditor, JournalRowsFollowTheTransferVoucherLines)
{
    const QString kept = transfer(QDate(2026, 2, 3), rent, cash, 80);
    const QString damaged = transfer(QDate(2026, 3, 4), rent, bank, 40);
    sql(QStringLiteral("DELETE FROM glitem WHERE VoucherNo = ? AND ItemNo = 2"), {damaged});
    sql(QStringLiteral("DELETE FROM Jnl WHERE JnlNo = ? AND ItemNo = 1"), {damaged});
    // An income voucher's journal row stands for lines the auditor does not check.
    sql(QStringLiteral("INSERT INTO Jnl (JnlNo, ItemNo, JnlDate, AccountCode, Period, Dr, Cr, VoucherType, Source) "
                       "VALUES ('IV-GONE', 1, '2026-03-05', ?, '03', 0, 10000, 'IV', 'GLTr')"),
                {sales});

    const auditor::Repairs repairs = audit();

    EXPECT_TRUE(log.lines.contains(QStringLiteral("DelJnlGlItem %1; %2").arg(damaged, bank))) << log.lines.join(u'\n').toStdString();
    EXPECT_TRUE(log.lines.contains(QStringLiteral("AddGlItem %1; %2").arg(damaged, rent))) << log.lines.join(u'\n').toStdString();
    EXPECT_EQ(repairs.journalRowsRemoved, 1);
    EXPECT_EQ(repairs.journalRowsAdded, 1);
    EXPECT_EQ(b.journalRows(kept), 2);
    EXPECT_EQ(b.journalRows(QStringLiteral("IV-GONE")), 1);
    SqlResult r = b.db().exec(QStringLiteral("SELECT JnlDate, AccountCode, Dr, Period, VoucherType, Source FROM Jnl "
                                             "WHERE JnlNo = ? AND ItemNo = 1"),
                              {damaged});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toString(), QStringLiteral("2026-03-04"));
    EXPECT_EQ(r.value(1).toString(), rent);
    EXPECT_EQ(Money::fromUnits(r.value(2).toLongLong()), whole(40));
    EXPECT_EQ(r.value(3).toString(), QStringLiteral("03"));
    EXPECT_EQ(r.value(4).toString(), QStringLiteral("Gl"));
    EXPECT_EQ(r.value(5).toString(), QStringLiteral("GLTr"));
}

// Rows typed in outside the program may lack their item number: such a journal row matches a
// voucher line that lacks it too, and is removed when there is none.
TEST_F(Auditor, JournalRowsWithoutAnItemNumberAreMatchedLikeAnyOther)
{
    struct Case {
        bool lineKept;
        int removed;
        int rowsLeft;
    };
    for (const Case &c : {Case{true, 0, 2}, Case{false, 1, 1}}) {
        const QString no = transfer(QDate(2026, 2, 3), rent, cash, 80);
        sql(QStringLiteral("UPDATE Jnl SET ItemNo = NULL WHERE JnlNo = ? AND ItemNo = 2"), {no});
        sql(c.lineKept ? QStringLiteral("UPDATE glitem SET ItemNo = NULL WHERE VoucherNo = ? AND ItemNo = 2")
                       : QStringLiteral("DELETE FROM glitem WHERE VoucherNo = ? AND ItemNo = 2"),
            {no});
        log.lines.clear();

        const auditor::Repairs repairs = audit();

        EXPECT_EQ(repairs.journalRowsRemoved, c.removed) << c.lineKept;
        EXPECT_EQ(repairs.journalRowsAdded, 0) << c.lineKept;
        EXPECT_EQ(b.journalRows(no), c.rowsLeft) << c.lineKept;
        EXPECT_EQ(log.lines.contains(QStringLiteral("DelJnlGlItem %1; %2").arg(no, cash)), c.removed == 1)
            << log.lines.join(u'\n').toStdString();
    }
}

TEST_F(Auditor, WithoutTheJournalCheckOrphanedRowsStay)
{
    const QString no = transfer(QDate(2026, 2, 3), rent, cash, 80);
    sql(QStringLiteral("DELETE FROM glitem WHERE VoucherNo = ?"), {no});
    auditor::Checks checks;
    checks.journal = false;
    audit(checks);
    EXPECT_EQ(b.journalRows(no), 2);
}

TEST_F(Auditor, OpeningInvoicesAndTheirOpenItemsAreMatched)
{
    for (const char *table : {"aropen", "ApOpen"}) {
        const bool customer = QLatin1String(table) == QLatin1String("aropen");
        const QString party = customer ? QStringLiteral("ClientCode") : QStringLiteral("VendorCode");
        const QString items = customer ? QStringLiteral("Arunpay") : QStringLiteral("ApUnpay");
        sql(QStringLiteral("INSERT INTO %1 (InvoiceNo, InvoiceDate, DueDate, %2, ItemTotal, ForeignItemTotal, Paid, ForPaid, "
                           "CurCode, CurRate) VALUES (?, '2025-12-01', '2026-01-31', 'P1', 1000000, 1000000, 200000, "
                           "200000, 'HKD', 1)")
                .arg(QString::fromLatin1(table), party),
            {QStringLiteral("OB-") + party});
        sql(QStringLiteral("INSERT INTO %1 (InvoiceNo, %2, ItemTotal, Paid, Type) VALUES (?, 'P1', 50000, 0, 'Opening')")
                .arg(items, party),
            {QStringLiteral("GONE-") + party});
        sql(QStringLiteral("INSERT INTO %1 (InvoiceNo, %2, ItemTotal, Paid, Type) VALUES (?, 'P1', 70000, 0, 'In')")
                .arg(items, party),
            {QStringLiteral("IN-") + party});
    }

    const auditor::Repairs repairs = audit();

    EXPECT_EQ(repairs.openingItemsAdded, 2);
    EXPECT_EQ(repairs.openingItemsRemoved, 2);
    for (const QString &items : {QStringLiteral("Arunpay"), QStringLiteral("ApUnpay")}) {
        QStringList left;
        SqlResult r = b.db().exec(QStringLiteral("SELECT InvoiceNo, Type, ItemTotal, Paid, DueDate FROM %1 ORDER BY InvoiceNo").arg(items));
        while (r.next())
            left << QStringList{r.value(0).toString(), r.value(1).toString(),
                                Money::fromUnits(r.value(2).toLongLong()).toString(0),
                                Money::fromUnits(r.value(3).toLongLong()).toString(0), r.value(4).toString()}
                        .join(u' ');
        const QString party = items == QLatin1String("Arunpay") ? QStringLiteral("ClientCode") : QStringLiteral("VendorCode");
        EXPECT_EQ(left, (QStringList{QStringLiteral("IN-%1 In 7 0 ").arg(party),
                                     QStringLiteral("OB-%1 Opening 100 20 2026-01-31").arg(party)}));
    }
    EXPECT_TRUE(log.lines.contains(QStringLiteral("AddClientOpenInvoice OB-ClientCode"))) << log.lines.join(u'\n').toStdString();
    EXPECT_TRUE(log.lines.contains(QStringLiteral("AddVendorOpenInvoice OB-VendorCode"))) << log.lines.join(u'\n').toStdString();
    EXPECT_TRUE(log.lines.contains(QStringLiteral("DelArUnPaidInvoice GONE-VendorCode"))) << log.lines.join(u'\n').toStdString();
    EXPECT_EQ(log.lines.first(), QStringLiteral("ClientOpening"));
    EXPECT_EQ(log.lines.last(), QStringLiteral("Completed"));
}

TEST_F(Auditor, PaidAmountsComeFromPaymentLinesAndBalancesFromOpenItems)
{
    struct Case {
        const char *invoice;
        const char *type;
        qint64 total;          // ItemTotal = ForeignItemTotal × rate, in whole units
        double rate;
        qint64 openingPaid;    // the opening invoice's Paid (opening type)
        qint64 deposit;        // the sister product's invoice deposit, in its currency (other types)
        qint64 payments;       // home currency, in two payment lines
        const char *paid;      // expected
        const char *forPaid;
    } cases[] = {
        {"OP-1", "Opening", 100, 1, 10, 0, 20, "30.0000", "30.0000"},
        {"OVER", "In", 100, 1, 0, 0, 120, "100.0000", "100.0000"},  // payments beyond the total
        {"DEP", "In", 500, 2, 0, 10, 30, "50.0000", "25.0000"},      // deposit 10 at rate 2, then 30
        {"USD", "In", 780, 7.8, 0, 0, 100, "100.0000", "12.8200"},   // 100 / 7.8 to two decimals
        {"NONE", "In", 90, 1, 0, 0, 0, "0.0000", "0.0000"},
    };
    for (const auto &[items, payments, opening, document, party] :
         {std::tuple{"Arunpay", "ARPAID", "aropen", "INVOICE", "ClientCode"},
          std::tuple{"ApUnpay", "ApPaid", "ApOpen", "PURCHASE", "VendorCode"}}) {
        for (const Case &c : cases) {
            const QString no = QString::fromLatin1(items).left(2) + QString::fromLatin1(c.invoice);
            const qlonglong total = c.total * 10000;
            sql(QStringLiteral("INSERT INTO %1 (InvoiceNo, %2, ItemTotal, ForeignItemTotal, Paid, ForPaid, CurRate, Type) "
                               "VALUES (?, 'P1', ?, ?, 999, 999, ?, ?)")
                    .arg(QString::fromLatin1(items), QString::fromLatin1(party)),
                {no, total, qlonglong(total / c.rate), c.rate, QString::fromLatin1(c.type)});
            if (c.openingPaid)
                sql(QStringLiteral("INSERT INTO %1 (InvoiceNo, Paid, ForPaid) VALUES (?, ?, ?)").arg(QString::fromLatin1(opening)),
                    {no, c.openingPaid * 10000, c.openingPaid * 10000});
            if (c.deposit)
                sql(QStringLiteral("INSERT INTO %1 (InvoiceNo, Deposit, CurRate) VALUES (?, ?, ?)").arg(QString::fromLatin1(document)),
                    {no, c.deposit * 10000, c.rate});
            for (int item = 1; item <= 2 && c.payments; ++item)
                sql(QStringLiteral("INSERT INTO %1 (JnlNo, ItemNo, InvoiceNo, Pay, ForPay) VALUES ('PM1', ?, ?, ?, ?)")
                        .arg(QString::fromLatin1(payments)),
                    {item + 10 * qlonglong(&c - cases), no, c.payments * 5000, qlonglong(c.payments * 5000 / c.rate)});
        }
        sql(QStringLiteral("INSERT INTO %1 (%2, CurrentBal) VALUES ('P1', 1), ('P2', 99)")
                .arg(QLatin1String(party) == QLatin1String("ClientCode") ? QStringLiteral("client") : QStringLiteral("vendor"),
                     QString::fromLatin1(party)));
    }

    const auditor::Repairs repairs = audit();

    for (const char *items : {"Arunpay", "ApUnpay"})
        for (const Case &c : cases) {
            const QString no = QString::fromLatin1(items).left(2) + QString::fromLatin1(c.invoice);
            SCOPED_TRACE(no.toStdString());
            EXPECT_EQ(stored(QStringLiteral("SELECT Paid FROM %1 WHERE InvoiceNo = ?").arg(QString::fromLatin1(items)), no).toString(),
                      QString::fromLatin1(c.paid));
            EXPECT_EQ(stored(QStringLiteral("SELECT ForPaid FROM %1 WHERE InvoiceNo = ?").arg(QString::fromLatin1(items)), no).toString(),
                      QString::fromLatin1(c.forPaid));
        }
    EXPECT_EQ(repairs.paidAmountsCorrected, 10);
    // Unpaid: 70 + 0 + 450 + 680 + 90; a party without open items owes nothing.
    for (const char *parties : {"client", "vendor"}) {
        const QString field = QLatin1String(parties) == QLatin1String("client") ? QStringLiteral("ClientCode") : QStringLiteral("VendorCode");
        const QString balance = QStringLiteral("SELECT CurrentBal FROM %1 WHERE %2 = ?").arg(QString::fromLatin1(parties), field);
        EXPECT_EQ(stored(balance, QStringLiteral("P1")), whole(1290)) << parties;
        EXPECT_EQ(stored(balance, QStringLiteral("P2")), Money()) << parties;
    }
    EXPECT_EQ(repairs.partyBalancesCorrected, 4);
}

TEST_F(Auditor, StockOnHandIsTheOpeningPlusTheStockJournalWhoseDocumentsRemain)
{
    sql(QStringLiteral("INSERT INTO STOCK (StockCode, OpeningStock, StockOnHand) VALUES ('S1', 5, 0), ('S2', 1.5, 1.5)"));
    sql(QStringLiteral("INSERT INTO INVITEM (InvoiceNo, ItemNo) VALUES ('INV1', 1)"));
    sql(QStringLiteral("INSERT INTO STOCKADJ (JnlNo) VALUES ('ADJ1')"));
    struct Row {
        const char *bill;
        int item;
        const char *reason;
        double qty;
        bool kept;
    } rows[] = {
        {"INV1", 1, "Invoice", -2, true},
        {"INV1", 2, "Invoice", -1, false}, // its invoice line is gone
        {"PUR9", 1, "Purchase", 10, false},
        {"GR9", 1, "GoodsReceipt", 10, false},
        {"ADJ1", 1, "Adjustment", 0.25, true},
        {"X1", 1, "Transfer", 3, true},    // a reason of the sister products' own
        {"E1", 1, "", 100, false},
    };
    for (const Row &r : rows)
        sql(QStringLiteral("INSERT INTO STOCKJNL (BillNo, ItemNo, Reason, InventoryCode, Qty) VALUES (?, ?, ?, 'S1', ?)"),
            {QString::fromLatin1(r.bill), r.item, QString::fromLatin1(r.reason), r.qty});

    auditor::Checks unchecked;
    unchecked.stockJournal = false;
    audit(unchecked);
    const auto onHand = [&](const char *code) {
        SqlResult r = b.db().exec(QStringLiteral("SELECT StockOnHand FROM STOCK WHERE StockCode = ?"), {QString::fromLatin1(code)});
        return r.next() ? r.value(0).toDouble() : -1.0;
    };
    EXPECT_DOUBLE_EQ(onHand("S1"), 5 - 2 - 1 + 10 + 10 + 0.25 + 3 + 100);
    EXPECT_EQ(b.books.count(QStringLiteral("STOCKJNL")), 7);

    const auditor::Repairs repairs = audit();
    EXPECT_EQ(repairs.stockJournalRowsRemoved, 4);
    EXPECT_DOUBLE_EQ(onHand("S1"), 5 - 2 + 0.25 + 3);
    EXPECT_DOUBLE_EQ(onHand("S2"), 1.5);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("DelStockJnl PUR9; S1"))) << log.lines.join(u'\n').toStdString();
}

TEST_F(Auditor, CorruptedBooksComeBackToWhatPostingLeft)
{
    b.addAccount(QStringLiteral("1500"), QStringLiteral("15"), whole(250));
    transfer(QDate(2026, 1, 5), rent, cash, 1200);
    transfer(QDate(2026, 2, 6), QStringLiteral("1500"), sales, 900);
    const QString march = transfer(QDate(2026, 3, 7), bank, QStringLiteral("1500"), 300);
    transfer(QDate(2026, 12, 30), cash, sales, 75);
    ASSERT_TRUE(b.consistent());
    const QString posted = balances();

    sql(QStringLiteral("UPDATE ACBal SET CurrentBal = CurrentBal + 12345 WHERE Period IN ('01', '03')"));
    sql(QStringLiteral("UPDATE ACBal SET YTDBal = 0 WHERE AccountCode = ?"), {rent});
    sql(QStringLiteral("UPDATE acchart SET CurrentBal = 42"));
    sql(QStringLiteral("DELETE FROM ACBal WHERE AccountCode = ? AND Period = '12'"), {sales});
    sql(QStringLiteral("DELETE FROM Jnl WHERE JnlNo = ? AND ItemNo = 2"), {march});
    ASSERT_FALSE(b.consistent());

    const auditor::Repairs repairs = audit();

    EXPECT_TRUE(b.consistent());
    EXPECT_EQ(balances(), posted);
    EXPECT_EQ(repairs.journalRowsAdded, 1);

    // A second run finds nothing more to do.
    EXPECT_EQ(audit().total(), 0);
}

TEST(AuditorFiles, TheSisterProductsProgramFileChecksTheStockJournal)
{
    QTemporaryDir dir;
    EXPECT_FALSE(auditor::sisterProductPresent(dir.path()));
    for (const char *program : {"Nuvar2.exe", "Malvo.exe"}) {
        QTemporaryDir other;
        QFile f(QDir(other.path()).filePath(QString::fromLatin1(program)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(auditor::sisterProductPresent(other.path())) << program;
    }
}

TEST(AuditorFiles, TheLogIsSavedOneLineALineAndAFailedWriteSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Auditor.Txt"));
    auditor::saveLog({QStringLiteral("JnlGlItem"), QStringLiteral("     DelJnlGlItem GV1; 1000")}, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("JnlGlItem\n     DelJnlGlItem GV1; 1000\n"));
    EXPECT_ANY_THROW(auditor::saveLog({QStringLiteral("x")}, dir.filePath(QStringLiteral("missing/folder/Auditor.Txt"))));
}
