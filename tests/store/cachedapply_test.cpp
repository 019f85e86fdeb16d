// Cached updates: overlay reads, one-transaction apply over several datasets, deltas for
// balance-like fields across workstations, cancel.
#include "store/cachedapply.h"
#include "store/dataset.h"
#include "support/ledgerfixture.h"
#include "support/qtprinters.h"
#include "support/tempbooks.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Exercises datasets with cached updates: edits stay in each dataset's overlay, and only
// CachedApply::apply writes them, or CachedApply::cancel drops them. The fixture builds books from
// the mini ledger definitions and seeds two accounts, one balance row, and a stored voucher line
// V0/1 that later cached inserts clash with. addTo and insertRow make changes through a dataset,
// so cached datasets keep them pending. snapshot turns all five tables into text so that a failed
// apply can be shown to leave the books exactly as they were. Several tests open a second
// connection to stand for another workstation.
class CachedApplyTest : public ::testing::Test {
protected:
    TempBooks books{QString::fromLatin1(miniLedgerDefinitions)};

    void SetUp() override
    {
        books.db().exec(R"(INSERT INTO "acct" ("Code", "Name", "Balance") VALUES ('1000', 'Cash', 0), ('4000', 'Sales', 0))");
        books.db().exec(R"(INSERT INTO "bal" ("Code", "Period", "CurrentBal") VALUES ('1000', '01', 0))");
        // V0 item 1 is the stored key that the clashing cached insert in the five-dataset test
        // collides with.
        books.db().exec(R"(INSERT INTO "line" ("No", "Item", "Code", "Amount") VALUES ('V0', 1, '1000', 10000))");
    }

    // The current value is read through the dataset, so a cached dataset adds to its own pending
    // value. For balance-like fields, only the difference is later applied.
    static void addTo(Dataset &d, const QString &field, Money m)
    {
        d.edit();
        d.setMoney(field, d.money(field) + m);
        d.post();
    }

    // Field names are given as Latin-1 literals; post files the new row in the cache when cached
    // updates are on.
    static void insertRow(Dataset &d, std::initializer_list<std::pair<const char *, QVariant>> fields)
    {
        d.insert();
        for (const auto &[name, value] : fields)
            d.setValue(QString::fromLatin1(name), value);
        d.post();
    }

    // Everything stored, as text, to compare whole books before and after.
    QString snapshot()
    {
        // Each value is followed by '|' and each table ends with a newline; rows are ordered by
        // _rid so that two snapshots line up.
        QString out;
        for (const char *t : {"acct", "bal", "head", "line", "jnl"}) {
            SqlResult q = books.db().exec(QStringLiteral("SELECT * FROM %1 ORDER BY _rid").arg(Database::quote(QString::fromLatin1(t))));
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    out += q.value(i).toString() + u'|';
            out += u'\n';
        }
        return out;
    }
};

// This is a Money value of whole currency units, used for every amount in these tests.
Money whole(int n) { return Money::fromWhole(n); }

} // namespace

TEST_F(CachedApplyTest, ReadsThroughTheDatasetSeeItsCacheOthersDoNot)
{
    Dataset mine(books.db(), u"acct"), other(books.db(), u"acct");
    // Only mine caches its updates; other reads only what is stored.
    mine.setCachedUpdates(true);
    mine.open();
    other.open();
    insertRow(mine, {{"Code", "2000"}, {"Name", "Loan"}});
    ASSERT_TRUE(mine.findKey({"1000"}));
    mine.edit();
    mine.setValue(u"Code", "5000"); // a key change moves the row in key order
    mine.post();
    ASSERT_TRUE(mine.findKey({"4000"}));
    // Removing 4000 while 1000 has been moved to 5000 leaves 2000 and 5000, in key order, as the
    // traversal below shows.
    mine.remove();

    QStringList seen;
    for (bool ok = mine.first(); ok; ok = mine.next())
        seen << mine.string(u"Code");
    EXPECT_EQ(seen, (QStringList{"2000", "5000"}));
    EXPECT_EQ(mine.recordCount(), 2);
    // The cached insert can be reached by the rid from viewRows, not only through a key.
    const auto rows = mine.viewRows(); // what a grid shows, the same overlay in one read
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].values[0].toString(), "5000");
    ASSERT_TRUE(mine.gotoRowId(rows[0].rid));
    EXPECT_EQ(mine.string(u"Code"), "2000");
    // other still sees the two stored rows, 1000 and 4000, and does not see the cached insert.
    EXPECT_EQ(other.recordCount(), 2);
    EXPECT_TRUE(other.findKey({"4000"}));
    EXPECT_FALSE(other.findKey({"2000"}));
    EXPECT_EQ(books.count("acct"), 2);

    CachedApply::apply(books.db(), {&mine});
    // A successful apply empties the cache, after which the other dataset reads the same rows from
    // the store.
    EXPECT_FALSE(mine.hasPendingUpdates());
    seen.clear();
    for (bool ok = other.first(); ok; ok = other.next())
        seen << other.string(u"Code");
    EXPECT_EQ(seen, (QStringList{"2000", "5000"}));
}

TEST_F(CachedApplyTest, AFailureInTheFourthOfFiveDatasetsChangesNothing)
{
    const QString before = snapshot();
    Dataset acct(books.db(), u"acct"), bal(books.db(), u"bal"), head(books.db(), u"head"), line(books.db(), u"line"),
        jnl(books.db(), u"jnl");
    QVector<Dataset *> all{&acct, &bal, &head, &line, &jnl};
    for (Dataset *d : all) {
        d->setCachedUpdates(true);
        // The datasets are applied in list order (acct, bal, head, line, jnl), so the line clash
        // fails the fourth.
        d->open();
    }
    ASSERT_TRUE(acct.findKey({"1000"}));
    addTo(acct, "Balance", whole(100));
    ASSERT_TRUE(bal.findKey({"1000", "01"}));
    addTo(bal, "CurrentBal", whole(100));
    insertRow(bal, {{"Code", "4000"}, {"Period", "01"}, {"CurrentBal", QVariant::fromValue(whole(-100))}});
    insertRow(head, {{"No", "V1"}});
    insertRow(line, {{"No", "V1"}, {"Item", 1}, {"Code", "1000"}});
    // The key V0/1 is already taken by the line stored in SetUp.
    insertRow(line, {{"No", "V0"}, {"Item", 1}, {"Code", "4000"}}); // the key V0/1 is stored already
    insertRow(jnl, {{"Code", "1000"}, {"Amount", QVariant::fromValue(whole(100))}});

    // All five datasets are applied in one transaction, so the failure rolls back the changes of
    // the first three as well.
    EXPECT_THROW(CachedApply::apply(books.db(), all), DbError);
    EXPECT_EQ(snapshot(), before);
    // Every cache keeps its changes after the failure, so they can be corrected and applied again.
    for (Dataset *d : all)
        EXPECT_TRUE(d->hasPendingUpdates()) << d->table().fileName.toStdString();
    EXPECT_EQ(acct.money(u"Balance"), whole(100)); // still seen through the cache

    // Deleting the clashing cached line drops it from the cache; the stored line stays.
    ASSERT_TRUE(line.findKey({"V0", 1}));
    // The cached insert hides the stored row under the same key: it shows Code 4000, while the
    // stored row has 1000.
    EXPECT_EQ(line.string(u"Code"), "4000");
    // Removing a cached insert only drops it from the cache; a separate dataset still finds the
    // stored row.
    line.remove();
    Dataset extra(books.db(), u"line");
    extra.open();
    ASSERT_TRUE(extra.findKey({"V0", 1}));
    EXPECT_EQ(extra.string(u"Code"), "1000");
    // Cancelling this one dataset brings back the stored row under V0/1.
    line.cancelUpdates();
    ASSERT_TRUE(line.findKey({"V0", 1}));
    EXPECT_EQ(line.string(u"Code"), "1000");

    CachedApply::cancel(all);
    EXPECT_EQ(snapshot(), before);
    for (Dataset *d : all)
        EXPECT_FALSE(d->hasPendingUpdates());
    ASSERT_TRUE(acct.findKey({"1000"}));
    // After cancel, the balance reads the stored zero again.
    EXPECT_EQ(acct.money(u"Balance"), Money());
}

TEST_F(CachedApplyTest, AppliedInsertsGetTheirStoredIdentity)
{
    Dataset jnl(books.db(), u"jnl"), head(books.db(), u"head");
    jnl.setCachedUpdates(true);
    head.setCachedUpdates(true);
    jnl.open();
    head.open();
    insertRow(head, {{"No", "V9"}, {"Memo", "rent"}});
    // The journal rows are given no JnlNo; the store numbers them when they are applied.
    insertRow(jnl, {{"Code", "1000"}, {"Amount", QVariant::fromValue(whole(5))}});
    insertRow(jnl, {{"Code", "4000"}, {"Amount", QVariant::fromValue(whole(-5))}});
    CachedApply::apply(books.db(), {&head, &jnl});
    EXPECT_EQ(books.count("jnl"), 2);
    // The dataset is still on the last insert, which the store numbered 2.
    EXPECT_EQ(jnl.integer(u"JnlNo"), 2); // the current row re-read with its numbers
    // After apply the head row counts as stored, so this edit updates it rather than inserting it
    // again, and the count stays 1.
    head.edit();
    head.setValue(u"Memo", "office rent");
    head.post();
    CachedApply::apply(books.db(), {&head});
    EXPECT_EQ(books.stored("head", "Memo", "No", "V9").toString(), "office rent");
    EXPECT_EQ(books.count("head"), 1);
}

TEST_F(CachedApplyTest, ARowDeletedAndEnteredAgainUnderItsKeyIsStoredOnce)
{
    Dataset line(books.db(), u"line");
    line.setCachedUpdates(true);
    line.open();
    ASSERT_TRUE(line.findKey({"V0", 1}));
    line.remove();
    // The delete and the new row under the same key apply as one stored row that holds the new
    // Code.
    insertRow(line, {{"No", "V0"}, {"Item", 1}, {"Code", "4000"}});
    CachedApply::apply(books.db(), {&line});
    EXPECT_EQ(books.count("line"), 1);
    EXPECT_EQ(books.stored("line", "Code", "No", "V0").toString(), "4000");
}

TEST_F(CachedApplyTest, TwoWorkstationsAddingToOneBalanceBothLand)
{
    auto second = books.openAnother();
    Dataset a(books.db(), u"bal"), b(*second, u"bal");
    for (Dataset *d : {&a, &b}) {
        d->setCachedUpdates(true);
        d->open();
        ASSERT_TRUE(d->findKey({"1000", "01"}));
        // Both datasets read 0 and post 100. Writing values would leave 100, while applying deltas
        // gives 0+100+100=200.
        addTo(*d, "CurrentBal", whole(100));
    }
    CachedApply::apply(books.db(), {&a});
    CachedApply::apply(*second, {&b});
    EXPECT_EQ(books.stored("bal", "CurrentBal", "Code", "1000").toLongLong(), whole(200).units());
    // b reads the row again after its apply and sees both additions.
    EXPECT_EQ(b.money(u"CurrentBal"), whole(200));

    // A balance row both created meanwhile is merged, not duplicated.
    for (Dataset *d : {&a, &b})
        insertRow(*d, {{"Code", "4000"}, {"Period", "02"}, {"CurrentBal", QVariant::fromValue(whole(-30))}});
    CachedApply::apply(books.db(), {&a});
    CachedApply::apply(*second, {&b});
    // Both caches inserted 4000/02 with -30; the second apply adds to the row the first one
    // created, giving -60.
    EXPECT_EQ(books.stored("bal", "CurrentBal", "Code", "4000").toLongLong(), whole(-60).units());
    // Two rows remain, 1000/01 and 4000/02, so the merge made no duplicate.
    EXPECT_EQ(books.count("bal"), 2);
}

TEST_F(CachedApplyTest, TheSecondInsertOfOneKeyFailsWhole)
{
    auto second = books.openAnother();
    Dataset h1(books.db(), u"head"), h2(*second, u"head"), j2(*second, u"jnl");
    for (Dataset *d : {&h1, &h2, &j2}) {
        d->setCachedUpdates(true);
        d->open();
    }
    insertRow(h1, {{"No", "V1"}});
    insertRow(h2, {{"No", "V1"}});
    insertRow(j2, {{"Code", "1000"}, {"Amount", QVariant::fromValue(whole(1))}});
    CachedApply::apply(books.db(), {&h1});
    try {
        // j2 is applied before h2 in the same transaction, so h2's duplicate key also undoes j2's
        // journal insert.
        CachedApply::apply(*second, {&j2, &h2});
        FAIL() << "a taken key was stored twice";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey);
    }
    EXPECT_EQ(books.count("head"), 1);
    EXPECT_EQ(books.count("jnl"), 0);
    // The failed dataset keeps its pending insert.
    EXPECT_TRUE(h2.hasPendingUpdates());
}

TEST_F(CachedApplyTest, AChangeToARowAnotherWorkstationDeletedFails)
{
    auto second = books.openAnother();
    Dataset mine(books.db(), u"acct"), theirs(*second, u"acct");
    mine.setCachedUpdates(true);
    mine.open();
    theirs.open();
    ASSERT_TRUE(mine.findKey({"4000"}));
    mine.edit();
    mine.setValue(u"Name", "Turnover");
    mine.post();
    ASSERT_TRUE(theirs.findKey({"4000"}));
    // theirs has no cache, so this delete is stored at once, before mine applies.
    theirs.remove();
    try {
        CachedApply::apply(books.db(), {&mine});
        FAIL() << "a vanished row was updated";
    } catch (const DbError &e) {
        // Updating a row that no longer exists fails as Missing rather than silently re-creating
        // it, and mine keeps its change pending.
        EXPECT_EQ(e.kind(), DbError::Kind::Missing);
    }
    EXPECT_TRUE(mine.hasPendingUpdates());
}
