// The backup and restore window, the verify and rebuild window and the emptying command: a backup
// and a restore through the window bring the books back; a folder without an archive is refused
// and changes nothing; verify fills the log from "StartVerify" to "VerifyCompleted"; emptying the
// transactions asks twice, names the safety copy and then asks for the accounting year.
#include "maintenance/ui/maintenancemenu.h"
#include "maintenance/ui/tfmbackup.h"
#include "maintenance/ui/tfmpack.h"
#include "support/postingbooks.h"
#include "support/transferentry.h"
#include "support/windowkit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

struct MaintenanceWindows : ::testing::Test, WindowKit {
    PostingBooks b;
    QTemporaryDir archives;
    ShellServices services() { return {b.db(), b.session, b.prompter, texts, settings, nullptr, b.md.get()}; }

    void SetUp() override
    {
        enterTransfer(*b.md, QDate(2026, 3, 2), QString::fromLatin1(PostingBooks::Rent),
                      QString::fromLatin1(PostingBooks::Cash), whole(90));
    }

    // Runs the window in one direction on a folder, as the user would: the folder typed, OK pressed.
    void runWindow(TfmBackup::Mode mode, const QString &folder)
    {
        TfmBackup form(services(), mode);
        form.show();
        form.folderBox()->setEditText(folder);
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("BitBtnOk")), Qt::LeftButton);
        EXPECT_TRUE(form.findChild<QPushButton *>(QStringLiteral("BitBtnOk"))->isEnabled());
        EXPECT_FALSE(form.findChild<QPushButton *>(QStringLiteral("BitBtnAbort"))->isEnabled());
    }
};

} // namespace

TEST_F(MaintenanceWindows, BackupAndRestoreThroughTheWindowBringTheBooksBack)
{
    const QString before = b.snapshot();
    runWindow(TfmBackup::Mode::Backup, archives.path());
    EXPECT_EQ(b.prompter.shown, (QStringList{QStringLiteral("InsertFirstDisk"), QStringLiteral("BackupCompleted")}));

    enterTransfer(*b.md, QDate(2026, 3, 9), QString::fromLatin1(PostingBooks::Rent), QString::fromLatin1(PostingBooks::Cash),
                  whole(10));
    ASSERT_NE(b.snapshot(), before);
    b.prompter.shown.clear();
    runWindow(TfmBackup::Mode::Restore, archives.path());
    EXPECT_EQ(b.prompter.shown, (QStringList{QStringLiteral("InsertRestoreDisk"), QStringLiteral("RestoreCompleted")}));
    EXPECT_EQ(b.snapshot(), before);
}

TEST_F(MaintenanceWindows, RestoreWithoutAnArchiveOrAFolderChangesNothing)
{
    const QString before = b.snapshot();
    runWindow(TfmBackup::Mode::Restore, QString());
    runWindow(TfmBackup::Mode::Restore, archives.path());
    EXPECT_EQ(b.prompter.shown, (QStringList{QStringLiteral("Please Select Drive first!"), QStringLiteral("InsertRestoreDisk"),
                                             QStringLiteral("NoZipFile")}));
    EXPECT_EQ(b.snapshot(), before);
}

TEST_F(MaintenanceWindows, VerifyLogsEveryTableFromStartToEnd)
{
    TfmPack form(services());
    form.show();
    ASSERT_GT(form.tablesList()->count(), 10);
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("ButtonVerifyOnly")), Qt::LeftButton);
    const QListWidget *log = form.logList();
    ASSERT_GT(log->count(), form.tablesList()->count());
    EXPECT_EQ(log->item(0)->text(), texts.text(u"StartVerify"));
    EXPECT_EQ(log->item(log->count() - 1)->text(), texts.text(u"VerifyCompleted"));
    EXPECT_EQ(log->item(1)->text(), texts.text(u"Verifying").arg(form.tablesList()->item(0)->text()));
}

TEST_F(MaintenanceWindows, EmptyingTheTransactionsAsksTwiceThenForTheYear)
{
    ShellServices s = services();
    b.prompter.answers = {true, false};
    emptyAllTransactionsCommand(s, nullptr);
    EXPECT_EQ(b.books.count(QStringLiteral("Jnl")), 2);

    b.prompter.shown.clear();
    QString yearWindow;
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            yearWindow = modal->objectName();
            modal->close();
        }
    });
    emptyAllTransactionsCommand(s, nullptr);
    EXPECT_EQ(b.books.count(QStringLiteral("Jnl")), 0);
    EXPECT_EQ(b.prompter.shown, (QStringList{QStringLiteral("ClearAllTransation"), QStringLiteral("ClearAllTransation2"),
                                             QStringLiteral("BooksEmptied")}));
    EXPECT_FALSE(yearWindow.isEmpty());
    EXPECT_TRUE(b.consistent());
}
