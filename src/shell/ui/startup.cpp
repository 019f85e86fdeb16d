#include "shell/ui/startup.h"

#include "base/settings.h"
#include "ledger/firststart.h"
#include "ledger/ui/newbooks.h"
#include "shell/datafolder.h"
#include "shell/ui/exceptionhandler.h"
#include "shell/ui/messageboxprompter.h"
#include "shell/ui/tfmlogon.h"
#include "shell/ui/tfmtranslationeditor.h"
#include "shell/ui/tmainform.h"
#include "shell/ui/uitexts.h"
#include "shell/workstationlock.h"
#include "store/database.h"
#include "books/masterdata.h"
#include "store/session.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QSplashScreen>

namespace {

// Errors no window handles reach the one handler, and the program goes on.
class TamrikApplication : public QApplication {
public:
    using QApplication::QApplication;
    Prompter *prompter = nullptr;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (prompter)
                HandleException(*prompter, std::current_exception());
            return false;
        }
    }
};

QString programFile(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

} // namespace

int runProgram(int argc, char **argv)
{
    TamrikApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK TC")});
    QApplication::setFont(font);
    // The animated cursor files of the old program cannot be loaded here: the system busy cursor stands in.
    QApplication::setOverrideCursor(Qt::WaitCursor);

    std::unique_ptr<QSplashScreen> splash;
    if (QFile::exists(programFile(QStringLiteral("TAMRIKLOGO.JPG")))) {
        splash = std::make_unique<QSplashScreen>(QPixmap(programFile(QStringLiteral("TAMRIKLOGO.JPG"))));
        splash->show();
        QApplication::processEvents();
    }

    UiTexts texts(LanguageFiles::loadFromFolder(QCoreApplication::applicationDirPath()));
    MessageBoxPrompter prompter(texts);
    app.prompter = &prompter;
    Settings settings;
    Session session;
    if (const auto language = settings.defaultLanguage())
        texts.setLanguage(*language);
    // No application display name: the system would add it to every window's title, long
    // dialog titles would be cut short, and a title set before a switch would keep the old one.

    OpenedBooks books;
    try {
        QProgressDialog progress;
        progress.setMinimumDuration(500);
        books = openDataFolder(QApplication::arguments().value(1), session, prompter,
                               [&progress](int done, int total, const QString &table) {
                                   progress.setMaximum(total);
                                   progress.setValue(done);
                                   progress.setLabelText(table);
                               });
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        QMessageBox::critical(nullptr, texts.text(u"Title"), QString::fromStdString(e.what()));
        return 1;
    }
    splash.reset();
    QApplication::restoreOverrideCursor();

    TfmLogon logon(*books.db, session, prompter, texts);
    MasterData masterData(*books.db, session, prompter);
    ShellServices services{*books.db, session, prompter, texts, settings, books.lock.get(), &masterData};
    TMainForm mainForm(services, logon);
    texts.installKeys([&] { openTranslationEditor(texts, prompter, QCoreApplication::applicationDirPath()); });
    if (logon.exec() != QDialog::Accepted)
        return 0;
    mainForm.updateStatusLine();
    mainForm.setGeometry(QApplication::primaryScreen()->availableGeometry()); // also without a window manager
    mainForm.showMaximized();
    mainForm.activateWindow();
    try {
        askForCompanyDetails(mainForm, *books.db);
        setUpNewBooks(services, &mainForm);
    } catch (...) {
        HandleException(prompter, std::current_exception());
    }
    return app.exec();
}

void askForCompanyDetails(TMainForm &mainForm, Database &db)
{
    if (!firststart::companyDetailsMissing(db))
        return;
    for (const char *command : {"CompanyInformation1", "CurrencyFile1", "SystemNumber1"})
        if (QAction *a = mainForm.action(QString::fromLatin1(command)))
            a->trigger();
}
