// Document numbers: the first counter values, reservation at the start of a document (the
// counter's width and carries kept, stored numbers skipped, fallbacks for empty counters), the
// check at save with its question, and hand-back on abandon across two workstations.
#include "books/documentnumbers.h"
#include "store/session.h"
#include "support/qtprinters.h"
#include "support/scriptedprompter.h"
#include "support/tempbooks.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <stdexcept>

using documentnumbers::Series;

namespace {

// SetUp gives each test books whose counter record is already created, for session user ANNA. The
// scripted prompter answers from its answers list and records every text it shows.
class DocumentNumbersTest : public ::testing::Test {
protected:
    TempBooks books;
    Session session;
    ScriptedPrompter prompter;

    void SetUp() override
    {
        session.currentUserId = QStringLiteral("ANNA");
        documentnumbers::createCounterRecord(books.db(), session);
    }

    QString counter(const char *field) { return documentnumbers::counter(books.db(), QString::fromLatin1(field)); }
    void setCounter(const char *field, const char *value)
    {
        documentnumbers::setCounter(books.db(), session, QString::fromLatin1(field), QString::fromLatin1(value));
    }
    // A gl row with only VoucherNo set makes that number count as already stored.
    void storeVoucher(const char *no) { books.db().exec("INSERT INTO gl (VoucherNo) VALUES (?)", {QString::fromLatin1(no)}); }
};

} // namespace

TEST_F(DocumentNumbersTest, NewCounterRecordHoldsTheFirstValues)
{
    // SetUp already created the record, so a second call returns false and the table still holds
    // one row.
    EXPECT_FALSE(documentnumbers::createCounterRecord(books.db(), session));
    EXPECT_EQ(books.count("systemno.DB"), 1);
    EXPECT_EQ(documentnumbers::firstValues().size(), 30);
    for (const documentnumbers::FirstValue &f : documentnumbers::firstValues())
        EXPECT_EQ(documentnumbers::counter(books.db(), f.counter), f.value) << f.counter.toStdString();
    EXPECT_EQ(counter("GLVoucherNo"), "GV00001");
    EXPECT_EQ(counter("PurchaseNo"), "V000001");
    EXPECT_EQ(counter("ProductionOrderNo"), "PRD0001");
}

TEST_F(DocumentNumbersTest, ReservationTakesTheCounterAndAdvancesIt)
{
    // A reservation returns the counter and stores its successor. Trailing digits are incremented
    // at the same width (GV00099 → GV00100), including after a separator (GV-0009 → GV-0010). A
    // carry out of all the digits prefixes "1" (A9999 → 1A0000), and so does a counter with no
    // digits (ABC → 1ABC). An empty counter uses the series fallback GV000001.
    const struct {
        const char *counter, *number, *next;
    } cases[] = {
        {"GV00099", "GV00099", "GV00100"}, {"A9999", "A9999", "1A0000"},      {"ABC", "ABC", "1ABC"},
        {"GV-0009", "GV-0009", "GV-0010"}, {"", "GV000001", "GV000002"},
    };
    for (const auto &c : cases) {
        setCounter("GLVoucherNo", c.counter);
        EXPECT_EQ(documentnumbers::reserveVoucherNumber(books.db(), session, Series::TransferVoucher), c.number)
            << c.counter;
        EXPECT_EQ(counter("GLVoucherNo"), c.next) << c.counter;
    }
}

TEST_F(DocumentNumbersTest, EmptyCountersFallBackPerSeries)
{
    const struct {
        Series series;
        const char *counter, *number, *next;
    } cases[] = {
        {Series::TransferVoucher, "GLVoucherNo", "GV000001", "GV000002"},
        {Series::IncomeVoucher, "IncomeVoucherNo", "IV000001", "IV000002"},
        {Series::ExpenseVoucher, "ExpenseVoucherNo", "EV000001", "EV000002"},
        {Series::CustomerInvoice, "InvoiceNo", "I000001", "I000002"},
        {Series::VendorInvoice, "PurchaseNo", "I000001", "I000002"},
    };
    for (const auto &c : cases) {
        setCounter(c.counter, "");
        const bool invoice = c.series == Series::CustomerInvoice || c.series == Series::VendorInvoice;
        const QString number = invoice ? documentnumbers::reserveInvoiceNumber(books.db(), session, c.series)
                                       : documentnumbers::reserveVoucherNumber(books.db(), session, c.series);
        EXPECT_EQ(number, c.number) << c.counter;
        EXPECT_EQ(counter(c.counter), c.next) << c.counter;
    }
}

TEST_F(DocumentNumbersTest, MissingCounterRecordIsCreatedByTheFirstReservation)
{
    // With the counter record gone, the reservation creates it again. The other counters come back
    // at their first values, such as GV00001.
    books.db().emptyTable(u"systemno.DB");
    EXPECT_EQ(documentnumbers::reserveVoucherNumber(books.db(), session, Series::IncomeVoucher), "IV000001");
    EXPECT_EQ(books.count("systemno.DB"), 1);
    EXPECT_EQ(counter("IncomeVoucherNo"), "IV000002");
    EXPECT_EQ(counter("GLVoucherNo"), "GV00001");
}

TEST_F(DocumentNumbersTest, StoredNumbersAreSkippedSilentlyAtTheStart)
{
    // GV00005 and GV00006 are stored, so starting from GV00005 the reservation steps past both to
    // GV00007 and stores GV00008. No question is shown.
    storeVoucher("GV00005");
    storeVoucher("GV00006");
    setCounter("GLVoucherNo", "GV00005");

    EXPECT_EQ(documentnumbers::reserveVoucherNumber(books.db(), session, Series::TransferVoucher), "GV00007");
    EXPECT_EQ(counter("GLVoucherNo"), "GV00008");
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(DocumentNumbersTest, InvoiceReservationDoesNotSkipStoredNumbers)
{
    // The invoice reservation hands out I000041 even though an Arunpay row holds it, and advances
    // the counter to I000042.
    books.db().exec("INSERT INTO Arunpay (InvoiceNo) VALUES ('I000041')");
    setCounter("InvoiceNo", "I000041");
    EXPECT_EQ(documentnumbers::reserveInvoiceNumber(books.db(), session, Series::CustomerInvoice), "I000041");
    EXPECT_EQ(counter("InvoiceNo"), "I000042");
}

TEST_F(DocumentNumbersTest, StartingAndAbandoningLeavesTheCounter)
{
    // On the fresh record the first number is GV00001, which leaves GV00002. handBack rewinds to
    // GV00001 and returns true because the counter is still that number's successor.
    const QString no = documentnumbers::reserveVoucherNumber(books.db(), session, Series::TransferVoucher);
    EXPECT_EQ(counter("GLVoucherNo"), "GV00002");
    EXPECT_TRUE(documentnumbers::handBack(books.db(), session, Series::TransferVoucher, no));
    EXPECT_EQ(counter("GLVoucherNo"), "GV00001");
}

TEST_F(DocumentNumbersTest, TwoWorkstationsAbandoningTheFirstKeepsTheSecondsSuccessor)
{
    // openAnother gives a second connection to the same books, standing in for another
    // workstation.
    const auto other = books.openAnother();
    const QString first = documentnumbers::reserveVoucherNumber(books.db(), session, Series::TransferVoucher);
    const QString second = documentnumbers::reserveVoucherNumber(*other, session, Series::TransferVoucher);
    EXPECT_EQ(first, "GV00001");
    EXPECT_EQ(second, "GV00002");

    // After the second reservation the counter is GV00003, not GV00001's successor. handBack
    // returns false and leaves the counter alone, so the number GV00002 handed out is not given
    // again.
    EXPECT_FALSE(documentnumbers::handBack(books.db(), session, Series::TransferVoucher, first));
    EXPECT_EQ(documentnumbers::counter(*other, "GLVoucherNo"), "GV00003");

    // The latest reservation may still go back.
    EXPECT_TRUE(documentnumbers::handBack(*other, session, Series::TransferVoucher, second));
    // The rewind made through the other connection is seen through the first one.
    EXPECT_EQ(counter("GLVoucherNo"), "GV00002");
}

TEST_F(DocumentNumbersTest, NumberStoredMeanwhileIsReplacedOnlyOnYes)
{
    const auto other = books.openAnother();
    QString no = documentnumbers::reserveVoucherNumber(books.db(), session, Series::TransferVoucher);
    // The other workstation saves GV00001 and GV00002 after the first reservation was made.
    other->exec("INSERT INTO gl (VoucherNo) VALUES ('GV00001'), ('GV00002')");
    const QString question = QStringLiteral("Number GV00001 was used by other, system will use GV00003 to replace "
                                            "GV00001, do you want to save record?");

    // The reserved number is now stored, so the prompter is asked whether to use the first free
    // number, GV00003. Answering no returns false and leaves the number as it was. Answering yes
    // returns true and replaces the number in place, and both attempts show the same question.
    prompter.answers = {false};
    EXPECT_FALSE(documentnumbers::confirmVoucherNumber(books.db(), prompter, Series::TransferVoucher, no));
    EXPECT_EQ(no, "GV00001");

    prompter.answers = {true};
    EXPECT_TRUE(documentnumbers::confirmVoucherNumber(books.db(), prompter, Series::TransferVoucher, no));
    EXPECT_EQ(no, "GV00003");
    EXPECT_EQ(prompter.shown, QStringList({question, question}));
    EXPECT_EQ(counter("GLVoucherNo"), "GV00002"); // not advanced again at save
}

TEST_F(DocumentNumbersTest, FreeNumberAtSaveAsksNothing)
{
    // IV00077 is stored nowhere, so the check passes without asking and leaves the number
    // unchanged.
    QString no = QStringLiteral("IV00077");
    EXPECT_TRUE(documentnumbers::confirmVoucherNumber(books.db(), prompter, Series::IncomeVoucher, no));
    EXPECT_EQ(no, "IV00077");
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(DocumentNumbersTest, TakenInvoiceNumberOffersTheFirstFreeOne)
{
    const QStringList taken{"INV-007", "INV-008"};
    // Whether a number is taken comes from the caller's predicate, here membership in a fixed
    // list.
    const auto isTaken = [&taken](const QString &n) { return taken.contains(n); };
    QString free = QStringLiteral("INV-006");
    EXPECT_TRUE(documentnumbers::confirmInvoiceNumber(prompter, Series::CustomerInvoice, free, isTaken));
    EXPECT_EQ(free, "INV-006");
    EXPECT_TRUE(prompter.shown.isEmpty());

    QString typed = QStringLiteral("INV-007");
    // The first answer declines, so the call returns false and the typed number stays. The second
    // answer accepts, and the offer skips the taken INV-008 to reach INV-009.
    prompter.answers = {false, true};
    EXPECT_FALSE(documentnumbers::confirmInvoiceNumber(prompter, Series::VendorInvoice, typed, isTaken));
    EXPECT_EQ(typed, "INV-007");
    EXPECT_TRUE(documentnumbers::confirmInvoiceNumber(prompter, Series::VendorInvoice, typed, isTaken));
    EXPECT_EQ(typed, "INV-009");
    // The scripted prompter's texts are the keys themselves.
    EXPECT_EQ(prompter.shown.last(), "InvoiceNoINV-007ReplaceWithINV-009Continue");
}

TEST_F(DocumentNumbersTest, CounterChangesAreStampedAndSeenElsewhere)
{
    // The counter is set through the first connection and read through the other. The field name
    // matches in any case, and the change is stamped with the session user and date.
    session.today = QDate(2026, 3, 9);
    const auto other = books.openAnother();
    setCounter("expensevoucherno", "EX-500");

    EXPECT_EQ(documentnumbers::counter(*other, "ExpenseVoucherNo"), "EX-500");
    EXPECT_EQ(books.stored("systemno.DB", "ModifiedBy", "ExpenseVoucherNo", "EX-500"), "ANNA");
    EXPECT_TRUE(books.stored("systemno.DB", "ModifiedDate", "ExpenseVoucherNo", "EX-500").toString().startsWith("2026-03-09"));
}

TEST_F(DocumentNumbersTest, OnlyCountersCanBeNamed)
{
    // Only counter fields may be named. A non-counter column, or text that is not a field name,
    // throws std::invalid_argument for both reads and writes.
    EXPECT_THROW(setCounter("ModifiedBy", "X"), std::invalid_argument);
    EXPECT_THROW((void)counter("GLVoucherNo = '' --"), std::invalid_argument);
}
