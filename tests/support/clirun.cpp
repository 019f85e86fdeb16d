#include "support/clirun.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QProcess>

QStringList CliRun::outLines() const
{
    return out.split(u'\n', Qt::SkipEmptyParts);
}

QJsonObject CliRun::json(int line) const
{
    const QStringList lines = outLines();
    return lines.size() > line ? QJsonDocument::fromJson(lines[line].toUtf8()).object() : QJsonObject();
}

CliProcess::CliProcess(const QStringList &args, const QByteArray &input) : m_process(std::make_unique<QProcess>())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TAMRIK_USER"));
    env.remove(QStringLiteral("TAMRIK_PASSWORD"));
    m_process->setProcessEnvironment(env);
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tamrik-cli"));
    m_process->start(program, args);
    if (!m_process->waitForStarted()) {
        m_notStarted = QStringLiteral("tamrik-cli cannot be started from %1: build it first").arg(program);
        return;
    }
    // Written now, not when the test next waits on this process: the others run meanwhile.
    m_process->write(input);
    while (m_process->bytesToWrite() > 0 && m_process->waitForBytesWritten())
        ;
    m_process->closeWriteChannel();
}

CliProcess::CliProcess(CliProcess &&) noexcept = default;
CliProcess::~CliProcess() = default;

CliRun CliProcess::finish()
{
    if (!m_notStarted.isEmpty())
        return {-1, {}, m_notStarted};
    m_process->waitForFinished(120000);
    return {m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1,
            QString::fromUtf8(m_process->readAllStandardOutput()), QString::fromUtf8(m_process->readAllStandardError())};
}

void CliProcess::kill()
{
    m_process->kill();
    m_process->waitForFinished();
}

CliRun runCli(const QStringList &args, const QByteArray &input)
{
    return CliProcess(args, input).finish();
}

QStringList supervisorLogon()
{
    return {QStringLiteral("--user"), QStringLiteral("supervisor"), QStringLiteral("--password"), QStringLiteral("quintela")};
}
