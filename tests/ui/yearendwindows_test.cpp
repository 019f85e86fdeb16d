// The year end and transaction auditor windows: the end date proposed from the company record,
// OK closing the year and the window; Audit filling the log; Exit offering to save the log.
#include "ledger/ui/tfmauditor.h"
#include "ledger/ui/tfmyearend.h"
#include "support/postingbooks.h"
#include "support/transferentry.h"
#include "support/windowkit.h"

#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

struct YearEndWindows : ::testing::Test, WindowKit {
    PostingBooks b;
    ShellServices services() { return {b.db(), b.session, b.prompter, texts, settings, nullptr, b.md.get()}; }

    void SetUp() override
    {
        b.db().exec(QStringLiteral("INSERT INTO company (CoCode, StartDate, EndDate) VALUES ('C', '2026-01-01', '2026-12-31')"));
        enterTransfer(*b.md, QDate(2026, 3, 2), QString::fromLatin1(PostingBooks::Rent),
                      QString::fromLatin1(PostingBooks::Cash), whole(90));
    }
};

} // namespace

TEST_F(YearEndWindows, OkClosesTheYearEndingOnTheCompanysEndDate)
{
    auto form = openWindow<TfmYearEnd>(services());
    auto *date = form->findChild<QDateEdit *>(QStringLiteral("EndDate"));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->date(), QDate(2026, 12, 31));
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("BitBtnOK")), Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(b.books.count(QStringLiteral("Jnl")), 0);
    EXPECT_EQ(b.prompter.shown, (QStringList{QStringLiteral("ConfirmYearEnd"), QStringLiteral("YearEndCompleted")}));
}

// The status line names the place of the safety copy at the end: a long text is shortened to
// the line, the window keeps its width, and the whole text is the line's tip.
TEST_F(YearEndWindows, ALongStatusTextDoesNotWidenTheWindow)
{
    // Real texts, so the last status names the safety copy.
    struct TextsPrompter : ScriptedPrompter {
        explicit TextsPrompter(UiTexts &texts) : texts(texts) {}
        QString text(const QString &key) const override { return texts.text(key); }
        UiTexts &texts;
    } prompter(texts);
    auto form = openWindow<TfmYearEnd>({b.db(), b.session, prompter, texts, settings, nullptr, b.md.get()});
    const int width = form->width();
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("BitBtnOK")), Qt::LeftButton);
    ASSERT_EQ(form->result(), QDialog::Accepted);
    auto *status = form->findChild<QLabel *>(QStringLiteral("StatusLine"));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->toolTip().startsWith(texts.text(u"YearEndCompleted").section(u'%', 0, 0))) << status->toolTip().toStdString();
    EXPECT_GT(status->toolTip().size(), status->text().size());
    EXPECT_EQ(form->width(), width);
}

TEST_F(YearEndWindows, AnEndDateBeforeAJournalRowKeepsTheWindowOpen)
{
    auto form = openWindow<TfmYearEnd>(services());
    form->findChild<QDateEdit *>(QStringLiteral("EndDate"))->setDate(QDate(2026, 3, 1));
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("BitBtnOK")), Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(b.prompter.shown, QStringList{QStringLiteral("NotEndDate")});
    EXPECT_EQ(b.books.count(QStringLiteral("Jnl")), 2);
}

TEST_F(YearEndWindows, AuditFillsTheLogAndExitSavesNothingOnNo)
{
    b.db().exec(QStringLiteral("UPDATE ACBal SET CurrentBal = 0"));
    auto form = openWindow<TfmAuditor>(services());
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("BitBtnAudit")), Qt::LeftButton);
    const QStringList log = form->logLines();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), QStringLiteral("ClientOpening"));
    EXPECT_EQ(log.last(), QStringLiteral("Completed"));
    EXPECT_TRUE(b.consistent());
    b.prompter.answers = {false};
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("BitBtnExit")), Qt::LeftButton);
    EXPECT_EQ(b.prompter.shown.last(), QStringLiteral("SaveResult"));
    EXPECT_EQ(form->result(), QDialog::Accepted);
}
