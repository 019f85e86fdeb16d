// Datasets: key order, ranges, filters, master-detail, navigation and search, states and
// events, silent abort, calculated and lookup fields.
#include "store/dataset.h"
#include "support/ledgerfixture.h"
#include "support/qtprinters.h"
#include "support/tempbooks.h"

#include <gtest/gtest.h>

namespace {

// Exercises Dataset over the mini ledger: navigation in key order both ways, inclusive ranges,
// text filters, exact, nearest and any-field searches, and a detail that follows its master. It
// also covers the event order for insert, edit, post, cancel and delete, beforeX handlers that
// abort and leave data untouched, and lookup and calculated fields. Finally it checks the
// validation and exact storage of money and blank text. Each test gets fresh temporary books. The
// addAccount helper opens its own Dataset per record, and codes walks a view from one end until
// navigation reports false.
class DatasetTest : public ::testing::Test {
protected:
    TempBooks books{QString::fromLatin1(miniLedgerDefinitions)};

    void addAccount(const QString &code, const QString &type, const QString &name = {})
    {
        Dataset a(books.db(), u"acct.db");
        a.open();
        a.insert();
        a.setValue(u"Code", code);
        a.setValue(u"Type", type);
        a.setValue(u"Name", name.isEmpty() ? QStringLiteral("Account ") + code : name);
        a.post();
    }

    static QStringList codes(Dataset &d, bool backwards = false)
    {
        QStringList out;
        for (bool ok = backwards ? d.last() : d.first(); ok; ok = backwards ? d.prior() : d.next())
            out << d.string(u"Code");
        return out;
    }
};

} // namespace

TEST_F(DatasetTest, NavigatesInKeyOrderBothWaysWithRangesAndFilters)
{
    // Inserted out of order so that the listings below prove key order rather than insertion
    // order.
    for (const auto &[code, type] : {std::pair{"3000", "50"}, {"1000", "15"}, {"2000", "30"}, {"1500", "15"},
                                     {"1020", "15"}})
        addAccount(code, type);
    // The table name is matched regardless of case, and elsewhere without its extension.
    Dataset d(books.db(), u"ACCT.DB");
    d.open();
    EXPECT_EQ(codes(d), (QStringList{"1000", "1020", "1500", "2000", "3000"}));
    EXPECT_EQ(codes(d, true), (QStringList{"3000", "2000", "1500", "1020", "1000"}));
    // The backward walk ends by failing prior(), which leaves the view at its beginning.
    EXPECT_TRUE(d.bof());
    EXPECT_EQ(d.recordCount(), 5);

    // Both bounds are inclusive: 1020 to 2000 keeps 1020, 1500 and 2000.
    d.setRange({"1020"}, {"2000"});
    EXPECT_EQ(codes(d), (QStringList{"1020", "1500", "2000"}));
    EXPECT_EQ(d.recordCount(), 3);
    d.cancelRange();

    d.setIndexFields({"Type", "Code"});
    // A one-value range on a two-field index bounds only the first field, giving the three type-15
    // accounts.
    d.setRange({"15"}, {"15"});
    EXPECT_EQ(codes(d, true), (QStringList{"1500", "1020", "1000"}));
    d.cancelRange();
    // The index is still Type then Code; types 15, 15, 15, 30 and 50 happen to give the same order
    // as the codes alone.
    EXPECT_EQ(codes(d), (QStringList{"1000", "1020", "1500", "2000", "3000"}));

    // Double and single quotes both delimit text in a filter.
    d.setFilter("Type = \"15\" and Code <> '1020'");
    EXPECT_EQ(codes(d), (QStringList{"1000", "1500"}));
    // Bank is never set by addAccount and defaults to false, so all five accounts match.
    d.setFilter("Bank=FALSE");
    EXPECT_EQ(d.recordCount(), 5);
    // An unknown operator is rejected when the filter is set, not when rows are read.
    EXPECT_THROW(d.setFilter("Type ~ 3"), std::invalid_argument);
}

TEST_F(DatasetTest, SearchesByKeyNearestAndAnyField)
{
    for (const char *code : {"1000", "1020", "1500", "2000"})
        addAccount(code, "15");
    Dataset d(books.db(), u"acct");
    d.open();
    EXPECT_TRUE(d.findKey({"1500"}));
    EXPECT_EQ(d.string(u"Code"), "1500");
    EXPECT_TRUE(d.next());
    EXPECT_EQ(d.string(u"Code"), "2000");
    // findKey wants an exact match; on a miss the cursor stays on 2000.
    EXPECT_FALSE(d.findKey({"1499"}));
    EXPECT_EQ(d.string(u"Code"), "2000"); // a failed search does not move
    // findNearest moves to the first key at or above the one sought.
    EXPECT_TRUE(d.findNearest({"1499"}));
    EXPECT_EQ(d.string(u"Code"), "1500");
    // Codes compare as text, so "9" lies above every code, and the cursor ends at eof.
    EXPECT_FALSE(d.findNearest({"9"}));
    EXPECT_TRUE(d.eof());
    EXPECT_TRUE(d.locate({"Name"}, {"Account 1020"}));
    EXPECT_EQ(d.string(u"Code"), "1020");
    // lookup returns another record's field without moving the cursor, as the next check shows.
    EXPECT_EQ(d.lookup({"Code"}, {"2000"}, "Name").toString(), "Account 2000");
    EXPECT_EQ(d.string(u"Code"), "1020");
}

TEST_F(DatasetTest, EmptyValuesSortFirstAndNavigationPassesThem)
{
    Dataset l(books.db(), u"line.db");
    l.open();
    for (int item : {1, 2, 3}) {
        l.insert();
        l.setValue(u"No", "V1");
        l.setValue(u"Item", item);
        // Item 2 keeps Code empty to test where an empty key sorts.
        if (item != 2)
            l.setValue(u"Code", QString::number(item * 10));
        l.post();
    }
    l.setIndexFields({"Code"});
    QStringList seen;
    for (bool ok = l.first(); ok; ok = l.next())
        seen << QString::number(l.integer(u"Item"));
    // Item 2 (empty) comes before item 1 (code 10) and item 3 (code 30).
    EXPECT_EQ(seen, (QStringList{"2", "1", "3"}));
    seen.clear();
    for (bool ok = l.last(); ok; ok = l.prior())
        seen << QString::number(l.integer(u"Item"));
    EXPECT_EQ(seen, (QStringList{"3", "1", "2"}));
    // Searches for an empty and a given value, again and again, each find their own row.
    for (int round = 0; round < 2; ++round) {
        // Repeated in two rounds, so that each search is shown not to depend on where the previous
        // one left the cursor.
        ASSERT_TRUE(l.findKey({QVariant()}));
        EXPECT_EQ(l.integer(u"Item"), 2);
        ASSERT_TRUE(l.findKey({QStringLiteral("30")}));
        EXPECT_EQ(l.integer(u"Item"), 3);
    }
}

TEST_F(DatasetTest, DetailFollowsItsMasterAndNewDetailsTakeTheLink)
{
    Dataset head(books.db(), u"head.db"), lines(books.db(), u"line.db");
    // Set before either is opened; the detail shows only lines whose No equals the master's No.
    lines.setMaster(&head, {"No"}, {"No"});
    head.open();
    lines.open();
    for (const char *no : {"V1", "V2"}) {
        head.insert();
        head.setValue(u"No", no);
        head.post();
        // V1 gets two lines and V2 three, so the record counts below tell the masters apart.
        for (int i = 1; i <= (no[1] == '1' ? 2 : 3); ++i) {
            lines.insert();
            // A new detail record already carries the master's current No.
            EXPECT_EQ(lines.string(u"No"), no);
            lines.setValue(u"Item", i);
            lines.post();
        }
    }
    ASSERT_TRUE(head.findKey({"V1"}));
    EXPECT_EQ(lines.recordCount(), 2);
    head.next();
    EXPECT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(lines.string(u"No"), "V2");
    // While the master's controls are disabled the detail does not follow; enabling catches up.
    head.disableControls();
    // The master moves to V1, but the detail stays on V2 until controls are enabled again.
    head.first();
    EXPECT_EQ(lines.string(u"No"), "V2");
    head.enableControls();
    EXPECT_EQ(lines.string(u"No"), "V1");
}

TEST_F(DatasetTest, EventsFireInTheDocumentedOrder)
{
    addAccount("1000", "15");
    Dataset d(books.db(), u"acct.db");
    QStringList log;
    // The inner callback captures the name pointer; this is fine here, because every argument
    // passed in is a string literal.
    auto logger = [&log](const char *name) { return [&log, name](Dataset &) { log << QString::fromLatin1(name); }; };
    d.beforeInsert = logger("BeforeInsert");
    d.onNewRecord = logger("NewRecord");
    d.afterInsert = logger("AfterInsert");
    d.beforeEdit = logger("BeforeEdit");
    d.afterEdit = logger("AfterEdit");
    d.beforePost = logger("BeforePost");
    d.afterPost = logger("AfterPost");
    d.beforeCancel = logger("BeforeCancel");
    d.afterCancel = logger("AfterCancel");
    d.beforeDelete = logger("BeforeDelete");
    d.afterDelete = logger("AfterDelete");
    d.setFieldChange("Name", logger("NameChange"));
    d.open();
    EXPECT_TRUE(log.isEmpty()); // opening fires no insert or edit events

    d.insert();
    EXPECT_EQ(d.state(), DatasetState::Insert);
    EXPECT_FALSE(d.boolean(u"Bank")); // default of the definitions
    d.setValue(u"Code", "2000");
    d.setValue(u"Name", "Loan");
    d.post();
    // Edit then cancel: the log gets NameChange but no post, and Name returns to Loan.
    d.edit();
    d.setValue(u"Name", "Bank loan");
    d.cancel();
    EXPECT_EQ(d.string(u"Name"), "Loan");
    // Inserting while an edit is pending posts the edit first.
    d.edit();
    d.setValue(u"Name", "Long loan");
    // The log shows BeforePost and AfterPost before BeforeInsert, and the record found afterwards
    // holds Long loan.
    d.insert();
    d.cancel();
    d.findKey({"2000"});
    EXPECT_EQ(d.string(u"Name"), "Long loan");
    // Deletes 2000, leaving only the account added at the start.
    d.remove();
    EXPECT_EQ(log, (QStringList{"BeforeInsert", "NewRecord", "AfterInsert", "NameChange", "BeforePost", "AfterPost",
                                "BeforeEdit", "AfterEdit", "NameChange", "BeforeCancel", "AfterCancel", "BeforeEdit",
                                "AfterEdit", "NameChange", "BeforePost", "AfterPost", "BeforeInsert", "NewRecord",
                                "AfterInsert", "BeforeCancel", "AfterCancel", "BeforeDelete", "AfterDelete"}));
    EXPECT_EQ(books.count("acct"), 1);
    EXPECT_THROW(d.setValue(u"Name", "x"), std::logic_error); // browse state
}

TEST_F(DatasetTest, AbortInABeforeEventLeavesTheRecordAsItWas)
{
    addAccount("1000", "15", "Cash");
    Dataset d(books.db(), u"acct.db");
    d.open();
    bool refuse = true;
    // abortOperation throws AbortOperation, which reaches the caller; the record and the state
    // stay as they were.
    d.beforeEdit = [&](Dataset &) { if (refuse) abortOperation(); };
    d.beforeDelete = [&](Dataset &) { abortOperation(); };
    d.beforeInsert = [&](Dataset &) { if (refuse) abortOperation(); };
    // Refuses to post only while Name is empty, so the test can correct the record and post again.
    d.beforePost = [&](Dataset &ds) { if (ds.string(u"Name").isEmpty()) abortOperation(); };

    EXPECT_THROW(d.edit(), AbortOperation);
    EXPECT_EQ(d.state(), DatasetState::Browse);
    EXPECT_THROW(d.insert(), AbortOperation);
    // The refused insert leaves the cursor on the existing record.
    EXPECT_EQ(d.string(u"Code"), "1000");
    EXPECT_THROW(d.remove(), AbortOperation);
    EXPECT_EQ(books.count("acct"), 1);

    refuse = false;
    d.edit();
    // An emptied Name makes beforePost abort, and the stored row keeps Cash.
    d.clear(u"Name");
    EXPECT_THROW(d.post(), AbortOperation);
    EXPECT_EQ(d.state(), DatasetState::Edit); // the user may correct it
    EXPECT_EQ(books.stored("acct", "Name", "Code", "1000").toString(), "Cash");
    d.setValue(u"Name", "Petty cash");
    d.post();
    EXPECT_EQ(books.stored("acct", "Name", "Code", "1000").toString(), "Petty cash");
}

TEST_F(DatasetTest, CalculatedAndLookupFields)
{
    addAccount("1000", "15", "Cash");
    Dataset acct(books.db(), u"acct.db"), lines(books.db(), u"line.db");
    acct.open();
    // AccountName takes Name from the open acct dataset where acct.Code equals the line's Code.
    lines.addLookupField("AccountName", &acct, {"Code"}, {"Code"}, "Name");
    lines.addCalculatedField("Double");
    lines.onCalcFields = [](Dataset &ds) { ds.setMoney(u"Double", ds.money(u"Amount").times(2)); };
    lines.open();
    lines.insert();
    lines.setValue(u"No", "V1");
    lines.setValue(u"Item", 1);
    lines.setValue(u"Code", "1000");
    lines.setMoney(u"Amount", Money::fromWhole(21));
    EXPECT_EQ(lines.string(u"AccountName"), "Cash");
    // Both derived fields are current while inserting, before any post: 21 doubled is 42.
    EXPECT_EQ(lines.money(u"Double"), Money::fromWhole(42));
    lines.setValue(u"Code", "9999");
    // A code with no matching account makes the lookup field empty.
    EXPECT_TRUE(lines.isNull(u"AccountName"));
    lines.post();
    EXPECT_EQ(lines.money(u"Double"), Money::fromWhole(42));
}

TEST_F(DatasetTest, FieldValuesAreCheckedAndStoredExactly)
{
    Dataset d(books.db(), u"acct.db");
    d.open();
    d.insert();
    // A bare integer is refused for a money field; only a value that reads as money is accepted.
    EXPECT_THROW(d.setValue(u"Balance", 12), std::invalid_argument); // money must say it is money
    EXPECT_THROW(d.setValue(u"Balance", "12a"), std::invalid_argument);
    EXPECT_THROW(d.setValue(u"Nope", 1), std::invalid_argument);
    // The thousands separator is accepted; the stored integer 12345678 shows four decimal places
    // kept exactly.
    d.setValue(u"Balance", "1,234.5678");
    // The failed post leaves the record being inserted, so Code can still be set and posted.
    EXPECT_THROW(d.post(), DbError); // Code is required
    d.setValue(u"Code", "1000");
    d.setValue(u"Name", "");
    EXPECT_TRUE(d.isNull(u"Name")); // a blank text field is empty, not an empty string
    d.post();
    EXPECT_EQ(books.stored("acct", "Balance", "Code", "1000").toLongLong(), 12345678);
    EXPECT_TRUE(books.stored("acct", "Name", "Code", "1000").isNull());
    EXPECT_EQ(d.money(u"Balance").toString(), "1234.5678");
}

TEST_F(DatasetTest, EditingAnEmptyViewStartsANewRecord)
{
    Dataset d(books.db(), u"head.db");
    d.open();
    EXPECT_TRUE(d.isEmpty());
    // edit() on an empty view switches to Insert instead of failing.
    d.edit();
    EXPECT_EQ(d.state(), DatasetState::Insert);
    d.setValue(u"No", "V1");
    d.post();
    EXPECT_EQ(books.count("head"), 1);
}
