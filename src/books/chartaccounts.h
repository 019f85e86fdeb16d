// What the chart of accounts says of a code a voucher names: every line's account must be in the
// chart, and the bank account of an income or expense voucher a bank account of it. The rules
// check here, so a window, the command line and a batch can never store what the chart refuses.
#pragma once

#include <QString>

class Database;
class Prompter;

enum class ChartAccount { Missing, Plain, Bank };

[[nodiscard]] ChartAccount chartAccount(Database &db, const QString &code);

// "NoAccountCode" naming the code when it is not in the chart; false then.
bool requireChartAccount(Database &db, Prompter &prompter, const QString &code);
// "NotBankAccount" naming the code when it is not a bank account of the chart; false then.
bool requireBankAccount(Database &db, Prompter &prompter, const QString &code);
