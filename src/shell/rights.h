// The rights model: one NRight.db row per user and function ID with a flag per right. The
// checks read the shared table every time, so a right granted on one workstation counts on
// the others at their next check. Only rows of this program's functions (GL) are looked at.
#pragma once

#include <QString>
#include <optional>

class Database;
class Prompter;
struct Session;

enum class Right { Read, New, Edit, Delete, Approve };

// The function whose rights guard user administration itself.
inline constexpr int UserControlFunction = 28100;

// The rights table's field of a right ("Read", "New", ...), and back, case-insensitive.
[[nodiscard]] QString rightField(Right right);
[[nodiscard]] std::optional<Right> rightFromName(const QString &name);

// Whether the user's row for the function carries the right; a missing row is no right.
// Knows nothing of "SUPERVISOR": that is the gate's business.
[[nodiscard]] bool hasRight(Database &db, const QString &userId, int functionId, Right right);

// The checks every window makes for the logged-on user.
[[nodiscard]] bool HasReadRight(Database &db, const Session &session, int functionId);
[[nodiscard]] bool HasNewRight(Database &db, const Session &session, int functionId);
[[nodiscard]] bool HasEditRight(Database &db, const Session &session, int functionId);
[[nodiscard]] bool HasDeleteRight(Database &db, const Session &session, int functionId);

// The rights gate: passes when the logged-on user has the right or is "SUPERVISOR";
// otherwise shows the warning "NoRight" and answers false.
bool rightsGate(Database &db, const Session &session, Prompter &prompter, int functionId, Right right);
