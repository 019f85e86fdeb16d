// tamrik-cli run as a process, as scripts run it, for command-line tests: the exit code, stdout
// and stderr, and the JSON result lines. The program is the one built beside the test.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

class QProcess;

struct CliRun {
    int code = -1;
    QString out;
    QString err;

    [[nodiscard]] QStringList outLines() const;
    // A line of stdout as a JSON object; empty when there is no such line.
    [[nodiscard]] QJsonObject json(int line = 0) const;
};

// tamrik-cli started with the arguments and stdin, without TAMRIK_USER and TAMRIK_PASSWORD, and
// left running: several at once stand for several workstations.
class CliProcess {
public:
    CliProcess(const QStringList &args, const QByteArray &input = {});
    CliProcess(CliProcess &&) noexcept;
    ~CliProcess();
    // Waits for the end; code -1 when it did not start or was killed.
    CliRun finish();
    // Ends it at once, as a power cut or the task manager would, in the middle of what it does.
    void kill();

private:
    std::unique_ptr<QProcess> m_process;
    QString m_notStarted;
};

// Runs tamrik-cli to its end.
[[nodiscard]] CliRun runCli(const QStringList &args, const QByteArray &input = {});

// The logon of the first user of new books.
[[nodiscard]] QStringList supervisorLogon();
