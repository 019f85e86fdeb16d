// The spine's windows offscreen: logon by keyboard, a refused password, language switching, the
// questions' default answers, the menus' Alt letters, the keyboard back after a command.
#include "base/settings.h"
#include "shell/ui/messageboxprompter.h"
#include "shell/ui/tabout.h"
#include "shell/ui/tfmlogon.h"
#include "shell/ui/tmainform.h"
#include "shell/ui/uitexts.h"
#include "shell/ui/uppercaseedit.h"
#include "store/session.h"
#include "support/qtprinters.h"
#include "support/scriptedprompter.h"
#include "support/tempbooks.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct ShellFixture : ::testing::Test {
    TempBooks books;
    Session session;
    ScriptedPrompter prompter;
    UiTexts texts{LanguageFiles::loadFromFolder(QStringLiteral(TAMRIK_SOURCE_DATA_DIR))};
    QTemporaryDir iniDir;
    Settings settings{iniDir.filePath(QStringLiteral("NUVAR2.INI"))};
};

} // namespace

TEST_F(ShellFixture, LogonWithALowerCaseIdSucceeds)
{
    TfmLogon logon(books.db(), session, prompter, texts);
    logon.show();
    QTest::keyClicks(logon.userName(), QStringLiteral("supervisor"));
    EXPECT_EQ(logon.userName()->text(), "SUPERVISOR");
    QTest::keyClicks(logon.userPin(), QStringLiteral("quintela"));
    QTest::keyClick(logon.userPin(), Qt::Key_Return);
    EXPECT_EQ(logon.result(), QDialog::Accepted);
    EXPECT_EQ(session.currentUserId, "SUPERVISOR");
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(logon.userName()->text().isEmpty()); // closing clears the boxes
}

TEST_F(ShellFixture, AWrongPasswordIsRefusedAndTheFormStays)
{
    TfmLogon logon(books.db(), session, prompter, texts);
    logon.show();
    QTest::keyClicks(logon.userName(), QStringLiteral("SUPERVISOR"));
    QTest::keyClicks(logon.userPin(), QStringLiteral("WRONG"));
    QTest::keyClick(logon.userPin(), Qt::Key_Return);
    EXPECT_EQ(prompter.shown, QStringList{"WrongPass"});
    EXPECT_TRUE(logon.isVisible());
    EXPECT_TRUE(session.currentUserId.isEmpty());
    EXPECT_EQ(logon.userPin()->selectedText(), "WRONG"); // ready to be typed over
}

TEST_F(ShellFixture, SwitchingLanguageRetranslatesTheMainMenu)
{
    session.currentUserId = QStringLiteral("SUPERVISOR");
    TfmLogon logon(books.db(), session, prompter, texts);
    TMainForm main(ShellServices{books.db(), session, prompter, texts, settings, nullptr}, logon);
    texts.installKeys({});
    main.show();
    QAction *transfer = main.action(QStringLiteral("GeneralVoucher1"));
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->text(), "&Transfer Voucher Entry");
    QTest::keyClick(&main, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(texts.language(), Language::Big5);
    EXPECT_EQ(transfer->text(), texts.files().text(u"TMainForm.GeneralVoucher1", Language::Big5));
    EXPECT_NE(transfer->text(), "&Transfer Voucher Entry");
    EXPECT_EQ(main.menuBar()->actions().first()->text(), texts.files().text(u"TMainForm.System1", Language::Big5));
    QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // either letter case
    EXPECT_EQ(texts.language(), Language::GB);
    QTest::keyClick(&main, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(transfer->text(), "&Transfer Voucher Entry");
    // Hidden items stay hidden; commands whose windows do not exist yet are disabled.
    EXPECT_FALSE(main.action(QStringLiteral("AccountReceivableVoucher1"))->isVisible());
    EXPECT_FALSE(main.action(QStringLiteral("GenernalLedgerReport1"))->isVisible());
    EXPECT_TRUE(main.action(QStringLiteral("HelpAboutItem"))->isEnabled());
}

TEST_F(ShellFixture, ACommandPassesTheRightsGateFirst)
{
    session.currentUserId = QStringLiteral("CLERK"); // no rights rows at all
    TfmLogon logon(books.db(), session, prompter, texts);
    TMainForm main(ShellServices{books.db(), session, prompter, texts, settings, nullptr}, logon);
    bool opened = false;
    const MenuCommand trialBalance{QStringLiteral("TMainForm.TrialBalanceReport1"), 33000, false, false,
                                   [&](ShellServices &, QWidget *) { opened = true; }};
    EXPECT_FALSE(main.runCommand(trialBalance));
    EXPECT_FALSE(opened);
    EXPECT_EQ(prompter.shown, QStringList{"NoRight"});
    session.currentUserId = QStringLiteral("SUPERVISOR");
    EXPECT_TRUE(main.runCommand(trialBalance));
    EXPECT_TRUE(opened);
}

// Enter in a question answers with its default button: No where Yes would throw work away or
// rewrite the books. The disk prompts, which ask for a disk and then to go on, show OK and Cancel.
TEST_F(ShellFixture, EnterAnswersNoToAQuestionThatThrowsWorkAway)
{
    MessageBoxPrompter boxes(texts);
    const QStringList yesNo{QStringLiteral("Yes"), QStringLiteral("No")};
    const QStringList okCancel{QStringLiteral("OK"), QStringLiteral("Cancel")};
    struct Case {
        Message question;
        bool answer;
        QStringList buttons;
    };
    const Case cases[] = {
        {Message::byKey(u"AbortRecord"), false, yesNo},
        {Message::byKey(u"DeleteRecord").with(QStringLiteral("1000")), false, yesNo},
        {Message::byKey(u"DeleteUser").with(QStringLiteral("CLERK")), false, yesNo},
        {Message::plain(QStringLiteral("Delete record?")), false, yesNo},
        {Message::byKey(u"YearEnd", Message::Kind::Warning), false, yesNo},
        {Message::byKey(u"ConfirmYearEnd", Message::Kind::Warning), false, yesNo},
        {Message::byKey(u"ClearAllTransation", Message::Kind::Warning), false, yesNo},
        {Message::byKey(u"ClearAllTransation2", Message::Kind::Warning), false, yesNo},
        {Message::byKey(u"ClearAllData", Message::Kind::Warning), false, yesNo},
        {Message::byKey(u"ClearAllData2", Message::Kind::Warning), false, yesNo},
        {Message::byKey(u"InsertRestoreDisk").with(QStringLiteral("/media/floppy")), false, okCancel},
        {Message::byKey(u"InsertFirstDisk").with(QStringLiteral("/media/floppy")), true, okCancel},
        {Message::byKey(u"InsertDiskNo").with(QStringLiteral("2")), true, okCancel},
        {Message::byKey(u"InsertLastDisk"), true, okCancel},
        {Message::byKey(u"EditRecord").with(QStringLiteral("1000")), true, yesNo},
        {Message::byKey(u"PrintVoucher").with(QStringLiteral("GV000001")), true, yesNo},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.question.key + c.question.text).toStdString());
        QStringList shownButtons;
        QTimer::singleShot(0, [&shownButtons] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *b : box->buttons())
                shownButtons << b->text().remove(u'&');
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(boxes.confirm(c.question), c.answer);
        shownButtons.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(shownButtons, expected);
    }
}

// The tool buttons: an icon over a short label, the whole command in the hint, and the row no
// wider than a 1280-pixel screen in any language.
TEST_F(ShellFixture, TheToolButtonsFitA1280PixelScreenInEveryLanguage)
{
    session.currentUserId = QStringLiteral("SUPERVISOR");
    TfmLogon logon(books.db(), session, prompter, texts);
    TMainForm main(ShellServices{books.db(), session, prompter, texts, settings, nullptr}, logon);
    auto *panel = main.findChild<QToolBar *>(QStringLiteral("Panel1"));
    ASSERT_NE(panel, nullptr);
    for (Language l : allLanguages) {
        SCOPED_TRACE(languageName(l).toStdString());
        texts.setLanguage(l);
        EXPECT_LE(panel->sizeHint().width(), 1280);
        for (QAction *a : panel->actions()) {
            if (a->isSeparator() || a->objectName().isEmpty())
                continue;
            SCOPED_TRACE(a->objectName().toStdString());
            EXPECT_FALSE(a->icon().isNull());
            EXPECT_FALSE(a->text().isEmpty());
            EXPECT_LE(a->text().size(), a->toolTip().size());
        }
    }
}

// A switch re-titles an open window at once, and no program name is added to any title (a
// name set beside the titles would be the one of the language before).
TEST_F(ShellFixture, WindowTitlesFollowALanguageSwitchAtOnce)
{
    session.currentUserId = QStringLiteral("SUPERVISOR");
    TfmLogon logon(books.db(), session, prompter, texts);
    TMainForm main(ShellServices{books.db(), session, prompter, texts, settings, nullptr}, logon);
    TAboutBox about(texts);
    for (Language l : {Language::Big5, Language::GB, Language::English}) {
        texts.setLanguage(l);
        EXPECT_EQ(about.windowTitle(), texts.files().text(u"TAboutBox.Caption", l));
        EXPECT_EQ(main.windowTitle(), texts.files().text(u"TMainForm.Caption", l));
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    }
}

// Alt and a letter reach every item of every menu of the main window, in every language: each
// visible item has its letter, and no two items of one menu share one.
TEST_F(ShellFixture, EveryMenuItemHasItsOwnAltLetterInEveryLanguage)
{
    session.currentUserId = QStringLiteral("SUPERVISOR");
    TfmLogon logon(books.db(), session, prompter, texts);
    TMainForm main(ShellServices{books.db(), session, prompter, texts, settings, nullptr}, logon);
    for (Language l : allLanguages) {
        SCOPED_TRACE(languageName(l).toStdString());
        texts.setLanguage(l);
        const std::function<void(const QString &, const QList<QAction *> &)> walk =
            [&walk](const QString &menu, const QList<QAction *> &items) {
                QHash<int, QString> taken;
                for (QAction *a : items) {
                    if (!a->isVisible() || a->isSeparator())
                        continue;
                    SCOPED_TRACE((menu + QStringLiteral(" > ") + a->text()).toStdString());
                    const QKeySequence letter = QKeySequence::mnemonic(a->text());
                    EXPECT_FALSE(letter.isEmpty()) << "no Alt letter";
                    if (!letter.isEmpty()) {
                        const int key = letter[0].toCombined();
                        EXPECT_FALSE(taken.contains(key)) << "same letter as " << taken.value(key).toStdString();
                        taken.insert(key, a->text());
                    }
                    if (a->menu())
                        walk(a->text(), a->menu()->actions());
                }
            };
        walk(QStringLiteral("menu bar"), main.menuBar()->actions());
    }
}

// When a command's window closes, the keyboard is the main window's again: a menu opens by its
// Alt letter without a click first.
TEST_F(ShellFixture, TheMainWindowHasTheKeyboardAgainWhenACommandsWindowCloses)
{
    session.currentUserId = QStringLiteral("SUPERVISOR");
    TfmLogon logon(books.db(), session, prompter, texts);
    MessageBoxPrompter boxes(texts);
    TMainForm main(ShellServices{books.db(), session, boxes, texts, settings, nullptr}, logon);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // As the year end does: the window disabled while it runs, the message of its end shown over
    // it, then closed.
    const MenuCommand command{QStringLiteral("TMainForm.YearEnd1"), 0, false, false, [](ShellServices &s, QWidget *parent) {
                                  QDialog window(parent);
                                  QTimer::singleShot(0, &window, [&window, &s] {
                                      window.setEnabled(false);
                                      QTimer::singleShot(0, [] {
                                          if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                                              QTest::keyClick(box, Qt::Key_Return);
                                      });
                                      s.prompter.show(Message::byKey(u"YearEndCompleted").with(QStringLiteral("copy")));
                                      window.setEnabled(true);
                                      window.accept();
                                  });
                                  window.exec();
                              }};
    ASSERT_TRUE(main.runCommand(command));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
}
