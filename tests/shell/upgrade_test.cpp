// Opening a data folder: new folders are filled, old data versions are rebuilt, converted and
// stamped once, current ones are left alone, and nothing is rebuilt without a copy kept first.
#include "shell/datafolder.h"
#include "shell/upgrade.h"
#include "shell/workstationlock.h"
#include "store/database.h"
#include "store/installer.h"
#include "store/session.h"
#include "support/qtprinters.h"
#include "support/scriptedprompter.h"
#include "support/tempbooks.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

int dataTableCount(const Catalogue &c)
{
    return int(std::count_if(c.tables().begin(), c.tables().end(), [](const TableDef &t) { return !t.inProgramFolder; }));
}

QStringList backups(const QString &folder)
{
    return QDir(QDir(folder).filePath(QStringLiteral("backup"))).entryList({QStringLiteral("*.sqlite")}, QDir::Files);
}

QVariant scalar(Database &db, const QString &sql, const QVariantList &params = {})
{
    SqlResult r = db.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

// A folder with every table installed, a company record at the given version, a stock item
// without a large-unit quantity and a column the definitions no longer have, so that each of
// rebuild, conversion and stamp leaves a trace.
void makeFullFolder(const QString &folder, const QVariant &ver)
{
    auto db = Database::openFolder(folder, loadTableDefinitions());
    installTables(*db, &db->catalogue());
    if (ver.isValid())
        db->exec(QStringLiteral("INSERT INTO company (CoCode, EName, Ver) VALUES ('C1', 'Old Trading', ?)"), {ver});
    db->exec(QStringLiteral("INSERT INTO STOCK (StockCode) VALUES ('S1')"));
    db->exec(QStringLiteral("ALTER TABLE currency ADD COLUMN Dropped TEXT"));
}

bool hasColumn(Database &db, const QString &table, const QString &column)
{
    return db.storedColumns(db.table(table)).contains(column, Qt::CaseInsensitive);
}

} // namespace

TEST(OpeningDataFolder, MissingFolderIsCreatedAndFilledWithEmptyTables)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("office/books/Data"));
    Session session;
    ScriptedPrompter prompter;
    session.periodCount = 0;
    OpenedBooks books = openDataFolder(folder, session, prompter);

    EXPECT_EQ(books.upgrade.reason, UpgradeOutcome::Reason::FolderCreated);
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(books.db->presentTables().size(), dataTableCount(books.db->catalogue()));
    EXPECT_EQ(scalar(*books.db, QStringLiteral("SELECT COUNT(*) FROM company")).toInt(), 0);
    EXPECT_TRUE(books.upgrade.backupFile.isEmpty());
    EXPECT_TRUE(backups(folder).isEmpty());
    EXPECT_EQ(session.dataFolderPath, folder);
    EXPECT_EQ(session.periodCount, 12);
}

TEST(OpeningDataFolder, FolderWithTwoTablesCountsAsNewAndKeepsTheirRecords)
{
    QTemporaryDir dir;
    {
        auto db = Database::openFolder(dir.path(), loadTableDefinitions());
        // An older period table lacking "Active", and a currency table with a field since dropped.
        db->exec(QStringLiteral("CREATE TABLE period (_rid INTEGER PRIMARY KEY AUTOINCREMENT, Period TEXT, StartDate TEXT)"));
        db->exec(QStringLiteral("INSERT INTO period (Period, StartDate) VALUES ('01', '2026-01-01'), ('02', '2026-02-01')"));
        db->exec(QStringLiteral("CREATE TABLE currency (_rid INTEGER PRIMARY KEY AUTOINCREMENT, CurCode TEXT, CurRate REAL, Old TEXT)"));
        db->exec(QStringLiteral("INSERT INTO currency (CurCode, CurRate, Old) VALUES ('USD', 7.8, 'x')"));
    }
    Session session;
    ScriptedPrompter prompter;
    OpenedBooks books = openDataFolder(dir.path(), session, prompter);
    Database &db = *books.db;

    EXPECT_EQ(books.upgrade.reason, UpgradeOutcome::Reason::NewFolder);
    EXPECT_EQ(db.presentTables().size(), dataTableCount(db.catalogue()));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT StartDate FROM period WHERE Period = '02'")).toString(), "2026-02-01");
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT Active FROM period WHERE Period = '02'")).isNull());
    EXPECT_DOUBLE_EQ(scalar(db, QStringLiteral("SELECT CurRate FROM currency WHERE CurCode = 'USD'")).toDouble(), 7.8);
    EXPECT_FALSE(hasColumn(db, QStringLiteral("currency.db"), QStringLiteral("Old")));
    EXPECT_EQ(session.periodCount, 2);
    EXPECT_TRUE(QFile::exists(books.upgrade.backupFile));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown[0].contains(books.upgrade.backupFile));
    EXPECT_TRUE(storedDataVersion(db).isEmpty()); // no stamp: the first company record brings it
}

TEST(OpeningDataFolder, OldDataVersionsAreUpgradedOnceAndStamped)
{
    struct Case {
        QVariant ver;
        bool upgraded;
    };
    const Case cases[] = {{QStringLiteral("2.90"), true}, {QStringLiteral("2.9"), true}, {QString(""), true},
                          {QVariant(), true}, {QStringLiteral("2.91"), false}, {QStringLiteral("3.0"), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ver.isValid() ? c.ver.toString().toStdString() : std::string("null"));
        QTemporaryDir dir;
        makeFullFolder(dir.path(), c.ver.isValid() ? c.ver : QVariant(QString()));
        Session session;
        ScriptedPrompter prompter;
        OpenedBooks books = openDataFolder(dir.path(), session, prompter);
        Database &db = *books.db;

        EXPECT_EQ(books.upgrade.reason == UpgradeOutcome::Reason::OldVersion, c.upgraded);
        EXPECT_EQ(hasColumn(db, QStringLiteral("currency.db"), QStringLiteral("Dropped")), !c.upgraded);
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT QtyPerLargeUnit FROM STOCK")).isNull(), !c.upgraded);
        EXPECT_EQ(storedDataVersion(db), c.upgraded ? QStringLiteral("2.91") : c.ver.toString());
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT EName FROM company")).toString(), "Old Trading");
        EXPECT_EQ(backups(dir.path()).size(), c.upgraded ? 1 : 0);
        EXPECT_FALSE(session.systemUpdating);

        // A second opening finds the stamp and does nothing.
        books.db.reset();
        OpenedBooks again = openDataFolder(dir.path(), session, prompter);
        EXPECT_EQ(again.upgrade.reason, UpgradeOutcome::Reason::None);
        EXPECT_EQ(backups(dir.path()).size(), c.upgraded ? 1 : 0);
    }
}

TEST(OpeningDataFolder, EmptyCompanyTableEndsWithOneRecordHoldingOnlyTheStamp)
{
    QTemporaryDir dir;
    makeFullFolder(dir.path(), QVariant());
    Session session;
    ScriptedPrompter prompter;
    OpenedBooks books = openDataFolder(dir.path(), session, prompter);
    Database &db = *books.db;

    EXPECT_EQ(books.upgrade.reason, UpgradeOutcome::Reason::OldVersion);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM company")).toInt(), 1);
    SqlResult r = db.exec(QStringLiteral("SELECT * FROM company"));
    ASSERT_TRUE(r.next());
    const QSqlRecord rec = r.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        if (name == QLatin1String("Ver")) {
            EXPECT_EQ(r.value(i).toString(), "2.91");
        } else if (name != QLatin1String(Database::RowId)) {
            EXPECT_TRUE(r.value(i).isNull()) << name.toStdString();
        }
    }
}

TEST(DiscountConversion, LinesTakeTheRatesOfTheirDocumentTheLastDocumentTypeWinning)
{
    TempBooks books;
    Database &db = books.db();
    db.exec(QStringLiteral("INSERT INTO INVOICE (InvoiceNo, DiscountRate, DiscountRate2) VALUES ('A1', 5, 1), ('B2', 10, 0)"));
    db.exec(QStringLiteral("INSERT INTO SR (InvoiceNo, DiscountRate, DiscountRate2) VALUES ('A1', 6, 2)"));
    db.exec(QStringLiteral("INSERT INTO PURCHASE (InvoiceNo, DiscountRate, DiscountRate2) VALUES ('A1', 7, 3), ('C3', 8, 4)"));
    db.exec(QStringLiteral("INSERT INTO VR (InvoiceNo, DiscountRate, DiscountRate2) VALUES ('C3', 9, NULL), ('E5', 1, 1)"));
    db.exec(QStringLiteral("INSERT INTO STOCKJNL (BillNo, ItemNo, Reason, TotalDisRate1, TotalDisRate2) VALUES"
                           " ('A1', 1, 'Invoice', 0, 0), ('A1', 2, 'Purchase', 0, 0), ('B2', 1, 'Invoice', 0, 0),"
                           " ('C3', 1, 'Purchase', 0, 0), ('D4', 1, 'Invoice', 1.5, 2.5)"));
    db.exec(QStringLiteral("INSERT INTO STOCK (StockCode, QtyPerLargeUnit) VALUES ('S1', NULL), ('S2', 0), ('S3', 12), ('S4', 0.5)"));

    std::vector<QString> steps;
    CopyTotalDiscountToStockJnl(db, [&](int, int, const QString &what) { steps.push_back(what); });

    struct Line {
        const char *bill;
        int item;
        QVariant rate1, rate2;
    };
    const Line expected[] = {
        {"A1", 1, 7.0, 3.0},      // invoice, sales return and purchase share A1: the purchase came last
        {"A1", 2, 7.0, 3.0},      // matched by bill number whatever the reason
        {"B2", 1, 10.0, 0.0},
        {"C3", 1, 9.0, QVariant()}, // the vendor return's empty second rate is copied too
        {"D4", 1, 1.5, 2.5},      // no document: unchanged
    };
    for (const Line &l : expected) {
        SCOPED_TRACE(std::string(l.bill) + "/" + std::to_string(l.item));
        SqlResult r = db.exec(QStringLiteral("SELECT TotalDisRate1, TotalDisRate2 FROM STOCKJNL WHERE BillNo = ? AND ItemNo = ?"),
                              {QString::fromLatin1(l.bill), l.item});
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.value(0).isNull(), l.rate1.isNull());
        EXPECT_EQ(r.value(1).isNull(), l.rate2.isNull());
        EXPECT_DOUBLE_EQ(r.value(0).toDouble(), l.rate1.toDouble());
        EXPECT_DOUBLE_EQ(r.value(1).toDouble(), l.rate2.toDouble());
    }

    const std::pair<const char *, double> stock[] = {{"S1", 1}, {"S2", 1}, {"S3", 12}, {"S4", 0.5}};
    for (const auto &[code, qty] : stock)
        EXPECT_DOUBLE_EQ(books.stored(QStringLiteral("Stock.DB"), QStringLiteral("QtyPerLargeUnit"),
                                      QStringLiteral("StockCode"), QString::fromLatin1(code)).toDouble(), qty) << code;
    EXPECT_EQ(steps.size(), 5u);
}

TEST(UpgradeBackup, CopyIsTakenBeforeTheRebuildAndHoldsTheOldBooks)
{
    QTemporaryDir dir;
    makeFullFolder(dir.path(), QStringLiteral("2.90"));
    auto db = Database::openFolder(dir.path(), loadTableDefinitions());

    int rebuiltWithCopy = 0, rebuilt = 0;
    const QString copy = UpgradeData(*db, [&](int, int, const QString &) {
        ++rebuilt;
        rebuiltWithCopy += backups(dir.path()).size() == 1 ? 1 : 0;
    });
    EXPECT_GT(rebuilt, 0);
    EXPECT_EQ(rebuiltWithCopy, rebuilt);

    // The copy is a database of its own, at the old version with the old structure.
    QTemporaryDir restored;
    ASSERT_TRUE(QFile::copy(copy, QDir(restored.path()).filePath(QStringLiteral("tamrik.sqlite"))));
    auto old = Database::openFolder(restored.path(), loadTableDefinitions());
    EXPECT_EQ(storedDataVersion(*old), "2.90");
    EXPECT_TRUE(hasColumn(*old, QStringLiteral("currency.db"), QStringLiteral("Dropped")));
}

TEST(UpgradeBackup, OnlyTheNewestCopiesAreKept)
{
    TempBooks books;
    QStringList made;
    for (int i = 0; i < KeptUpgradeBackups + 2; ++i)
        made << backUpBeforeUpgrade(books.db());
    EXPECT_EQ(made.size(), QSet<QString>(made.begin(), made.end()).size()); // never overwritten
    EXPECT_EQ(backups(books.folder()).size(), KeptUpgradeBackups);
    EXPECT_FALSE(QFile::exists(made.first()));
    EXPECT_FALSE(QFile::exists(made[1]));
    EXPECT_TRUE(QFile::exists(made.last()));
}

TEST(UpgradeBackup, NoRebuildWithoutACopy)
{
    QTemporaryDir dir;
    makeFullFolder(dir.path(), QStringLiteral("2.90"));
    // A file where the backup folder should be: the copy cannot be made.
    QFile blocker(QDir(dir.path()).filePath(QStringLiteral("backup")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Session session;
    ScriptedPrompter prompter;
    EXPECT_THROW(openDataFolder(dir.path(), session, prompter), DbError);
    auto db = Database::openFolder(dir.path(), loadTableDefinitions());
    EXPECT_TRUE(hasColumn(*db, QStringLiteral("currency.db"), QStringLiteral("Dropped")));
    EXPECT_EQ(storedDataVersion(*db), "2.90");
}

TEST(OpeningDataFolder, FolderHeldAloneByAnotherWorkstationIsNotTouched)
{
    QTemporaryDir dir;
    makeFullFolder(dir.path(), QStringLiteral("2.90"));
    const auto held = Database::openFolder(dir.path(), loadTableDefinitions());
    WorkstationLock yearEnd(*held);
    ASSERT_TRUE(yearEnd.open());
    ASSERT_TRUE(yearEnd.tryExclusive());

    Session session;
    ScriptedPrompter prompter;
    try {
        openDataFolder(dir.path(), session, prompter);
        ADD_FAILURE() << "opened a folder another workstation holds alone";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Locked);
    }
    EXPECT_TRUE(backups(dir.path()).isEmpty());
    auto db = Database::openFolder(dir.path(), loadTableDefinitions());
    EXPECT_EQ(storedDataVersion(*db), "2.90");
}
