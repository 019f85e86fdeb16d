// tamrik-cli run as a process, as scripts run it, for command-line tests: the exit code, stdout
// and stderr, and the JSON result lines. The program is the one built beside the test.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

struct CliRun {
    int code = -1;
    QString out;
    QString err;

    [[nodiscard]] QStringList outLines() const;
    // A line of stdout as a JSON object; empty when there is no such line.
    [[nodiscard]] QJsonObject json(int line = 0) const;
};

// Runs tamrik-cli with the arguments and stdin, without TAMRIK_USER and TAMRIK_PASSWORD.
[[nodiscard]] CliRun runCli(const QStringList &args, const QByteArray &input = {});

// The logon of the first user of new books.
[[nodiscard]] QStringList supervisorLogon();
