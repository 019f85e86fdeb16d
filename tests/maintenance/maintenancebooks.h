// Books for the maintenance tests: a year of monthly periods from January 2026 with the default
// chart, an account with an opening balance and a transfer, an income and an expense voucher
// entered through tamrik-cli, and a customer and a vendor each owing an opening and a later invoice
// (the customer paid part of the opening one). The whole books
// and the whole data folder can be read back as text and bytes, to tell whether anything changed.
#pragma once

#include "support/clibooks.h"

#include <QByteArray>
#include <QString>
#include <map>

class MaintenanceBooks : public CliBooks {
protected:
    void SetUp() override;

    // Every row of every table, in row order, as text.
    [[nodiscard]] QString everyTable() const;
    // Every file under the data folder with its bytes.
    [[nodiscard]] std::map<QString, QByteArray> folderBytes() const;

    CliRun runJson(const QStringList &args) const { return run(QStringList{QStringLiteral("--json")} + args); }
};

// Every row of every table of the database, in row order, as text.
[[nodiscard]] QString tablesAsText(Database &db);
