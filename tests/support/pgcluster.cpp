#include "support/pgcluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace {

std::unique_ptr<PgCluster> &instance()
{
    static std::unique_ptr<PgCluster> cluster;
    return cluster;
}

// The server refuses to run as root: root hands it to the postgres user, or nobody.
const passwd *serverUser()
{
    if (geteuid() != 0)
        return nullptr;
    if (const passwd *pw = getpwnam("postgres"))
        return pw;
    return getpwnam("nobody");
}

// Runs a server program as the server's user; the output, for the message of a failure.
bool runServerTool(const QString &tool, const QStringList &args, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString program = QDir(PgCluster::binFolder()).filePath(tool);
    if (const passwd *pw = serverUser())
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QString::fromLocal8Bit(pw->pw_name),
                                                       QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    *output = QString::fromLocal8Bit(p.readAll()) + p.errorString();
    return ok;
}

} // namespace

// Stops the cluster when the tests are over, while the application object still stands.
class PgClusterStop : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (PgCluster::wanted() && PgCluster::binFolder().isEmpty())
            GTEST_SKIP() << "PostgreSQL server binaries (/usr/lib/postgresql/*/bin/initdb) are not installed: "
                            "the tests on PostgreSQL are skipped";
    }
    void TearDown() override { instance().reset(); }
};

namespace {
[[maybe_unused]] const auto *const stopAtEnd = ::testing::AddGlobalTestEnvironment(new PgClusterStop);
}

bool PgCluster::wanted()
{
    return qEnvironmentVariable("TAMRIK_TEST_DATABASE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

QString PgCluster::binFolder()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    for (const QString &v : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed))
        if (QFile::exists(versions.filePath(v + QStringLiteral("/bin/initdb"))))
            return versions.filePath(v + QStringLiteral("/bin"));
    return {};
}

PgCluster &PgCluster::shared()
{
    if (!instance())
        instance().reset(new PgCluster);
    return *instance();
}

PgCluster::PgCluster() : m_dir(QDir::temp().filePath(QStringLiteral("tamrik-pg-XXXXXX")))
{
    if (binFolder().isEmpty())
        throw std::runtime_error("the PostgreSQL server binaries are not installed");
    if (const passwd *pw = serverUser(); pw && chown(QFile::encodeName(m_dir.path()).constData(), pw->pw_uid, pw->pw_gid) != 0)
        throw std::runtime_error("cannot hand the cluster folder to the server's user");
    const QString data = QDir(m_dir.path()).filePath(QStringLiteral("data"));
    QString out;
    if (!runServerTool(QStringLiteral("initdb"),
                       {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("--auth=trust"),
                        QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("-N")},
                       &out))
        throw std::runtime_error("initdb failed: " + out.toStdString());
    // No TCP port: the socket in the cluster's own folder cannot clash with another server.
    const QString options = QStringLiteral("-p 5432 -k %1 -c listen_addresses= -c fsync=off -c max_connections=40").arg(m_dir.path());
    if (!runServerTool(QStringLiteral("pg_ctl"),
                       {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                        QDir(m_dir.path()).filePath(QStringLiteral("log")), QStringLiteral("-w"), QStringLiteral("start")},
                       &out)) {
        QFile log(QDir(m_dir.path()).filePath(QStringLiteral("log")));
        log.open(QIODevice::ReadOnly);
        throw std::runtime_error("pg_ctl start failed: " + out.toStdString() + log.readAll().toStdString());
    }
    m_running = true;
    // Copies of books on a server are kept in the user's data location: this run's own, in the
    // cluster's folder, for this program and the programs it starts.
    qputenv("XDG_DATA_HOME", QFile::encodeName(QDir(m_dir.path()).filePath(QStringLiteral("share"))));
}

PgCluster::~PgCluster()
{
    if (!m_running)
        return;
    QString out;
    runServerTool(QStringLiteral("pg_ctl"),
                  {QStringLiteral("-D"), QDir(m_dir.path()).filePath(QStringLiteral("data")), QStringLiteral("-m"),
                   QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
                  &out);
}

QString PgCluster::url(const QString &schema) const
{
    return QStringLiteral("postgresql://postgres@localhost/postgres?host=%1&schema=%2").arg(m_dir.path(), schema);
}

QString PgCluster::freshSchemaUrl()
{
    return url(QStringLiteral("books%1").arg(++m_schemas));
}
