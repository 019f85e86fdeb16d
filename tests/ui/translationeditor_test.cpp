// The translation editor offscreen, on a copy of the shipped language files: an edit saved
// goes into its file, and only there, and the open main window shows it at once; Cancel
// forgets it; the filter finds keys and texts of either file.
#include "base/settings.h"
#include "shell/ui/tfmlogon.h"
#include "shell/ui/tfmtranslationeditor.h"
#include "shell/ui/tmainform.h"
#include "shell/ui/translationmodel.h"
#include "shell/ui/uitexts.h"
#include "store/session.h"
#include "support/qtprinters.h"
#include "support/scriptedprompter.h"
#include "support/tempbooks.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString shippedDir = QStringLiteral(TAMRIK_SOURCE_DATA_DIR);

QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class TranslationEditor : public ::testing::Test {
protected:
    TranslationEditor()
    {
        for (const QString &name : {LanguageFile::zorvoFileName, LanguageFile::nuvarFileName})
            QFile::copy(QDir(shippedDir).filePath(name), programFile(name));
        texts = std::make_unique<UiTexts>(LanguageFiles::loadFromFolder(program.path()));
        session.currentUserId = QStringLiteral("SUPERVISOR");
        logon = std::make_unique<TfmLogon>(books.db(), session, prompter, *texts);
        main = std::make_unique<TMainForm>(ShellServices{books.db(), session, prompter, *texts, settings, nullptr},
                                           *logon);
    }

    QString programFile(const QString &name) const { return QDir(program.path()).filePath(name); }

    static QTableView *grid(QWidget &editor) { return editor.findChild<QTableView *>(QStringLiteral("Grid1")); }

    static void find(QWidget &editor, const QString &typed)
    {
        editor.findChild<QLineEdit *>(QStringLiteral("edFind"))->setText(typed);
    }

    // Types over a text as a user does: F2 on the cell, the new text, Enter.
    static void retype(QWidget &editor, int row, Language language, const QString &typed)
    {
        QTableView *g = grid(editor);
        g->setCurrentIndex(g->model()->index(row, TranslationModel::columnOf(language)));
        QTest::keyClick(g, Qt::Key_F2);
        auto *cell = g->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(cell, nullptr);
        cell->selectAll();
        cell->insert(typed); // as typed, Chinese included
        QTest::keyClick(cell, Qt::Key_Return);
        QCoreApplication::processEvents(); // the cell hands its text over once Enter is through
    }

    QTemporaryDir program; // stands for the program folder
    TempBooks books;
    Session session;
    ScriptedPrompter prompter;
    QTemporaryDir iniDir;
    Settings settings{iniDir.filePath(QStringLiteral("NUVAR2.INI"))};
    std::unique_ptr<UiTexts> texts;
    std::unique_ptr<TfmLogon> logon;
    std::unique_ptr<TMainForm> main;
};

TEST_F(TranslationEditor, ASavedEditGoesIntoItsFileAndRelabelsTheOpenMainWindow)
{
    main->show();
    QAction *transfer = main->action(QStringLiteral("GeneralVoucher1"));
    ASSERT_EQ(transfer->text(), "&Transfer Voucher Entry");
    TfmTranslationEditor editor(*texts, prompter, program.path(), main.get());
    editor.show();
    find(editor, QStringLiteral("TMainForm.GeneralVoucher1"));
    ASSERT_EQ(grid(editor)->model()->rowCount(), 1);

    retype(editor, 0, Language::English, QStringLiteral("&Transfer Slip Entry"));
    EXPECT_TRUE(editor.isVisible()); // Enter ended the cell's edit, not the editor
    EXPECT_EQ(transfer->text(), "&Transfer Voucher Entry"); // nothing changes before Save
    QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("BitBtnSave")), Qt::LeftButton);

    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(transfer->text(), "&Transfer Slip Entry");
    const QString shippedZorvo = fileText(QDir(shippedDir).filePath(LanguageFile::zorvoFileName));
    EXPECT_EQ(fileText(programFile(LanguageFile::zorvoFileName)),
              QString(shippedZorvo).replace(QStringLiteral("en = &Transfer Voucher Entry\n"),
                                            QStringLiteral("en = &Transfer Slip Entry\n")));
    EXPECT_EQ(fileText(programFile(LanguageFile::nuvarFileName)),
              fileText(QDir(shippedDir).filePath(LanguageFile::nuvarFileName)));

    texts->setLanguage(Language::Big5); // the other languages keep their texts
    EXPECT_EQ(transfer->text(), LanguageFiles::loadFromFolder(shippedDir).text(u"TMainForm.GeneralVoucher1", Language::Big5));
}

TEST_F(TranslationEditor, CancelForgetsTheEdits)
{
    TfmTranslationEditor editor(*texts, prompter, program.path(), main.get());
    editor.show();
    find(editor, QStringLiteral("TfmLogon.Caption"));
    ASSERT_EQ(grid(editor)->model()->rowCount(), 1);
    retype(editor, 0, Language::GB, QStringLiteral("进入"));
    EXPECT_EQ(grid(editor)->model()->index(0, TranslationModel::columnOf(Language::GB)).data(), QStringLiteral("进入"));
    QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("BitBtnCancel")), Qt::LeftButton);

    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(texts->files().text(u"TfmLogon.Caption", Language::GB), QStringLiteral("登录"));
    EXPECT_EQ(fileText(programFile(LanguageFile::nuvarFileName)),
              fileText(QDir(shippedDir).filePath(LanguageFile::nuvarFileName)));
}

TEST_F(TranslationEditor, TheFilterFindsAKeyOrATextInEitherFileAndShowsTheFile)
{
    TfmTranslationEditor editor(*texts, prompter, program.path());
    editor.show();
    QAbstractItemModel *rows = grid(editor)->model();
    int all = 0;
    for (const LanguageFile &f : texts->files().files)
        all += int(f.entries().size());
    EXPECT_EQ(rows->rowCount(), all);

    struct Case {
        QString typed, key, file;
    };
    const Case cases[] = {
        {QStringLiteral("log on"), QStringLiteral("TfmLogon.Caption"), LanguageFile::nuvarFileName},         // English text, any case
        {QStringLiteral("用戶保安維護"), QStringLiteral("TfmUserAdmin.Caption"), LanguageFile::zorvoFileName}, // Chinese text
        {QStringLiteral("tmainform.usercontrol1"), QStringLiteral("TMainForm.UserControl1"), LanguageFile::zorvoFileName},
    };
    for (const Case &c : cases) {
        find(editor, c.typed);
        QTest::keyClick(editor.findChild<QLineEdit *>(QStringLiteral("edFind")), Qt::Key_Return);
        ASSERT_TRUE(editor.isVisible()); // Enter in the search box is no Save
        QStringList keys;
        for (int row = 0; row < rows->rowCount(); ++row) {
            keys << rows->index(row, TranslationModel::KeyColumn).data().toString();
            if (keys.back() == c.key) {
                EXPECT_EQ(rows->index(row, TranslationModel::FileColumn).data(), c.file);
            }
        }
        EXPECT_TRUE(keys.contains(c.key)) << c.typed.toStdString() << " found " << keys.join(u' ').toStdString();
        EXPECT_LT(keys.size(), all);
    }
}

} // namespace
