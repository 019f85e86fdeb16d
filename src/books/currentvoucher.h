// The lines of the voucher being entered, as the voucher rules of every kind treat them: summed
// and re-posted with the line display frozen (the line the user stood on is current again
// afterwards), deleted one by one through the line rules, and numbered on from the stored lines.
#pragma once

#include <QString>
#include <functional>

class Database;
class Dataset;
struct Session;
struct VoucherLayout;

// Calls `each` on every line of the current voucher in line order; afterwards the line that was
// current is current again.
void forEachLine(Dataset &lines, const std::function<void(Dataset &)> &each);

// Re-posts every line of the current voucher so that it takes the header's period: each line is
// edited, given the header's Period and posted, with the re-posting flag set (no control-account
// dialogs, no open-item or customer and vendor balance updates). The flag is put back as it was,
// also when a line fails.
void repostLines(Dataset &header, Dataset &lines, Session &session);

// Deletes every line of the current voucher, each through the line rules.
void deleteAllLines(Dataset &lines);

// The number the next new line of a stored voucher takes: its highest ItemNo + 1, 1 without
// lines.
[[nodiscard]] int nextLineNumber(Database &db, const VoucherLayout &layout, const QString &number);

// Gives the voucher being added another number (the one it had was stored by someone else
// meanwhile): every line moves to the new number and is re-posted, so its journal row follows
// and nothing stays behind under the old number.
void renumberVoucher(Dataset &header, Dataset &lines, Dataset &jnl, const VoucherLayout &layout, Session &session,
                     const QString &number);
