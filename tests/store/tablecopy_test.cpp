// The table copy between SQLite and PostgreSQL: a round trip gives back every row with its row id
// and every value with its type (over more than one page of rows), new rows on the server take ids
// above the copied ones, and a copy that cannot be written or does not compare equal leaves the
// target as it was.
#include "store/catalogue.h"
#include "store/database.h"
#include "store/installer.h"
#include "store/tablecopy.h"
#include "support/pgcluster.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char *const definitions = R"(
table Alpha.db
  field Code String(10) required
  field Amount Money
  field Rate Float
  field Note Memo
  field Picture Blob
  field Day Date
  field Paid Logical
  field Count SmallInt
  key Code
table Beta.db
  field Id Integer
  field Name String(8)
  key Id
table Gamma.db
  field G String(5)
)";

constexpr int BetaRows = 2500; // more than two pages

class TableCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (PgCluster::binFolder().isEmpty())
            GTEST_SKIP() << "PostgreSQL server binaries are not installed: the copies through PostgreSQL are not tested";
    }

    std::unique_ptr<Database> folderBooks(const QString &name) const
    {
        auto db = Database::openFolder(m_dir.filePath(name), m_catalogue);
        installTables(*db, m_catalogue.get());
        return db;
    }
    std::unique_ptr<Database> serverBooks() const
    {
        auto db = Database::openUrl(PgCluster::shared().freshSchemaUrl(), m_catalogue);
        installTables(*db, m_catalogue.get());
        return db;
    }

    // Values of every kind, empty and missing ones, a gap in the row ids, and many rows.
    static void fill(Database &db)
    {
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO Alpha (Code, Amount, Rate, Note, Picture, Day, Paid, Count) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("A1"), qint64(-123456789012345), 0.1, QStringLiteral("it's \"quoted\", 中文, a\nnew line"),
                 QByteArray("\x00\xff\x01 bytes", 9), QStringLiteral("2026-03-15"), 1, 7});
        db.exec(QStringLiteral("INSERT INTO Alpha (Code, Note, Picture) VALUES ('A2', '', ?)"), {QByteArray("")});
        db.exec(QStringLiteral("INSERT INTO Alpha (Code) VALUES ('A3')"));
        db.exec(QStringLiteral("DELETE FROM Alpha WHERE Code = 'A2'"));
        for (int i = 0; i < BetaRows; ++i)
            db.exec(QStringLiteral("INSERT INTO Beta (Id, Name) VALUES (?, ?)"), {i, QStringLiteral("n%1").arg(i)});
        tx.commit();
    }

    // Every row of every table with its row id, each value with its type.
    static QString dump(Database &db)
    {
        QString out;
        for (const TableDef &t : db.catalogue().tables()) {
            out += u'[' + t.fileName + QStringLiteral("]\n");
            SqlResult r = db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY _rid").arg(t.sqlName));
            while (r.next()) {
                for (int i = 0; i < r.record().count(); ++i) {
                    const QVariant v = r.value(i);
                    out += v.isNull() ? QStringLiteral("null")
                                      : QString::fromLatin1(v.typeName()) + u':'
                                            + (v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                                   : v.toString());
                    out += u'|';
                }
                out += u'\n';
            }
        }
        return out;
    }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<const Catalogue> m_catalogue = Catalogue::parse(QString::fromLatin1(definitions));
};

TEST_F(TableCopyTest, RoundTripThroughTheServerGivesBackEveryRow)
{
    const auto source = folderBooks(QStringLiteral("source"));
    fill(*source);
    const auto server = serverBooks();
    const TableCopy there = copyTables(*source, *server);
    EXPECT_EQ(there.rows, 2 + BetaRows);
    ASSERT_EQ(there.tables.size(), 3);
    EXPECT_EQ(there.tables[1].fileName, QStringLiteral("Beta.db"));
    EXPECT_EQ(there.tables[1].rows, BetaRows);

    const auto back = folderBooks(QStringLiteral("back"));
    copyTables(*server, *back);
    EXPECT_EQ(dump(*back), dump(*source));

    // New rows go on after the copied ones, on either engine.
    for (Database *db : {server.get(), back.get()}) {
        SCOPED_TRACE(db->location().toStdString());
        SqlResult r = db->exec(QStringLiteral("INSERT INTO Alpha (Code) VALUES ('A4')") + db->dialect().insertReturningRid());
        const qint64 rid = r.next() ? r.value(0).toLongLong() : r.lastInsertId().toLongLong();
        EXPECT_GT(rid, 3);
    }
}

TEST_F(TableCopyTest, ACopyThatFailsLeavesTheTargetAsItWas)
{
    const struct {
        const char *what;
        const char *spoil; // makes the source hold what the server cannot take or give back the same
        const char *error;
    } cases[] = {
        {"text wider than its field", "UPDATE Beta SET Name = 'far too long' WHERE Id = 2000",
         "table Beta.db with row ids 2001 to 2500"},
        {"bytes in a text field", "UPDATE Alpha SET Note = X'00FF41' WHERE Code = 'A3'", "field Note"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto source = folderBooks(QStringLiteral("source-%1").arg(QString::fromLatin1(c.what)));
        fill(*source);
        const auto server = serverBooks();
        copyTables(*source, *server);
        const QString before = dump(*server);
        source->exec(QStringLiteral("UPDATE Alpha SET Rate = 2.5"));
        source->exec(QString::fromLatin1(c.spoil));
        try {
            copyTables(*source, *server);
            ADD_FAILURE() << "the copy did not fail";
        } catch (const DbError &e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        EXPECT_EQ(dump(*server), before);
    }
}

TEST_F(TableCopyTest, BooksAreHeldWhenATableHasARow)
{
    const auto server = serverBooks();
    EXPECT_FALSE(holdsBooks(*server));
    server->exec(QStringLiteral("INSERT INTO Gamma (G) VALUES ('x')"));
    EXPECT_TRUE(holdsBooks(*server));
}

} // namespace
