// The report dialogs and the closing stock window offscreen: the trial balance saved as a file
// holds the period's accounts; the preview opens maximised at page width, at the top of the
// first page; a save that fails tells the user and leaves the buttons enabled; the criteria
// start at their defaults; the closing stock window opens on today's period and stores the
// value typed; every dialog is wide enough for its title.
#include "ledger/closingstock.h"
#include "ledger/controlaccounts.h"
#include "ledger/ui/tfmclosingstock.h"
#include "reports/ui/ledgerreportdialogs.h"
#include "reports/ui/partybalancedialogs.h"
#include "reports/ui/partyjournaldialogs.h"
#include "reports/ui/partyreportdialogs.h"
#include "reports/ui/statementdialogs.h"
#include "reports/ui/tfmcheque.h"
#include "reports/ui/voucherprintdialogs.h"
#include "books/balanceposting.h"
#include "store/cachedapply.h"
#include "store/ui/codelookup.h"
#include "support/keyboard.h"
#include "support/postingbooks.h"
#include "support/qtprinters.h"
#include "support/windowkit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

const QString cash = QString::fromLatin1(PostingBooks::Cash);
const QString sales = QString::fromLatin1(PostingBooks::Sales);

struct ReportDialogs : ::testing::Test, WindowKit {
    PostingBooks b;
    QTemporaryDir dir; // the reports saved

    // Cash sales of 250 in March, the period holding today.
    void SetUp() override
    {
        b.session.currentUserId = QStringLiteral("SUPERVISOR");
        b.md->balancePosting().post(cash, QStringLiteral("03"), whole(250));
        b.md->balancePosting().post(sales, QStringLiteral("03"), -whole(250));
        CachedApply::apply(b.db(), {&b.md->taACBal(), &b.md->taACChartCurBal()});
    }
    ShellServices services() { return {b.db(), b.session, b.prompter, texts, settings, nullptr, b.md.get()}; }
};

TEST_F(ReportDialogs, TrialBalanceSavedAsCsvHoldsThePeriodsAccounts)
{
    TDlgTrialBalance dialog(services());
    EXPECT_EQ(dialog.findChild<CodeLookupBox *>(QStringLiteral("wwDBLCFromPeriod"))->code(), QStringLiteral("03"));
    const QString path = dir.filePath(QStringLiteral("TB.csv"));
    ASSERT_TRUE(dialog.saveReportAs(ExportFormat::Csv, path)) << b.prompter.shown.join(u'\n').toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(csv.contains(cash)) << csv.toStdString();
    EXPECT_TRUE(csv.contains(sales)) << csv.toStdString();
    EXPECT_TRUE(b.prompter.shown.isEmpty());
}

TEST_F(ReportDialogs, AFailedSaveIsToldAndTheButtonsComeBack)
{
    TDlgTrialBalance dialog(services());
    EXPECT_FALSE(dialog.saveReportAs(ExportFormat::Text, dir.filePath(QStringLiteral("missing/TB.txt"))));
    EXPECT_EQ(b.prompter.shown.size(), 1);
    for (const char *name : {"BitBtnPreview", "BitBtnPrint", "BitBtnCancel"})
        EXPECT_TRUE(dialog.findChild<QPushButton *>(QString::fromLatin1(name))->isEnabled()) << name;
}

TEST_F(ReportDialogs, PreviewOpensMaximisedAtPageWidthAtTheTopOfTheFirstPage)
{
    TDlgTrialBalance dialog(services());
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        seen = true;
        EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(preview->findChild<QPrintPreviewWidget *>()->zoomMode(), QPrintPreviewWidget::FitToWidth);
        // The window may reach its size in steps (a window manager's maximising): each fit to
        // the new width still shows the top of the page, not what the centre was.
        preview->showNormal();
        QScrollBar *bar = preview->findChild<QGraphicsView *>()->verticalScrollBar();
        for (const QSize size : {QSize(400, 300), QSize(1200, 300)}) {
            preview->resize(size);
            QTest::qWait(20);
            EXPECT_GT(bar->maximum(), bar->minimum()); // a page is taller than the window at page width
            EXPECT_EQ(bar->value(), bar->minimum());   // its top shows
        }
        preview->reject();
    });
    dialog.BitBtnPreviewClick();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(b.prompter.shown.isEmpty()) << b.prompter.shown.join(u'\n').toStdString();
}

TEST_F(ReportDialogs, CriteriaStartAtTheirDefaultsAndAFromCodeIsCopiedToTo)
{
    TDlgGlJournal daily(services());
    EXPECT_EQ(daily.findChild<QDateEdit *>(QStringLiteral("DateFrom"))->date(), QDate(2026, 3, 1));
    EXPECT_EQ(daily.findChild<QDateEdit *>(QStringLiteral("DateTo"))->date(), QDate(2026, 3, 31));

    TDlgACDetail detail(services());
    auto box = [&detail](const char *name) { return detail.findChild<CodeLookupBox *>(QString::fromLatin1(name)); };
    EXPECT_EQ(box("wwDBLCFrom")->code(), cash);
    EXPECT_EQ(box("wwDBLCTo")->code(), QString::fromLatin1(PostingBooks::Wages));
    EXPECT_EQ(box("wwDBLCFromPeriod")->code(), QStringLiteral("01"));
    EXPECT_EQ(box("wwDBLCToPeriod")->code(), QStringLiteral("12"));
    EXPECT_TRUE(detail.findChild<QCheckBox *>(QStringLiteral("cbSkip"))->isChecked());
    Q_EMIT box("wwDBLCFrom")->chosen(sales);
    EXPECT_EQ(box("wwDBLCTo")->code(), sales);
}

TEST_F(ReportDialogs, ClosingStockWindowStoresTheValueOfTodaysPeriod)
{
    const QString stock = QStringLiteral("1700");
    b.addAccount(stock, QStringLiteral("15"));
    ASSERT_TRUE(controlaccounts::write(*b.md, {{QStringLiteral("StockClosing1"), stock}}));
    TfmClosingStock form(services());
    EXPECT_EQ(form.findChild<CodeLookupBox *>()->code(), QStringLiteral("03"));
    auto *value = form.findChild<QLineEdit *>(QStringLiteral("YTDBal"));
    EXPECT_EQ(value->text(), QStringLiteral("0.00"));
    value->setText(QStringLiteral("1,500.00"));
    form.BitBtnOKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(b.yearToDate(stock, QStringLiteral("03")), whole(1500));
    EXPECT_EQ(b.yearToDate(stock, QStringLiteral("12")), whole(1500));
}

// A dialog as its menu item makes it.
using MakeDialog = std::function<std::unique_ptr<ReportDialog>(const ShellServices &)>;
template <class Dialog>
MakeDialog makeDialog()
{
    return [](const ShellServices &s) { return std::unique_ptr<ReportDialog>(std::make_unique<Dialog>(s)); };
}

// The title bar shows the whole title, in every language: the dialog is as wide as the title in
// the bold face title bars use, with room for the bar's icon and buttons.
// Every report dialog, the cheque and the voucher printouts included.
std::vector<MakeDialog> everyDialog()
{
    return {
        makeDialog<TdlgACChartList>(),        makeDialog<TDlgGlJournal>(),        makeDialog<TDlgACDetail>(),
        makeDialog<TDlgTrialBalance>(),       makeDialog<TDlgProfitLoss>(),       makeDialog<TDlgBalanceSheet>(),
        makeDialog<TdlgAcArVoucher>(),        makeDialog<TDlgARJournal>(),        makeDialog<TDlgClientBalance>(),
        makeDialog<TDlgClientUnpaid>(),       makeDialog<TDlgClientAging>(),      makeDialog<TDlgClientStatement>(),
        makeDialog<TDlgClientOutStatement>(), makeDialog<TDlgClientPayment>(),    makeDialog<TDlgClientInformation>(),
        makeDialog<TDlgClientLabel>(),        makeDialog<TdlgAcApVoucher>(),      makeDialog<TDlgApJournal>(),
        makeDialog<TDlgVendorBalance>(),      makeDialog<TDlgVendorUnpaid>(),     makeDialog<TDlgVendorInfo>(),
        makeDialog<TfmCheque>(),              makeDialog<TdlgGlVoucher>(),        makeDialog<TdlgIVVoucher>(),
        makeDialog<TdlgEVVoucher>(),
    };
}

TEST_F(ReportDialogs, EveryReportDialogIsWideEnoughForItsTitleInEveryLanguage)
{
    for (Language l : allLanguages) {
        texts.setLanguage(l);
        for (const MakeDialog &make : everyDialog()) {
            std::unique_ptr<ReportDialog> dialog = make(services());
            dialog->show();
            SCOPED_TRACE(dialog->windowTitle().toStdString());
            QFont bold = dialog->font();
            bold.setBold(true);
            EXPECT_GE(dialog->width(), QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + 120);
        }
    }
}

// A date typed over the whole date (clicked, Ctrl+A) is the date taken, in every date box of
// every dialog: the focus does not leave at the first "/" nor are the digits dropped.
TEST_F(ReportDialogs, EveryDateBoxTakesADateTypedOverItsSelection)
{
    for (const MakeDialog &make : everyDialog()) {
        std::unique_ptr<ReportDialog> dialog = make(services());
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        for (QDateEdit *box : dialog->findChildren<QDateEdit *>()) {
            if (!box->isVisible() || !box->isEnabled())
                continue;
            SCOPED_TRACE((dialog->objectName() + u'.' + box->objectName()).toStdString());
            const std::pair<QString, QDate> dates[] = {{QStringLiteral("14/12/2026"), QDate(2026, 12, 14)},
                                                       {QStringLiteral("03022027"), QDate(2027, 2, 3)}};
            for (const auto &[typed, meant] : dates) {
                QTest::mouseClick(box->findChild<QLineEdit *>(), Qt::LeftButton);
                ASSERT_EQ(focused(), box);
                press(Qt::Key_A, Qt::ControlModifier);
                type(typed);
                EXPECT_EQ(focused(), box);
                press(Qt::Key_Tab);
                EXPECT_EQ(box->date(), meant) << typed.toStdString();
            }
        }
    }
}

} // namespace
