// The fixture of a command-line test: books in a data folder of the test's own (a schema on
// PostgreSQL when the tests run there), tamrik-cli run on
// them with a fixed today as the first user (or another logon), a batch of JSON lines, and the
// books opened to read back what the commands stored.
#pragma once

#include "shell/datafolder.h"
#include "store/database.h"
#include "support/clirun.h"
#include "support/pgcluster.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class CliBooks : public ::testing::Test {
protected:
    explicit CliBooks(const char *today = "2026-03-15") : m_today(QString::fromLatin1(today)) {}

    QTemporaryDir dir;
    // The books: a folder of the test's own, or a schema of the test cluster on PostgreSQL.
    QString data = PgCluster::wanted() ? PgCluster::shared().freshSchemaUrl() : dir.filePath(QStringLiteral("books"));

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
        return Database::isServerUrl(data) ? Database::openUrl(data, loadTableDefinitions())
                                           : Database::openFolder(data, loadTableDefinitions());
    }

private:
    QString m_today;
};
