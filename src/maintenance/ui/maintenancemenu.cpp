// The menu commands of backup, restore and the database tools (see maintenancemenu.h).
#include "maintenance/ui/maintenancemenu.h"

#include "ledger/ui/tfmacstart.h"
#include "maintenance/emptybooks.h"
#include "maintenance/ui/tfmbackup.h"
#include "maintenance/ui/tfmpack.h"
#include "store/prompter.h"
#include "store/session.h"

#include <QApplication>
#include <exception>

namespace {

template <typename Empty>
void emptyThenAskTheYear(ShellServices &s, QWidget *parent, Empty empty)
{
    EmptyOutcome outcome;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        outcome = empty();
    } catch (const std::exception &e) {
        // One transaction: nothing of it stays.
        QApplication::restoreOverrideCursor();
        s.prompter.show(Message::plain(QString::fromStdString(e.what()), Message::Kind::Error));
        return;
    }
    QApplication::restoreOverrideCursor();
    if (outcome.result != EmptyOutcome::Result::Done)
        return;
    s.prompter.show(Message::byKey(u"BooksEmptied").with(outcome.safetyCopy));
    // The program itself sets the new year, whatever the user's rights on the company record.
    const bool before = s.session.systemUpdating;
    s.session.systemUpdating = true;
    TfmACStart(s, parent).exec();
    s.session.systemUpdating = before;
}

} // namespace

void openBackupWindow(ShellServices &services, QWidget *parent)
{
    TfmBackup(services, TfmBackup::Mode::Backup, parent).exec();
}

void openRestoreWindow(ShellServices &services, QWidget *parent)
{
    TfmBackup(services, TfmBackup::Mode::Restore, parent).exec();
}

void openVerifyAndRebuild(ShellServices &services, QWidget *parent)
{
    TfmPack(services, parent).exec();
}

void emptyAllTransactionsCommand(ShellServices &services, QWidget *parent)
{
    emptyThenAskTheYear(services, parent, [&] { return emptyAllTransactions(services.db, services.session, services.prompter); });
}

void clearAllDataCommand(ShellServices &services, QWidget *parent)
{
    emptyThenAskTheYear(services, parent, [&] { return clearAllData(services.db, services.prompter); });
}
