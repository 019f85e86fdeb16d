// The backup and restore window, the verify and rebuild window and the emptying commands: a backup
// and a restore through the window bring the books back; a folder without an archive is refused
// and changes nothing; a volume below the smallest size is refused; the folder of the last backup
// is offered next time; verify fills the log from "StartVerify" to its summary, and rebuild ends
// with what it did; emptying the transactions asks twice, names the safety copy and then asks for
// the accounting year; after Clear All Data the next start asks for the company again.
#include "maintenance/ui/maintenancemenu.h"
#include "maintenance/ui/tfmbackup.h"
#include "maintenance/ui/tfmpack.h"
#include "shell/ui/startup.h"
#include "shell/ui/tfmlogon.h"
#include "shell/ui/tmainform.h"
#include "shell/upgrade.h"
#include "support/postingbooks.h"
#include "support/transferentry.h"
#include "support/windowkit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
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
    EXPECT_EQ(log->item(log->count() - 2)->text(), texts.text(u"VerifyCompleted"));
    EXPECT_EQ(log->item(log->count() - 1)->text(), texts.text(u"TablesSound").arg(form.tablesList()->count()));
    EXPECT_EQ(log->item(1)->text(), texts.text(u"Verifying").arg(form.tablesList()->item(0)->text()));
}

TEST_F(MaintenanceWindows, RebuildEndsItsLogWithWhatItDid)
{
    b.db().exec(QStringLiteral("DROP INDEX client__key"));
    TfmPack form(services());
    form.show();
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("ButtonFixAll")), Qt::LeftButton);
    const QListWidget *log = form.logList();
    EXPECT_EQ(log->item(log->count() - 1)->text(),
              texts.text(u"TablesRebuilt").arg(QStringLiteral("1"), QString::number(form.tablesList()->count()), QStringLiteral("0")));
}

TEST_F(MaintenanceWindows, AVolumeBelowTheSmallestSizeIsRefusedByTheWindow)
{
    TfmBackup form(services(), TfmBackup::Mode::Backup);
    form.show();
    form.folderBox()->setEditText(archives.filePath(QStringLiteral("new")));
    form.volumeBox()->setValue(1);
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("BitBtnOk")), Qt::LeftButton);
    EXPECT_EQ(b.prompter.shown, QStringList{QStringLiteral("VolumeTooSmall")});
    EXPECT_EQ(form.outcome().result, ArchiveResult::VolumeTooSmall);
    EXPECT_FALSE(QFileInfo::exists(archives.filePath(QStringLiteral("new"))));
}

TEST_F(MaintenanceWindows, RestoreOffersTheFolderOfTheLastBackup)
{
    const QString usual = TfmBackup(services(), TfmBackup::Mode::Restore).folderBox()->currentText();
    const QString folder = archives.filePath(QStringLiteral("Friday"));
    runWindow(TfmBackup::Mode::Backup, folder);
    for (const TfmBackup::Mode mode : {TfmBackup::Mode::Restore, TfmBackup::Mode::Backup}) {
        TfmBackup form(services(), mode);
        EXPECT_EQ(form.folderBox()->currentText(), folder);
        EXPECT_EQ(form.folderBox()->findText(usual), 1); // the usual place stays offered
    }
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

TEST_F(MaintenanceWindows, AfterClearAllDataTheNextStartAsksForTheCompanyAgain)
{
    b.session.currentUserId = QStringLiteral("SUPERVISOR");
    ASSERT_EQ(b.db().exec(QStringLiteral("UPDATE company SET EName = 'Kowloon Trading', CurCode = 'HKD'")).numRowsAffected(), 1);
    ShellServices s = services();
    TfmLogon logon(b.db(), b.session, b.prompter, texts);
    TMainForm main(s, logon);
    // The windows the start opens, each closed as soon as it shows.
    QStringList opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened << modal->objectName();
            modal->close();
        }
    });
    closer.start(10);
    askForCompanyDetails(main, b.db());
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();

    b.prompter.answers = {true, true};
    clearAllDataCommand(s, nullptr);
    ASSERT_EQ(b.books.count(QStringLiteral("acchart")), 0);
    // The next start opens the books (stamping the data version into the empty company record),
    // then asks for the company, its currency and its numbers as for new books.
    upgradeOnOpening(b.db(), b.session, true);
    ASSERT_EQ(b.books.count(QStringLiteral("company")), 1);
    opened.clear();
    askForCompanyDetails(main, b.db());
    EXPECT_EQ(opened, (QStringList{QStringLiteral("fmCompany"), QStringLiteral("fmCurrency"), QStringLiteral("fmSystemNo")}));
}
