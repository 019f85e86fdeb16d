// Customers and vendors entered as their windows and tamrik-cli do: codes, names, opening
// invoices with their open items and balances, Save writing all of it at once, Cancel leaving
// nothing behind, and deleting only a party without balance. Every scenario runs for both twins
// and ends with the receivable and payable invariants.
#include "receivables/partyentry.h"

#include "store/dataset.h"
#include "support/partybooks.h"

#include <gtest/gtest.h>

namespace {

struct Twin {
    PartyKind kind;
    const char *name;
    const char *table;     // SQL names
    const char *openItems;
    const char *openings;
    const char *code;
    const char *payments;
};

const Twin twins[] = {{PartyKind::Customer, "customer", "client", "Arunpay", "aropen", "ClientCode", "ARPAID"},
                      {PartyKind::Vendor, "vendor", "vendor", "ApUnpay", "ApOpen", "VendorCode", "ApPaid"}};

QDate day(int d, int m = 3)
{
    return QDate(2026, m, d);
}

OpeningInvoice invoice(const char *no, const char *currency, double rate, const char *total, const char *paid = "0")
{
    OpeningInvoice row;
    row.invoiceNo = QString::fromLatin1(no);
    row.currency = QString::fromLatin1(currency);
    row.rate = rate;
    row.amount = amount(total);
    row.paid = amount(paid);
    row.date = day(1);
    row.due = day(31);
    return row;
}

class PartyEntryTest : public PartyBooks {
protected:
    QVariant stored(const Twin &t, const char *table, const char *field, const QString &key,
                    const char *keyField = nullptr)
    {
        return b.books.stored(QString::fromLatin1(table), QString::fromLatin1(field),
                              QString::fromLatin1(keyField ? keyField : t.code), key);
    }
    Money storedMoney(const Twin &t, const char *field, const QString &code)
    {
        return Money::fromUnits(stored(t, t.table, field, code).toLongLong());
    }
    Money itemMoney(const Twin &t, const char *field, const char *invoiceNo)
    {
        return Money::fromUnits(stored(t, t.openItems, field, QString::fromLatin1(invoiceNo), "InvoiceNo").toLongLong());
    }
    int count(const char *table)
    {
        SqlResult q = b.db().exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
        q.next();
        return q.value(0).toInt();
    }
    QString rows(const Twin &t)
    {
        QString out;
        for (const char *table : {t.table, t.openItems, t.openings}) {
            SqlResult q = b.db().exec(QStringLiteral("SELECT * FROM %1 ORDER BY _rid").arg(QLatin1String(table)));
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    out += q.value(i).toString() + u'|';
        }
        return out;
    }
    // A party saved with the given opening invoices.
    QString save(const Twin &t, PartyEntry &e, const QString &name, std::initializer_list<OpeningInvoice> openings = {})
    {
        EXPECT_EQ(e.add(), PartyOutcome::Done);
        e.party().setValue(u"EName", name);
        for (const OpeningInvoice &row : openings)
            EXPECT_EQ(e.addOpening(row), PartyOutcome::Done);
        const QString code = e.code();
        EXPECT_EQ(e.save(), PartyOutcome::Done) << t.name;
        return code;
    }
    // A payment of a local amount received (or made) through a voucher on another workstation.
    // A payment received through a voucher: its payment line, the open item's paid amounts and the
    // party's balance.
    void paymentAgainst(const Twin &t, const char *invoiceNo, const QString &code, Money local, Money foreign)
    {
        b.db().exec(QStringLiteral("UPDATE %1 SET Paid = Paid + ?, ForPaid = ForPaid + ? WHERE InvoiceNo = ?")
                        .arg(QLatin1String(t.openItems)),
                    {qlonglong(local.units()), qlonglong(foreign.units()), QString::fromLatin1(invoiceNo)});
        b.db().exec(QStringLiteral("INSERT INTO %1 (JnlNo, ItemNo, InvoiceNo, Pay, ForPay) VALUES "
                                   "('PAY', (SELECT COUNT(*) + 1 FROM %1), ?, ?, ?)")
                        .arg(QLatin1String(t.payments)),
                    {QString::fromLatin1(invoiceNo), qlonglong(local.units()), qlonglong(foreign.units())});
        b.db().exec(QStringLiteral("UPDATE %1 SET CurrentBal = CurrentBal - ? WHERE %2 = ?")
                        .arg(QLatin1String(t.table), QLatin1String(t.code)),
                    {qlonglong(local.units()), code});
    }
    QString lastArgument() const
    {
        return b.prompter.messages.isEmpty() || b.prompter.messages.last().args.isEmpty()
                   ? QString()
                   : b.prompter.messages.last().args.first();
    }
};

TEST_F(PartyEntryTest, AddProposesTheNextCodeWithTheDefaults)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        ASSERT_EQ(e.add(), PartyOutcome::Done);
        EXPECT_EQ(e.code(), "A0001");
        EXPECT_EQ(e.party().date(u"CreateDate"), day(15));
        EXPECT_TRUE(e.party().boolean(u"Active"));
        EXPECT_EQ(e.party().string(u"PayType"), "1");
        EXPECT_EQ(e.party().string(u"CurCode"), "HKD");
        EXPECT_TRUE(e.party().money(u"CurrentBal").isZero());
        e.party().setValue(u"EName", QStringLiteral("First"));
        ASSERT_EQ(e.save(), PartyOutcome::Done);
        ASSERT_EQ(e.add(), PartyOutcome::Done);
        EXPECT_EQ(e.code(), "A0002");
        e.cancel();
    }
}

TEST_F(PartyEntryTest, ATakenCodeIsNamedAndTheNextFreeOneTaken)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        save(t, e, QStringLiteral("One"));
        save(t, e, QStringLiteral("Two"));
        ASSERT_EQ(e.add(), PartyOutcome::Done);
        e.setCode(QStringLiteral("A0001"));
        EXPECT_EQ(b.prompter.shown.last(), "UsedBy");
        EXPECT_EQ(lastArgument(), "A0001");
        EXPECT_EQ(e.code(), "A0003");
        e.setCode(QStringLiteral("K-10"));
        EXPECT_EQ(e.code(), "K-10");
        e.cancel();
    }
}

TEST_F(PartyEntryTest, ANameAnotherPartyHasIsAskedAboutButNeverRefused)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        save(t, e, QStringLiteral("Kowloon Traders"));
        ASSERT_EQ(e.add(), PartyOutcome::Done);
        e.party().setValue(u"EName", QStringLiteral("Kowloon Traders"));
        b.prompter.answers = {false};
        EXPECT_FALSE(e.nameIsTaken());
        EXPECT_EQ(b.prompter.shown.last(), "OldName");
        EXPECT_EQ(lastArgument(), "A0001");
        EXPECT_TRUE(e.nameIsTaken()); // Yes: back to the name
        EXPECT_EQ(e.save(), PartyOutcome::Done);
    }
}

TEST_F(PartyEntryTest, ANewPartyCopiesItsDetailsButNotItsCodeOrBalances)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        save(t, e, QStringLiteral("Source"), {invoice("S-1", "HKD", 1, "50")});
        ASSERT_EQ(e.edit(QStringLiteral("A0001")), PartyOutcome::Done);
        e.party().setValue(u"Tel1", QStringLiteral("2345 6789"));
        if (t.kind == PartyKind::Customer)
            e.party().setValue(u"Salesman", QStringLiteral("S01"));
        ASSERT_EQ(e.save(), PartyOutcome::Done);

        ASSERT_EQ(e.add(), PartyOutcome::Done);
        ASSERT_EQ(e.copyFrom(QStringLiteral("A0001")), PartyOutcome::Done);
        EXPECT_EQ(e.code(), "A0002");
        EXPECT_EQ(e.party().string(u"EName"), "Source");
        EXPECT_EQ(e.party().string(u"Tel1"), "2345 6789");
        EXPECT_TRUE(e.party().money(u"OpeningBal").isZero());
        EXPECT_TRUE(e.party().money(u"CurrentBal").isZero());
        if (t.kind == PartyKind::Customer) {
            EXPECT_EQ(e.party().string(u"Salesman"), "S01");
        }
        EXPECT_EQ(e.copyFrom(QStringLiteral("NOBODY")), PartyOutcome::Refused);
        EXPECT_EQ(b.prompter.shown.last(), "NoRecord");
        e.cancel();
    }
}

// ItemTotal and Paid are the foreign amounts at the row's rate, to cents; OpeningBal and
// CurrentBal grow by what is still owed.
TEST_F(PartyEntryTest, OpeningInvoicesGiveLocalAmountsAndBalances)
{
    struct Case {
        const char *currency;
        double rate;
        const char *total, *paid;
        const char *itemTotal, *itemPaid, *balance;
    };
    const Case cases[] = {
        {"USD", 7.8, "100", "0", "780.00", "0", "780.00"},
        {"HKD", 1, "1234.567", "0", "1234.57", "0", "1234.57"},
        {"USD", 7.8, "100", "30", "780.00", "234.00", "546.00"},
        {"HKD", 1, "200", "0", "200.00", "0", "200.00"},
    };
    for (const Twin &t : twins)
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3 at %4").arg(QLatin1String(t.name), QLatin1String(c.total),
                                                               QLatin1String(c.currency)).arg(c.rate).toStdString());
            PartyEntry e(*b.md, t.kind);
            const QString invoiceNo = QStringLiteral("OB-%1").arg(count(t.openings) + 1);
            const QString code =
                save(t, e, QStringLiteral("Party"), {invoice(invoiceNo.toLatin1().constData(), c.currency, c.rate, c.total, c.paid)});
            const QByteArray no = invoiceNo.toLatin1();
            EXPECT_EQ(itemMoney(t, "ItemTotal", no.constData()), amount(c.itemTotal));
            EXPECT_EQ(itemMoney(t, "Paid", no.constData()), amount(c.itemPaid));
            EXPECT_EQ(stored(t, t.openItems, "Type", invoiceNo, "InvoiceNo").toString(), "Opening");
            EXPECT_EQ(storedMoney(t, "OpeningBal", code), amount(c.balance));
            EXPECT_EQ(storedMoney(t, "CurrentBal", code), amount(c.balance));
        }
}

TEST_F(PartyEntryTest, EmptyDatesBecomeTodayAndTheInvoiceDate)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        OpeningInvoice row = invoice("D-1", "HKD", 1, "10");
        row.date = QDate();
        row.due = QDate();
        const QString code = save(t, e, QStringLiteral("Dates"), {row});
        EXPECT_EQ(stored(t, t.openings, "InvoiceDate", QStringLiteral("D-1"), "InvoiceNo").toString(), "2026-03-15");
        EXPECT_EQ(stored(t, t.openItems, "DueDate", QStringLiteral("D-1"), "InvoiceNo").toString(), "2026-03-15");
        b.db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.openings)));
        b.db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.openItems)));
        b.db().exec(QStringLiteral("UPDATE %1 SET CurrentBal = 0, OpeningBal = 0").arg(QLatin1String(t.table)));
    }
}

// The current balance keeps what invoices and payments put there; only the opening part moves.
TEST_F(PartyEntryTest, ChangedOpeningInvoicesMoveTheCurrentBalanceByTheChange)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        const QString code = save(t, e, QStringLiteral("Party"), {invoice("OB-1", "HKD", 1, "500")});
        // An invoice of 700 posted since.
        b.db().exec(QStringLiteral("INSERT INTO %1 (InvoiceNo, %2, ItemTotal, Paid, ForeignItemTotal, ForPaid, Type) "
                                   "VALUES ('IN-1', ?, ?, 0, ?, 0, 'In')")
                        .arg(QLatin1String(t.openItems), QLatin1String(t.code)),
                    {code, qlonglong(whole(700).units()), qlonglong(whole(700).units())});
        b.db().exec(QStringLiteral("UPDATE %1 SET CurrentBal = CurrentBal + ?").arg(QLatin1String(t.table)),
                    {qlonglong(whole(700).units())});
        ASSERT_EQ(storedMoney(t, "CurrentBal", code), whole(1200));

        ASSERT_EQ(e.edit(code), PartyOutcome::Done);
        OpeningInvoice more;
        more.amount = whole(800);
        ASSERT_EQ(e.changeOpening(QStringLiteral("OB-1"), more), PartyOutcome::Done);
        ASSERT_EQ(e.save(), PartyOutcome::Done);
        EXPECT_EQ(storedMoney(t, "OpeningBal", code), whole(800));
        EXPECT_EQ(storedMoney(t, "CurrentBal", code), whole(1500));

        ASSERT_EQ(e.edit(code), PartyOutcome::Done);
        ASSERT_EQ(e.deleteOpening(QStringLiteral("OB-1")), PartyOutcome::Done);
        ASSERT_EQ(e.save(), PartyOutcome::Done);
        EXPECT_EQ(storedMoney(t, "CurrentBal", code), whole(700));
        EXPECT_TRUE(stored(t, t.openItems, "InvoiceNo", QStringLiteral("OB-1"), "InvoiceNo").isNull());
    }
}

// Payments received against an opening invoice's open item stay when the row is changed; the
// invoice then keeps its number and its row, or the payments would be left against nothing.
TEST_F(PartyEntryTest, AChangedOpeningInvoiceKeepsThePaymentsReceivedSince)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        const QString code = save(t, e, QStringLiteral("Party"), {invoice("OB-1", "USD", 7.8, "100")});
        paymentAgainst(t, "OB-1", code, whole(100), amount("12.8205"));

        ASSERT_EQ(e.edit(code), PartyOutcome::Done);
        OpeningInvoice paid;
        paid.paid = whole(10);
        ASSERT_EQ(e.changeOpening(QStringLiteral("OB-1"), paid), PartyOutcome::Done);
        OpeningInvoice renumbered;
        renumbered.invoiceNo = QStringLiteral("OB-9");
        EXPECT_EQ(e.changeOpening(QStringLiteral("OB-1"), renumbered), PartyOutcome::Refused);
        EXPECT_EQ(lastArgument(), "OB-1");
        EXPECT_EQ(e.deleteOpening(QStringLiteral("OB-1")), PartyOutcome::Refused);
        ASSERT_EQ(e.save(), PartyOutcome::Done);
        EXPECT_EQ(itemMoney(t, "Paid", "OB-1"), whole(178));
        EXPECT_EQ(itemMoney(t, "ForPaid", "OB-1"), amount("22.8205"));
        EXPECT_EQ(storedMoney(t, "CurrentBal", code), whole(602));
    }
}

TEST_F(PartyEntryTest, AnOpeningInvoiceNumberAmongTheOpenItemsIsRefused)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        save(t, e, QStringLiteral("First"), {invoice("OB-1", "HKD", 1, "100")});
        ASSERT_EQ(e.add(), PartyOutcome::Done);
        e.party().setValue(u"EName", QStringLiteral("Second"));
        EXPECT_EQ(e.addOpening(invoice("OB-1", "HKD", 1, "40")), PartyOutcome::Refused);
        EXPECT_EQ(b.prompter.shown.last(), "UsedBy");
        EXPECT_EQ(lastArgument(), "OB-1");
        ASSERT_EQ(e.addOpening(invoice("OB-2", "HKD", 1, "40")), PartyOutcome::Done);
        // Nor may another row of its own take over the number.
        OpeningInvoice renumbered;
        renumbered.invoiceNo = QStringLiteral("OB-1");
        EXPECT_EQ(e.changeOpening(QStringLiteral("OB-2"), renumbered), PartyOutcome::Refused);
        EXPECT_TRUE(e.party().money(u"CurrentBal") == whole(40));
        ASSERT_EQ(e.save(), PartyOutcome::Done);
        EXPECT_EQ(itemMoney(t, "ItemTotal", "OB-1"), whole(100));
    }
}

TEST_F(PartyEntryTest, ARowWithoutInvoiceNumberIsDropped)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        OpeningInvoice row = invoice("", "HKD", 1, "100");
        save(t, e, QStringLiteral("Party"), {row});
        EXPECT_EQ(count(t.openings), 0);
        EXPECT_EQ(count(t.openItems), 0);
    }
}

TEST_F(PartyEntryTest, CancelLeavesNoRowAndNoOpenItemBehind)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        const QString code = save(t, e, QStringLiteral("Party"), {invoice("OB-1", "HKD", 1, "500")});
        const QString before = rows(t);
        ASSERT_EQ(e.edit(code), PartyOutcome::Done);
        e.addOpening(invoice("OB-2", "USD", 7.8, "100"));
        OpeningInvoice more;
        more.amount = whole(900);
        e.changeOpening(QStringLiteral("OB-1"), more);
        EXPECT_EQ(e.party().money(u"CurrentBal"), whole(1680));
        e.cancel();
        EXPECT_EQ(rows(t), before);
        EXPECT_EQ(e.party().money(u"CurrentBal"), whole(500));

        ASSERT_EQ(e.add(), PartyOutcome::Done);
        e.addOpening(invoice("OB-3", "HKD", 1, "10"));
        e.cancel();
        EXPECT_EQ(rows(t), before);
    }
}

TEST_F(PartyEntryTest, AChangedCodeTakesItsOpeningInvoicesAlong)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        ASSERT_EQ(e.add(), PartyOutcome::Done);
        e.party().setValue(u"EName", QStringLiteral("Party"));
        e.addOpening(invoice("OB-1", "HKD", 1, "70"));
        e.setCode(QStringLiteral("K01"));
        ASSERT_EQ(e.save(), PartyOutcome::Done);
        EXPECT_EQ(stored(t, t.openings, t.code, QStringLiteral("OB-1"), "InvoiceNo").toString(), "K01");
        EXPECT_EQ(storedMoney(t, "CurrentBal", QStringLiteral("K01")), whole(70));
    }
}

TEST_F(PartyEntryTest, SaveNeedsACodeAndAName)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        ASSERT_EQ(e.add(), PartyOutcome::Done);
        EXPECT_EQ(e.save(), PartyOutcome::Refused);
        EXPECT_EQ(b.prompter.shown.last(), "InputName");
        e.party().setValue(u"EName", QStringLiteral("Named"));
        e.party().setValue(QString::fromLatin1(t.code), QString());
        EXPECT_EQ(e.save(), PartyOutcome::Refused);
        EXPECT_EQ(b.prompter.shown.last(), "InputCode");
        EXPECT_TRUE(e.isAdding());
        e.setCode(QStringLiteral("P01"));
        e.party().setValue(u"PayType", QStringLiteral("4")); // the closing date is one of three
        EXPECT_EQ(e.save(), PartyOutcome::Refused);
        EXPECT_EQ(b.prompter.shown.last(), "NotInList");
        e.cancel();
        EXPECT_EQ(count(t.table), 0);
    }
}

// Any balance, however small, keeps the party; opening invoices and open items are not touched.
TEST_F(PartyEntryTest, DeleteNeedsABalanceOfZero)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        const QString code = save(t, e, QStringLiteral("Party"));
        b.db().exec(QStringLiteral("UPDATE %1 SET CurrentBal = ?").arg(QLatin1String(t.table)),
                    {qlonglong(amount("0.001").units())});
        EXPECT_EQ(e.remove(code), PartyOutcome::Refused);
        EXPECT_EQ(b.prompter.shown.last(), "HaveBal");
        EXPECT_EQ(lastArgument(), code);
        b.db().exec(QStringLiteral("UPDATE %1 SET CurrentBal = 0").arg(QLatin1String(t.table)));
        b.prompter.answers = {false};
        EXPECT_EQ(e.remove(code), PartyOutcome::Declined);
        EXPECT_EQ(count(t.table), 1);
        EXPECT_EQ(e.remove(code), PartyOutcome::Done);
        EXPECT_EQ(count(t.table), 0);
        EXPECT_EQ(e.remove(code), PartyOutcome::Refused);
        EXPECT_EQ(b.prompter.shown.last(), "NoRecord");
    }
}

TEST_F(PartyEntryTest, EachCommandNeedsItsRight)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        const QString code = save(t, e, QStringLiteral("Party"));
        b.session.currentUserId = QStringLiteral("CLERK");
        EXPECT_EQ(e.add(), PartyOutcome::Refused);
        EXPECT_EQ(e.edit(code), PartyOutcome::Refused);
        EXPECT_EQ(e.remove(code), PartyOutcome::Refused);
        EXPECT_EQ(b.prompter.shown.filter(QStringLiteral("NoRight")).size(), 3);
        b.session.currentUserId = QStringLiteral("SUPERVISOR");
        b.prompter.shown.clear();
    }
}

// Another workstation takes the invoice number between the row and Save: nothing is written, the
// party stays in entry with everything pending, and Cancel then drops it.
TEST_F(PartyEntryTest, AnInvoiceNumberTakenBeforeSaveWritesNothing)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        ASSERT_EQ(e.add(), PartyOutcome::Done);
        e.party().setValue(u"EName", QStringLiteral("Party"));
        ASSERT_EQ(e.addOpening(invoice("OB-1", "HKD", 1, "100")), PartyOutcome::Done);
        b.books.openAnother()->exec(
            QStringLiteral("INSERT INTO %1 (InvoiceNo, %2) VALUES ('OB-1', 'ELSEWHERE')").arg(QLatin1String(t.openItems), QLatin1String(t.code)));
        EXPECT_EQ(e.save(), PartyOutcome::Refused);
        EXPECT_EQ(b.prompter.shown.last(), "UsedBy");
        EXPECT_EQ(lastArgument(), "OB-1");
        EXPECT_TRUE(e.isAdding());
        EXPECT_EQ(count(t.table), 0);
        EXPECT_EQ(count(t.openings), 0);
        e.cancel();
        EXPECT_FALSE(e.isEditing());
        EXPECT_EQ(count(t.table), 0);
        EXPECT_EQ(count(t.openItems), 1);
    }
}

// The grid's way: rows added and changed on the dataset itself, the rules holding there.
TEST_F(PartyEntryTest, ARowTypedIntoTheGridStartsLocalAndAChosenCurrencyKeepsItsLocalAmount)
{
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        ASSERT_EQ(e.add(), PartyOutcome::Done);
        e.party().setValue(u"EName", QStringLiteral("Grid"));
        Dataset &rows = e.openOpenings();
        rows.append();
        EXPECT_EQ(rows.string(u"CurCode"), "HKD");
        EXPECT_EQ(rows.number(u"CurRate"), 1.0);
        EXPECT_TRUE(rows.money(u"ForeignItemTotal").isZero());
        EXPECT_EQ(rows.string(QString::fromLatin1(t.code)), e.code());
        rows.setValue(u"InvoiceNo", QStringLiteral("G-1"));
        rows.setMoney(u"ForeignItemTotal", whole(780));
        rows.post();
        rows.edit();
        rows.setValue(u"CurCode", QStringLiteral("USD"));
        EXPECT_EQ(rows.number(u"CurRate"), 7.8);
        EXPECT_EQ(rows.money(u"ForeignItemTotal"), amount("100"));
        EXPECT_EQ(rows.money(u"Balance"), amount("100"));
        e.closeOpenings(); // posts the row being edited
        EXPECT_EQ(e.party().money(u"OpeningBal"), whole(780));
        ASSERT_EQ(e.save(), PartyOutcome::Done);
        EXPECT_EQ(itemMoney(t, "ForeignItemTotal", "G-1"), whole(100));
        EXPECT_EQ(stored(t, t.openItems, "CurCode", QStringLiteral("G-1"), "InvoiceNo").toString(), "USD");
    }
}

// The window's transaction grid: open items whose balance in their own currency lies within
// 0.005 of zero are settled; credits beyond it show.
TEST_F(PartyEntryTest, OutstandingItemsLeaveOutTheSettledOnes)
{
    struct Item {
        const char *invoice, *total, *paid;
        bool shown;
    };
    const Item items[] = {
        {"I-1", "100", "0", true},       {"I-2", "100", "99.996", false}, {"I-3", "100", "100.005", false},
        {"I-4", "100", "100.006", true}, {"I-5", "0", "20", true},        {"I-6", "50", "50", false},
    };
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        QStringList expected;
        Money owed;
        for (const Item &i : items) {
            b.db().exec(QStringLiteral("INSERT INTO %1 (InvoiceNo, %2, InvoiceDate, ItemTotal, Paid, ForeignItemTotal, "
                                       "ForPaid, CurCode) VALUES (?, 'P1', '2026-03-01', ?, ?, ?, ?, 'HKD')")
                            .arg(QLatin1String(t.openItems), QLatin1String(t.code)),
                        {QString::fromLatin1(i.invoice), qlonglong(amount(i.total).units()),
                         qlonglong(amount(i.paid).units()), qlonglong(amount(i.total).units()),
                         qlonglong(amount(i.paid).units())});
            b.db().exec(QStringLiteral("INSERT INTO %1 (JnlNo, ItemNo, InvoiceNo, Pay, ForPay) VALUES ('PAY', ?, ?, ?, ?)")
                            .arg(QLatin1String(t.payments)),
                        {int(&i - items) + 1, QString::fromLatin1(i.invoice), qlonglong(amount(i.paid).units()),
                         qlonglong(amount(i.paid).units())});
            owed += amount(i.total) - amount(i.paid);
            if (i.shown)
                expected << QString::fromLatin1(i.invoice);
        }
        b.db().exec(QStringLiteral("INSERT INTO %1 (%2, EName, CurrentBal) VALUES ('P1', 'Party', ?)")
                        .arg(QLatin1String(t.table), QLatin1String(t.code)),
                    {qlonglong(owed.units())});
        QStringList shown;
        for (const OutstandingItem &item : outstandingItems(b.db(), t.kind, QStringLiteral("P1")))
            shown << item.invoiceNo;
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(outstandingItems(b.db(), t.kind, QStringLiteral("P1")).last().balance, amount("-20"));
    }
}

} // namespace

TEST_F(PartyEntryTest, AnOpeningInvoiceOfImpossibleValuesIsRefused)
{
    struct Case {
        const char *what;
        OpeningInvoice row;
        const char *key;
    };
    OpeningInvoice unknown = invoice("OB-1", "XYZ", 1, "100");
    const Case cases[] = {
        {"a rate below zero", invoice("OB-1", "USD", -7.8, "100"), "InvalidCurRate"},
        {"a rate of zero", invoice("OB-1", "USD", 0, "100"), "InvalidCurRate"},
        {"an unknown currency", unknown, "NoCurrency"},
        {"paid beyond the amount", invoice("OB-1", "USD", 7.8, "100", "100.01"), "PaidBeyondTotal"},
        {"paid below zero", invoice("OB-1", "USD", 7.8, "100", "-1"), "NegativePaid"},
    };
    for (const Twin &t : twins) {
        SCOPED_TRACE(t.name);
        PartyEntry e(*b.md, t.kind);
        const QString code = save(t, e, QStringLiteral("Party"), {invoice("OB-2", "USD", 7.8, "100")});
        paymentAgainst(t, "OB-2", code, whole(390), whole(50));
        ASSERT_EQ(e.edit(code), PartyOutcome::Done);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(e.addOpening(c.row), PartyOutcome::Refused);
            EXPECT_EQ(b.prompter.shown.last(), c.key);
        }
        // Nor may an invoice be changed below what it has received since.
        OpeningInvoice below;
        below.amount = whole(40);
        EXPECT_EQ(e.changeOpening(QStringLiteral("OB-2"), below), PartyOutcome::Refused);
        EXPECT_EQ(b.prompter.shown.last(), "PaidBeyondTotal");
        ASSERT_EQ(e.save(), PartyOutcome::Done);
        EXPECT_EQ(count(t.openings), 1);
        EXPECT_EQ(itemMoney(t, "ItemTotal", "OB-2"), whole(780));
        EXPECT_EQ(itemMoney(t, "Paid", "OB-2"), whole(390));
        EXPECT_EQ(storedMoney(t, "CurrentBal", code), whole(390));
    }
}
