// The fixture of a command-line test: books in a data folder of the test's own (a schema on
// PostgreSQL when the tests run there), tamrik-cli run on them with a fixed today as the first user (or another logon), a batch of JSON lines, and the
// books opened to read back what the commands stored.
#pragma once

#include "shell/datafolder.h"
#include "store/database.h"
#include "support/clirun.h"
#include "support/pgcluster.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The --data of a command-line test's books: "books" in the test's own folder, or a fresh schema
// of the test cluster when the tests run on PostgreSQL.
[[nodiscard]] inline QString testBooksData(const QTemporaryDir &dir)
{
    return PgCluster::wanted() ? PgCluster::shared().freshSchemaUrl() : dir.filePath(QStringLiteral("books"));
}

// Those books opened, to read back what the commands stored.
[[nodiscard]] inline std::unique_ptr<Database> openTestBooks(const QString &data)
{
    return Database::isServerUrl(data) ? Database::openUrl(data, loadTableDefinitions())
                                       : Database::openFolder(data, loadTableDefinitions());
}

class CliBooks : public ::testing::Test {
protected:
    explicit CliBooks(const char *today = "2026-03-15") : m_today(QString::fromLatin1(today)) {}

    QTemporaryDir dir;
    QString data = testBooksData(dir);

    CliRun runAs(const QStringList &logon, const QStringList &args, const QByteArray &input = {}) const
    {
        return runCli(QStringList{QStringLiteral("--data"), data, QStringLiteral("--today"), m_today} + logon + args,
                      input);
    }
    CliRun run(const QStringList &args, const QByteArray &input = {}) const
    {
        return runAs(supervisorLogon(), args, input);
    }
    CliRun batch(const QByteArray &lines) const { return run({QStringLiteral("batch")}, lines); }

    [[nodiscard]] std::unique_ptr<Database> books() const
    {
        return openTestBooks(data);
    }

private:
    QString m_today;
};
