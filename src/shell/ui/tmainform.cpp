#include "shell/ui/tmainform.h"

#include "base/settings.h"
#include "ledger/ui/tfmacchart.h"
#include "ledger/ui/tfmauditor.h"
#include "ledger/ui/tfmcashvoucher.h"
#include "ledger/ui/tfmclosingstock.h"
#include "ledger/ui/tfmcontrolac.h"
#include "ledger/ui/tfmperiod.h"
#include "ledger/ui/tfmtransfervoucher.h"
#include "ledger/ui/tfmyearend.h"
#include "maintenance/ui/maintenancemenu.h"
#include "receivables/ui/tfmclass.h"
#include "receivables/ui/tfmcompany.h"
#include "receivables/ui/tfmcurrency.h"
#include "receivables/ui/tfmmethod.h"
#include "receivables/ui/tfmparty.h"
#include "receivables/ui/tfmstaff.h"
#include "receivables/ui/tfmsystemno.h"
#include "receivables/ui/tfmterms.h"
#include "reports/ui/ledgerreportdialogs.h"
#include "reports/ui/partybalancedialogs.h"
#include "reports/ui/partyjournaldialogs.h"
#include "reports/ui/partyreportdialogs.h"
#include "reports/ui/statementdialogs.h"
#include "reports/ui/tfmcheque.h"
#include "shell/rights.h"
#include "shell/ui/tabout.h"
#include "shell/ui/tfmlogon.h"
#include "shell/ui/tfmuseradmin.h"
#include "shell/ui/uitexts.h"
#include "shell/workstationlock.h"
#include "store/prompter.h"
#include "store/session.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace {

QString itemName(const QString &key)
{
    return key.mid(key.indexOf(u'.') + 1);
}

} // namespace

TMainForm::TMainForm(ShellServices services, TfmLogon &logon, QWidget *parent)
    : QMainWindow(parent), m_s(services), m_logon(logon)
{
    setObjectName(QStringLiteral("MainForm"));
    m_s.texts.caption(u"TMainForm.Caption", this);
    buildMenus();
    buildToolPanel();

    const QString background = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TAMRIKMAIN.JPG"));
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("PMultiImage1"));
    if (QFile::exists(background)) {
        picture->setPixmap(QPixmap(background));
        picture->setScaledContents(true);
    }
    setCentralWidget(picture);

    m_userPanel = new QLabel(this);
    m_userPanel->setMinimumWidth(180);
    m_pathPanel = new QLabel(this);
    m_pathPanel->setMinimumWidth(200);
    statusBar()->setObjectName(QStringLiteral("StatusLine"));
    statusBar()->addWidget(m_userPanel);
    statusBar()->addWidget(m_pathPanel, 1);
    connect(&m_s.texts, &UiTexts::languageChanged, this, [this](Language l) {
        if (m_languages)
            m_languages->actions().at(int(l))->setChecked(true);
        updateStatusLine();
    });
    updateStatusLine();
}

void TMainForm::updateStatusLine()
{
    m_userPanel->setText(m_s.texts.text(u"User") + m_s.session.currentUserId);
    m_pathPanel->setText(m_s.texts.text(u"DataPath") + QDir::toNativeSeparators(m_s.session.dataFolderPath));
}

QAction *TMainForm::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

QMenu *TMainForm::addMenu(QMenuBar *bar, const QString &key)
{
    QMenu *m = bar->addMenu(QString());
    m->setObjectName(itemName(key));
    m->menuAction()->setObjectName(itemName(key));
    m_s.texts.caption(key, m);
    return m;
}

QMenu *TMainForm::addSubMenu(QMenu *parent, const QString &key)
{
    QMenu *m = parent->addMenu(QString());
    m->setObjectName(itemName(key));
    m_s.texts.caption(key, m);
    return m;
}

QAction *TMainForm::addCommand(QMenu *menu, MenuCommand command)
{
    QAction *a = menu->addAction(QString());
    a->setObjectName(itemName(command.key));
    m_s.texts.caption(command.key, a);
    a->setVisible(!command.hidden);
    a->setEnabled(bool(command.open));
    connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
    return a;
}

bool TMainForm::runCommand(const MenuCommand &command)
{
    if (!command.open)
        return false;
    if (command.functionId && !rightsGate(m_s.db, m_s.session, m_s.prompter, command.functionId, Right::Read))
        return false;
    if (command.exclusive && m_s.lock && !m_s.lock->tryExclusive()) {
        m_s.prompter.show(Message::byKey(u"MoreUser", Message::Kind::Warning));
        return false;
    }
    struct ReleaseExclusive {
        WorkstationLock *lock;
        bool exclusive;
        ~ReleaseExclusive()
        {
            if (exclusive && lock)
                lock->releaseExclusive();
        }
    } release{m_s.lock, command.exclusive};
    command.open(m_s, this);
    takeBackTheKeyboard();
    return true;
}

void TMainForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu *system = addMenu(bar, uiKey(u"TMainForm.System1"));
    addCommand(system, {uiKey(u"TMainForm.GeneralVoucher1"), 10000, false, false,
                        [](ShellServices &s, QWidget *parent) { TfmTransferVoucher(s, parent).exec(); }});
    addCommand(system, {uiKey(u"TMainForm.IncomeVoucherEntry1"), 10100, false, false,
                        [](ShellServices &s, QWidget *parent) { TfmIncomeVoucher(s, parent).exec(); }});
    addCommand(system, {uiKey(u"TMainForm.ExpensesVoucherEntry1"), 10200, false, false,
                        [](ShellServices &s, QWidget *parent) { TfmExpensesVoucher(s, parent).exec(); }});
    addCommand(system, {uiKey(u"TMainForm.AccountReceivableVoucher1"), 0, false, true, {}});
    addCommand(system, {uiKey(u"TMainForm.AccountPayableVoucher1"), 0, false, true, {}});
    system->addSeparator();
    buildLanguageMenu(system);
    QAction *setDefault = system->addAction(QString());
    setDefault->setObjectName(QStringLiteral("SetDefaultLanguage1"));
    m_s.texts.caption(u"TMainForm.SetDefaultLanguage1", setDefault);
    connect(setDefault, &QAction::triggered, this, &TMainForm::setDefaultLanguage);
    QAction *other = system->addAction(QString());
    other->setObjectName(QStringLiteral("LoginasOtherUser1"));
    m_s.texts.caption(u"TMainForm.LoginasOtherUser1", other);
    connect(other, &QAction::triggered, this, &TMainForm::loginAsOtherUser);
    addCommand(system, {uiKey(u"TMainForm.PrinterSetup1"), 0, false, true, {}});
    system->addSeparator();
    QAction *exit = system->addAction(QString());
    exit->setObjectName(QStringLiteral("Exit1"));
    m_s.texts.caption(u"TMainForm.Exit1", exit);
    connect(exit, &QAction::triggered, this, &TMainForm::exitProgram);

    QMenu *reports = addMenu(bar, uiKey(u"TMainForm.Report1"));
    QMenu *gl = addSubMenu(reports, uiKey(u"TMainForm.GeneralLedgerReports1"));
    addCommand(gl, {uiKey(u"TMainForm.ChartofAccountList1"), 30000, false, false,
                    [](ShellServices &s, QWidget *parent) { TdlgACChartList(s, parent).exec(); }});
    addCommand(gl, {uiKey(u"TMainForm.DailyJournalReport1"), 31000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgGlJournal(s, parent).exec(); }});
    addCommand(gl, {uiKey(u"TMainForm.AccountDetailTransationReport1"), 32000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgACDetail(s, parent).exec(); }});
    addCommand(gl, {uiKey(u"TMainForm.GenernalLedgerReport1"), 0, false, !m_s.settings.ledgerReportEnabled(), {}});
    addCommand(gl, {uiKey(u"TMainForm.TrialBalanceReport1"), 33000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgTrialBalance(s, parent).exec(); }});
    addCommand(gl, {uiKey(u"TMainForm.ProfitandLossReport1"), 34000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgProfitLoss(s, parent).exec(); }});
    addCommand(gl, {uiKey(u"TMainForm.BalanceSheetReport1"), 35000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgBalanceSheet(s, parent).exec(); }});
    QMenu *ar = addSubMenu(reports, uiKey(u"TMainForm.AccountReceivableReports1"));
    addCommand(ar, {uiKey(u"TMainForm.AccountReceivableVoucher2"), 39000, false, false,
                    [](ShellServices &s, QWidget *parent) { TdlgAcArVoucher(s, parent).exec(); }});
    addCommand(ar, {uiKey(u"TMainForm.AccountReceivableJournalReport1"), 40000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgARJournal(s, parent).exec(); }});
    addCommand(ar, {uiKey(u"TMainForm.CustomerBalanceReport1"), 41000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgClientBalance(s, parent).exec(); }});
    addCommand(ar, {uiKey(u"TMainForm.CustomerUnpaidInvoiceReport1"), 42000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgClientUnpaid(s, parent).exec(); }});
    addCommand(ar, {uiKey(u"TMainForm.CustomerAgingReport1"), 43000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgClientAging(s, parent).exec(); }});
    addCommand(ar, {uiKey(u"TMainForm.CustomerStatement1"), 44000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgClientStatement(s, parent).exec(); }});
    addCommand(ar, {uiKey(u"TMainForm.CustomerOutstandingInvoiceStatement1"), 44500, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgClientOutStatement(s, parent).exec(); }});
    addCommand(ar, {uiKey(u"TMainForm.CustomerPaymentHistory1"), 45000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgClientPayment(s, parent).exec(); }});
    addCommand(ar, {uiKey(u"TMainForm.CustomerInformationSummaryList1"), 0, false, true, {}});
    addCommand(ar, {uiKey(u"TMainForm.CustomerInformationDetailList1"), 46000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgClientInformation(s, parent).exec(); }});
    addCommand(ar, {uiKey(u"TMainForm.CustomerMailingLabel1"), 47000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgClientLabel(s, parent).exec(); }});
    QMenu *ap = addSubMenu(reports, uiKey(u"TMainForm.AccountPayableReports1"));
    addCommand(ap, {uiKey(u"TMainForm.AccountPayableVoucher2"), 49000, false, false,
                    [](ShellServices &s, QWidget *parent) { TdlgAcApVoucher(s, parent).exec(); }});
    addCommand(ap, {uiKey(u"TMainForm.AccountPayableJournalReport11"), 50000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgApJournal(s, parent).exec(); }});
    addCommand(ap, {uiKey(u"TMainForm.VendorBalanceReport1"), 51000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgVendorBalance(s, parent).exec(); }});
    addCommand(ap, {uiKey(u"TMainForm.UnpaidVendorInvoiceReport1"), 52000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgVendorUnpaid(s, parent).exec(); }});
    addCommand(ap, {uiKey(u"TMainForm.VendorInformationSummaryList1"), 0, false, true, {}});
    addCommand(ap, {uiKey(u"TMainForm.VendorInformationDetailList1"), 53000, false, false,
                    [](ShellServices &s, QWidget *parent) { TDlgVendorInfo(s, parent).exec(); }});
    addCommand(reports, {uiKey(u"TMainForm.PrintCheque1"), 88000, false, false,
                         [](ShellServices &s, QWidget *parent) { TfmCheque(s, parent).exec(); }});

    QMenu *edit = addMenu(bar, uiKey(u"TMainForm.EditMenu"));
    edit->menuAction()->setVisible(false);
    for (const QString &key : {uiKey(u"TMainForm.EditUndoItem"), uiKey(u"TMainForm.EditCutItem"),
                               uiKey(u"TMainForm.EditCopyItem"), uiKey(u"TMainForm.EditPasteItem")})
        addCommand(edit, {key, 0, false, false, {}});

    QMenu *maintenance = addMenu(bar, uiKey(u"TMainForm.Maintenance1"));
    addCommand(maintenance, {uiKey(u"TMainForm.ChartofAccountFile1"), 20000, false, false,
                             [](ShellServices &s, QWidget *parent) { TfmACChart(s, parent).exec(); }});
    addCommand(maintenance, {uiKey(u"TMainForm.CustomerFile1"), 21000, false, false,
                             [](ShellServices &s, QWidget *parent) { TfmClient(s, parent).exec(); }});
    addCommand(maintenance, {uiKey(u"TMainForm.VendorFile1"), 22000, false, false,
                             [](ShellServices &s, QWidget *parent) { TfmVendor(s, parent).exec(); }});
    addCommand(maintenance, {uiKey(u"TMainForm.ClassFile1"), 23150, false, false,
                             [](ShellServices &s, QWidget *parent) { TfmClass(s, parent).exec(); }});
    addCommand(maintenance, {uiKey(u"TMainForm.SalesmanFile1"), 23200, false, false,
                             [](ShellServices &s, QWidget *parent) { TfmStaff(s, parent).exec(); }});
    addCommand(maintenance, {uiKey(u"TMainForm.CurrencyFile1"), 24000, false, false,
                             [](ShellServices &s, QWidget *parent) { TfmCurrency(s, parent).exec(); }});
    addCommand(maintenance, {uiKey(u"TMainForm.PaymentMethodFile1"), 25000, false, false,
                             [](ShellServices &s, QWidget *parent) { TfmMethod(s, parent).exec(); }});
    addCommand(maintenance, {uiKey(u"TMainForm.PaymentTemsFile1"), 26000, false, false,
                             [](ShellServices &s, QWidget *parent) { TfmTerms(s, parent).exec(); }});
    addCommand(maintenance, {uiKey(u"TMainForm.SystemNumber1"), 27000, false, false,
                             [](ShellServices &s, QWidget *parent) { TfmSystemNo(s, parent).exec(); }});
    addCommand(maintenance, {uiKey(u"TMainForm.UserControl1"), 28100, false, false,
                             [](ShellServices &s, QWidget *parent) { TfmUserAdmin(s, parent).exec(); }});
    addCommand(maintenance, {uiKey(u"TMainForm.ControlAccountSetup1"), 28200, false, false,
                             [](ShellServices &s, QWidget *parent) { TfmControlAC(s, parent).exec(); }});
    addCommand(maintenance, {uiKey(u"TMainForm.AccountingPeriod1"), 0, false, false,
                             [](ShellServices &s, QWidget *parent) { TfmPeriod(s, parent).exec(); }});
    addCommand(maintenance, {uiKey(u"TMainForm.CompanyInformation1"), 29000, false, false,
                             [](ShellServices &s, QWidget *parent) { TfmCompany(s, parent).exec(); }});

    QMenu *utilities = addMenu(bar, uiKey(u"TMainForm.Utilities1"));
    addCommand(utilities, {uiKey(u"TMainForm.BackupData1"), 90000, true, false, openBackupWindow});
    addCommand(utilities, {uiKey(u"TMainForm.RestoreData1"), 91000, true, false, openRestoreWindow});
    addCommand(utilities, {uiKey(u"TMainForm.AdjustClosingStockValue1"), 92000, false, false,
                           [](ShellServices &s, QWidget *parent) { TfmClosingStock(s, parent).exec(); }});
    addCommand(utilities, {uiKey(u"TMainForm.YearEnd1"), 93000, true, false, TfmYearEnd::openAfterConfirmations});
    QMenu *tools = addSubMenu(utilities, uiKey(u"TMainForm.DatabaseTools1"));
    addCommand(tools, {uiKey(u"TMainForm.CheckandCorrectDatabaseError1"), 94000, true, false, openVerifyAndRebuild});
    addCommand(tools, {uiKey(u"TMainForm.EmptyAllTransactions1"), 95000, true, false, emptyAllTransactionsCommand});
    addCommand(tools, {uiKey(u"TMainForm.ClearAllData1"), 96000, true, false, clearAllDataCommand});
    addCommand(utilities, {uiKey(u"TMainForm.RecalculationAllData1"), 97000, true, false,
                           [](ShellServices &s, QWidget *parent) { TfmAuditor(s, parent).exec(); }});
    addCommand(utilities, {uiKey(u"TMainForm.ReportDesigner1"), 0, false, true, {}});

    QMenu *help = addMenu(bar, uiKey(u"TMainForm.HelpMenu"));
    for (const QString &key : {uiKey(u"TMainForm.HelpContentsItem"), uiKey(u"TMainForm.HelpSearchItem"),
                               uiKey(u"TMainForm.HelpHowToUseItem")})
        addCommand(help, {key, 0, false, true, {}});
    addCommand(help, {uiKey(u"TMainForm.HelpAboutItem"), 0, false, false,
                      [](ShellServices &s, QWidget *parent) { TAboutBox(s.texts, parent).exec(); }});
}

void TMainForm::buildLanguageMenu(QMenu *system)
{
    QMenu *languages = addSubMenu(system, uiKey(u"TMainForm.Language1"));
    m_languages = new QActionGroup(this);
    for (Language l : allLanguages) {
        QAction *a = languages->addAction(u'&' + languageName(l)); // English, Traditional, Simplified
        a->setCheckable(true);
        a->setChecked(l == m_s.texts.language());
        m_languages->addAction(a);
        connect(a, &QAction::triggered, this, [this, l] { m_s.texts.setLanguage(l); });
    }
}

void TMainForm::buildToolPanel()
{
    QToolBar *panel = addToolBar(QString());
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setMovable(false);
    panel->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A short label under the icon keeps the row within a 1280-pixel screen in every language;
    // the hint says the whole command.
    struct Tool {
        const char *name;
        QString labelKey, hintKey;
        QStyle::StandardPixmap icon;
        const char *command;
    };
    const Tool tools[] = {
        {"BitBtnTransfer", uiKey(u"TMainForm.BitBtnTransfer"), uiKey(u"TMainForm.BitBtnTransfer.Hint"),
         QStyle::SP_FileDialogDetailedView, "GeneralVoucher1"},
        {"BitBtnIncomeVoucher", uiKey(u"TMainForm.BitBtnIncomeVoucher"), uiKey(u"TMainForm.BitBtnIncomeVoucher.Hint"),
         QStyle::SP_ArrowDown, "IncomeVoucherEntry1"},
        {"BitBtnExpensesVoucher", uiKey(u"TMainForm.BitBtnExpensesVoucher"),
         uiKey(u"TMainForm.BitBtnExpensesVoucher.Hint"), QStyle::SP_ArrowUp, "ExpensesVoucherEntry1"},
        {"BitBtnChart", uiKey(u"TMainForm.BitBtnChart"), uiKey(u"TMainForm.BitBtnChart.Hint"),
         QStyle::SP_FileDialogListView, "ChartofAccountFile1"},
        {"BitBtnClient", uiKey(u"TMainForm.BitBtnClient"), uiKey(u"TMainForm.BitBtnClient.Hint"),
         QStyle::SP_DirHomeIcon, "CustomerFile1"},
        {"BitBtnVendor", uiKey(u"TMainForm.BitBtnVendor"), uiKey(u"TMainForm.BitBtnVendor.Hint"),
         QStyle::SP_DriveNetIcon, "VendorFile1"},
        {"BitBtnSalesman", uiKey(u"TMainForm.BitBtnSalesman"), uiKey(u"TMainForm.BitBtnSalesman.Hint"),
         QStyle::SP_ComputerIcon, "SalesmanFile1"},
        {"BitBtnACDef", uiKey(u"TMainForm.BitBtnACDef"), uiKey(u"TMainForm.BitBtnACDef.Hint"),
         QStyle::SP_FileDialogInfoView, "ControlAccountSetup1"},
        {"BitBtnUser", uiKey(u"TMainForm.BitBtnUser"), uiKey(u"TMainForm.BitBtnUser.Hint"),
         QStyle::SP_DialogApplyButton, "UserControl1"},
        {"BitBtnExit", uiKey(u"TMainForm.BitBtnExit"), uiKey(u"TMainForm.BitBtnExit.Hint"),
         QStyle::SP_DialogCloseButton, "Exit1"},
    };
    auto add = [&](const Tool &t) {
        QAction *a = panel->addAction(style()->standardIcon(t.icon), QString());
        a->setObjectName(QString::fromLatin1(t.name));
        m_s.texts.caption(t.labelKey, a);
        m_s.texts.hint(t.hintKey, a);
        QAction *target = action(QString::fromLatin1(t.command));
        a->setEnabled(target && target->isEnabled());
        if (target)
            connect(a, &QAction::triggered, target, &QAction::trigger);
    };
    const Tool &exit = std::end(tools)[-1]; // after the language selector
    for (const Tool &t : tools)
        if (&t != &exit)
            add(t);
    panel->addSeparator();
    auto *selector = new QComboBox(panel);
    selector->setObjectName(QStringLiteral("MultLang1"));
    for (Language l : allLanguages)
        selector->addItem(languageName(l), int(l));
    selector->setCurrentIndex(int(m_s.texts.language()));
    connect(selector, &QComboBox::activated, this,
            [this, selector](int i) { m_s.texts.setLanguage(Language(selector->itemData(i).toInt())); });
    connect(&m_s.texts, &UiTexts::languageChanged, selector, [selector](Language l) {
        selector->setCurrentIndex(selector->findData(int(l)));
    });
    panel->addWidget(selector);
    add(exit);
}

void TMainForm::setDefaultLanguage()
{
    if (!m_s.prompter.confirm(Message::byKey(u"SetLanguage")))
        return;
    m_s.settings.setDefaultLanguage(m_s.texts.language());
    m_s.prompter.show(Message::byKey(u"SetLanguageOk"));
}

void TMainForm::loginAsOtherUser()
{
    if (m_logon.exec() != QDialog::Accepted) {
        QApplication::exit(0);
        return;
    }
    takeBackTheKeyboard();
    updateStatusLine();
}

void TMainForm::takeBackTheKeyboard()
{
    // A closed modal window leaves the keyboard to no window on desktops that do not hand it back.
    activateWindow();
    raise();
}

void TMainForm::exitProgram()
{
    m_s.settings.keepLanguageAtExit(m_s.texts.language());
    close();
}
