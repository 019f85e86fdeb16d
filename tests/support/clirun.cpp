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

CliRun runCli(const QStringList &args, const QByteArray &input)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TAMRIK_USER"));
    env.remove(QStringLiteral("TAMRIK_PASSWORD"));
    p.setProcessEnvironment(env);
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tamrik-cli"));
    p.start(program, args);
    if (!p.waitForStarted())
        return {-1, {}, QStringLiteral("tamrik-cli cannot be started from %1: build it first").arg(program)};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QStringList supervisorLogon()
{
    return {QStringLiteral("--user"), QStringLiteral("supervisor"), QStringLiteral("--password"), QStringLiteral("quintela")};
}
