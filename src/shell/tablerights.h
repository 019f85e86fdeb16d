// Who may read a table of the books as it stands (the command line's dump): whoever may open a
// window or report that shows the table's rows, so a table gives away nothing its windows keep
// from the user. Read on any one of those functions is enough. The accounting periods, whose
// window has no rights gate, are open to every user; the users and rights, and every table no
// function shows (the sister product's tables among them), belong to user control.
#pragma once

#include <QList>
#include <QStringView>

class Database;
class Prompter;
struct Session;

// The functions whose window or report shows the rows of the table, named by its file name in
// any letter case with or without the extension; empty for a table every user may read.
[[nodiscard]] QList<int> functionsShowingTable(QStringView fileName);

// The read gate of a table: passes for "SUPERVISOR" and for a user with the Read right of one of
// the functions showing the table; otherwise shows the warning "NoRight" and answers false.
bool tableReadGate(Database &db, const Session &session, Prompter &prompter, QStringView fileName);
