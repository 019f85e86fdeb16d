// A throwaway PostgreSQL server for tests: a cluster made with initdb in a temporary folder,
// run by an unprivileged user (the server refuses root), reached over a unix socket in that
// folder only, and stopped and removed when the test program ends.
//
// The user's data location (XDG_DATA_HOME), where copies of books on a server are kept, is a
// folder of the cluster's too, so that no run sees another's copies.
//
// Setting TAMRIK_TEST_DATABASE=postgresql runs a test program's books on it: every TempBooks
// then lives in a schema of its own. Without the server binaries those runs skip every test
// with one line saying so.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

class PgCluster {
public:
    // Whether this test program runs its books on PostgreSQL.
    [[nodiscard]] static bool wanted();
    // The folder of initdb and pg_ctl; empty when the server is not installed.
    [[nodiscard]] static QString binFolder();
    // The cluster of this test program, started on first use; throws std::runtime_error with the
    // server's log when it cannot be started.
    static PgCluster &shared();

    // The address of a new, empty schema.
    [[nodiscard]] QString freshSchemaUrl();
    // The address of a schema by name.
    [[nodiscard]] QString url(const QString &schema) const;

    ~PgCluster();
    PgCluster(const PgCluster &) = delete;
    PgCluster &operator=(const PgCluster &) = delete;

private:
    PgCluster();

    QTemporaryDir m_dir;
    bool m_running = false;
    int m_schemas = 0;
};
