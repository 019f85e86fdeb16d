// The table installer: creating a new data folder, rebuilding older tables with their records.
#include "store/installer.h"
#include "support/qtprinters.h"
#include "support/tempbooks.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Checks installTables. A fresh folder must get every table that does not live in the program
// folder. A rebuild against changed definitions keeps the records column by column, drops removed
// fields, adds new ones as null and leaves undescribed tables alone. Missing definitions change
// nothing, and a rebuild whose new key the stored rows break must throw and leave the table
// intact. olderDefinitions is the starting layout; Other here is dropped from the newer one.
const char *const olderDefinitions = R"(
table Alpha.db
  field Code String(10) required
  field OldNote String(20)
  field Amount Money
  key Code
table Beta.db
  field Id Integer
  field Name String(30)
  key Id
table Other.db
  field X Integer
)";

// Alpha loses OldNote and gains Rate and an index, Beta gains Added, and Gamma is new.
const char *const newerDefinitions = R"(
# Alpha lost OldNote and gained Rate; Beta gained a field; Other is no longer described.
table Alpha.db
  field Code String(10) required
  field Amount Money
  field Rate Float
  key Code
  index ByAmount Amount
table Beta.db
  field Id Integer
  field Name String(30)
  field Added Date
  key Id
table Gamma.db
  field G String(5)
)";

} // namespace

TEST(Installer, NewFolderGetsEveryDataFolderTableEmpty)
{
    TempBooks books;
    int expected = 0;
    // Counts only tables kept in the data folder, since program-folder tables are not expected
    // among the present tables.
    for (const TableDef &t : books.catalogue()->tables())
        expected += t.inProgramFolder ? 0 : 1;
    EXPECT_EQ(books.db().presentTables().size(), expected);
    EXPECT_TRUE(books.db().presentTables().contains("Arunpay.DB"));
    EXPECT_EQ(books.count("company.db"), 0);
    // Running again over existing tables keeps them (every table is rebuilt).
    EXPECT_TRUE(installTables(books.db(), books.catalogue().get()));
    EXPECT_EQ(books.db().presentTables().size(), expected);
}

TEST(Installer, RebuildKeepsRecordsFieldByField)
{
    TempBooks books(QString::fromLatin1(olderDefinitions));
    Database &db = books.db();
    // Amounts are given as raw stored integers, so 1234500 must come back unchanged after the
    // rebuild.
    db.exec(R"(INSERT INTO "Alpha" ("Code", "OldNote", "Amount") VALUES ('A1', 'gone', 1234500), ('A2', NULL, -5))");
    db.exec(R"(INSERT INTO "Beta" ("Id", "Name") VALUES (1, 'one'), (2, 'two'))");
    db.exec(R"(INSERT INTO "Other" ("X") VALUES (7))");

    const auto newer = Catalogue::parse(QString::fromLatin1(newerDefinitions));
    ASSERT_TRUE(installTables(db, newer.get()));

    EXPECT_EQ(books.count("Alpha"), 2);
    EXPECT_EQ(books.count("Beta"), 2);
    EXPECT_EQ(books.stored("Alpha", "Amount", "Code", "A1").toLongLong(), 1234500);
    // A field added by the rebuild is null in the kept rows.
    EXPECT_TRUE(books.stored("Alpha", "Rate", "Code", "A1").isNull());
    EXPECT_EQ(books.stored("Beta", "Name", "Id", 2).toString(), "two");
    const QStringList alphaColumns = db.storedColumns(newer->table(u"Alpha"));
    EXPECT_FALSE(alphaColumns.contains("OldNote", Qt::CaseInsensitive));
    EXPECT_TRUE(alphaColumns.contains("Rate", Qt::CaseInsensitive));
    // Undescribed tables are left alone; missing ones are created.
    SqlResult q = db.exec(R"(SELECT "X" FROM "Other")");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 7);
    EXPECT_NO_THROW(db.exec(R"(SELECT "G" FROM "Gamma")"));
    // The key still holds after the rebuild.
    EXPECT_THROW(db.exec(R"(INSERT INTO "Alpha" ("Code") VALUES ('A1'))"), DbError);
    // Rows kept their ids, and a new row takes one above them.
    SqlResult ids = db.exec(R"(SELECT MAX("_rid") FROM "Alpha")");
    ASSERT_TRUE(ids.next());
    const qint64 kept = ids.value(0).toLongLong();
    db.exec(R"(INSERT INTO "Alpha" ("Code") VALUES ('A3'))");
    // A new row's _rid must exceed the largest kept one, so ids do not restart after the rebuild.
    EXPECT_GT(books.stored("Alpha", "_rid", "Code", "A3").toLongLong(), kept);
}

TEST(Installer, MissingDefinitionsChangeNothing)
{
    TempBooks books(QString::fromLatin1(olderDefinitions));
    books.db().exec(R"(INSERT INTO "Alpha" ("Code", "OldNote") VALUES ('A1', 'kept'))");
    // Loading a missing file makes installTables return false; the kept value and the three tables
    // show nothing changed.
    EXPECT_FALSE(installTables(books.db(), Catalogue::load(books.folder() + "/absent/Createdb.txt").get()));
    EXPECT_EQ(books.stored("Alpha", "OldNote", "Code", "A1").toString(), "kept");
    EXPECT_EQ(books.db().presentTables().size(), 3);
}

TEST(Installer, ARebuildThatFailsLeavesTheTableAsItWas)
{
    TempBooks books(QString::fromLatin1(olderDefinitions));
    // Two equal X values, which the key declared below cannot accept.
    books.db().exec(R"(INSERT INTO "Other" ("X") VALUES (1), (1))");
    // A new key that the stored records violate: the rebuild of that table fails whole.
    const auto keyed = Catalogue::parse("table Other.db\n  field X Integer\n  key X\n");
    // The whole table's rebuild fails, so both rows remain.
    EXPECT_THROW(installTables(books.db(), keyed.get()), DbError);
    EXPECT_EQ(books.count("Other"), 2);
}
