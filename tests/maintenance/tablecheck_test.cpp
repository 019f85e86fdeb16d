// Verify and rebuild from the command line: a table with a page overwritten is found by verify and
// rebuilt with every row that could still be read, the log naming the rows lost; a table whose
// fields or indexes differ from the definitions is found and rebuilt to them with its rows; sound
// books are left alone; books without tables are refused. Verify fails (exit 3) when it finds
// damage, and both end their log with a summary sentence in the run's language.
#include "maintenancebooks.h"

#include "base/languagefile.h"
#include "maintenance/tablecheck.h"
#include "support/ledgerinvariants.h"

#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>

namespace {

constexpr int Customers = 2000;

class TableCheck : public MaintenanceBooks {
protected:
    void SetUp() override
    {
        MaintenanceBooks::SetUp();
        const auto db = books();
        Transaction tx(*db);
        for (int i = 0; i < Customers; ++i)
            db->exec(QStringLiteral("INSERT INTO client (ClientCode, EName, OpeningBal, CurrentBal) VALUES (?, ?, 0, 0)"),
                     {QStringLiteral("C%1").arg(i, 5, 10, QChar(u'0')), QStringLiteral("Customer number %1 of the test").arg(i)});
        tx.commit();
    }

    // Overwrites a leaf page in the middle of the customer table, with no connection open.
    void overwriteCustomerPage() const
    {
        qint64 page = 0;
        {
            const auto db = books();
            SqlResult r = db->exec(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'client' AND pagetype = 'leaf' ORDER BY pageno"));
            QList<qint64> leaves;
            while (r.next())
                leaves << r.value(0).toLongLong();
            ASSERT_GT(leaves.size(), 4);
            page = leaves[leaves.size() / 2];
        }
        QFile f(QDir(data).filePath(QStringLiteral("tamrik.sqlite")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek((page - 1) * 4096);
        f.write(QByteArray(4096, '\x5a'));
    }

    // The customers that can still be read one by one, by row id.
    QSet<qint64> readableCustomers() const
    {
        const auto db = books();
        QSet<qint64> readable;
        for (qint64 rid = 1; rid <= Customers + 1; ++rid) {
            try {
                SqlResult r = db->exec(QStringLiteral("SELECT * FROM client WHERE _rid = ?"), {rid});
                if (r.next())
                    readable << rid;
            } catch (const DbError &) {
            }
        }
        return readable;
    }

    // The tables verify finds damaged; damage found is a failure a nightly script sees.
    QStringList damaged() const
    {
        const CliRun r = runJson({QStringLiteral("verify")});
        QStringList tables;
        for (const QJsonValue &v : r.json().value(QStringLiteral("damaged")).toArray())
            tables << v.toString();
        EXPECT_EQ(r.code, tables.isEmpty() ? 0 : 3) << r.err.toStdString();
        EXPECT_EQ(r.err.startsWith(QStringLiteral("TablesWithProblems:")), !tables.isEmpty()) << r.err.toStdString();
        return tables;
    }
};

TEST_F(TableCheck, AnOverwrittenPageIsFoundAndTheTableRebuiltWithEveryReadableRow)
{
    overwriteCustomerPage();
    const QSet<qint64> readable = readableCustomers();
    ASSERT_LT(readable.size(), Customers + 1);
    EXPECT_EQ(damaged(), QStringList{QStringLiteral("client.DB")});

    const QString logFile = dir.filePath(QStringLiteral("result.txt"));
    const CliRun r = runJson({QStringLiteral("rebuild"), QStringLiteral("--log"), logFile});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject result = r.json();
    EXPECT_EQ(result.value(QStringLiteral("rebuilt")).toArray().size(), 1);
    EXPECT_EQ(result.value(QStringLiteral("rows_lost")).toInteger(), Customers + 1 - readable.size());

    QSet<qint64> kept;
    {
        const auto db = books();
        SqlResult rows = db->exec(QStringLiteral("SELECT _rid FROM client"));
        while (rows.next())
            kept << rows.value(0).toLongLong();
        EXPECT_TRUE(ledgerIsConsistent(*db, 12));
    }
    EXPECT_EQ(kept, readable);
    EXPECT_TRUE(damaged().isEmpty());

    // The log, saved as text, names the customers lost.
    QFile log(logFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("client.DB: lost C"))) << text.toStdString();
}

TEST_F(TableCheck, ATableUnlikeItsDefinitionIsRebuiltToItWithItsRows)
{
    struct Case {
        const char *change;
        const char *problem;
    };
    for (const Case &c : {Case{"DROP INDEX client__key", "index client__key is missing"},
                          Case{"ALTER TABLE client ADD COLUMN Extra TEXT", "field Extra is not in the table definitions"},
                          Case{"ALTER TABLE client DROP COLUMN Memo", "field Memo is missing"}}) {
        SCOPED_TRACE(c.change);
        books()->exec(QString::fromLatin1(c.change));
        const QString before = everyTable();
        const CliRun verified = runJson({QStringLiteral("verify")});
        EXPECT_TRUE(verified.out.contains(QString::fromLatin1(c.problem))) << verified.out.toStdString();
        const CliRun r = runJson({QStringLiteral("rebuild")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.json().value(QStringLiteral("rows_lost")).toInteger(), 0);
        EXPECT_TRUE(damaged().isEmpty());
        if (QString::fromLatin1(c.change).startsWith(QStringLiteral("DROP INDEX"))) {
            EXPECT_EQ(everyTable(), before);
        }
    }
}

TEST_F(TableCheck, SoundBooksAreLeftAlone)
{
    const QString before = everyTable();
    EXPECT_TRUE(damaged().isEmpty());
    const CliRun r = runJson({QStringLiteral("rebuild")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.json().value(QStringLiteral("rebuilt")).toArray().isEmpty());
    EXPECT_EQ(everyTable(), before);
}

TEST_F(TableCheck, VerifyAndRebuildEndWithASentenceInTheLanguageOfTheRun)
{
    const LanguageFiles texts = LanguageFiles::loadFromFolder(QStringLiteral(TAMRIK_SOURCE_DATA_DIR));
    const int tables = int(books()->presentTables().size());
    const auto lastLine = [](const CliRun &r) { return r.json().value(QStringLiteral("log")).toArray().last().toString(); };
    struct Case {
        const char *lang;
        Language language;
    };
    for (const Case &c : {Case{"en", Language::English}, Case{"big5", Language::Big5}, Case{"gb", Language::GB}}) {
        SCOPED_TRACE(c.lang);
        const auto sentence = [&](const char16_t *key, const QStringList &args) {
            return fillPlaceholders(texts.text(QStringView(key), c.language), args);
        };
        const auto inLanguage = [&](const char *command) {
            return runJson({QStringLiteral("--lang"), QString::fromLatin1(c.lang), QString::fromLatin1(command)});
        };
        books()->exec(QStringLiteral("DROP INDEX client__key"));
        const CliRun found = inLanguage("verify");
        EXPECT_EQ(found.code, 3);
        EXPECT_EQ(lastLine(found), sentence(u"TablesWithProblems", {QStringLiteral("1"), QString::number(tables), QStringLiteral("client.DB")}));
        const CliRun rebuilt = inLanguage("rebuild");
        EXPECT_EQ(rebuilt.code, 0) << rebuilt.err.toStdString();
        EXPECT_EQ(lastLine(rebuilt), sentence(u"TablesRebuilt", {QStringLiteral("1"), QString::number(tables), QStringLiteral("0")}));
        for (const char *command : {"verify", "rebuild"}) {
            const CliRun sound = inLanguage(command);
            EXPECT_EQ(sound.code, 0) << sound.err.toStdString();
            EXPECT_EQ(lastLine(sound), sentence(u"TablesSound", {QString::number(tables)}));
        }
    }
}

TEST(TableCheckSummary, ARebuildThatLeftTablesAsTheyWereSaysWhich)
{
    tablecheck::RebuildResult r;
    r.tables = 40;
    r.damaged = QStringList{QStringLiteral("gl.db"), QStringLiteral("client.DB"), QStringLiteral("Jnl.db")};
    r.rebuilt = QStringList{QStringLiteral("client.DB")};
    r.rowsLost = 7;
    const Message m = tablecheck::summaryLine(r);
    EXPECT_EQ(m.key, QStringLiteral("TablesNotRebuilt"));
    EXPECT_EQ(m.args, (QStringList{QStringLiteral("3"), QStringLiteral("40"), QStringLiteral("7"), QStringLiteral("gl.db, Jnl.db")}));
}

class SilentObserver : public tablecheck::Observer {
public:
    QStringList lines;
    void log(const Message &line) override { lines << (line.key.isEmpty() ? line.text : line.key); }
    void table(const QString &, qint64, int, int, int, int) override {}
    void phase(tablecheck::Phase, int, int) override {}
};

TEST(TableCheckWithoutTables, RebuildRefuses)
{
    QTemporaryDir empty;
    const auto db = Database::openFolder(empty.path(), loadTableDefinitions());
    SilentObserver observer;
    EXPECT_EQ(tablecheck::rebuildAll(*db, observer).tables, 0);
    EXPECT_EQ(observer.lines, QStringList{QStringLiteral("No qualified tables in the batch to process.")});
}

} // namespace
