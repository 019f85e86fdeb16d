// The opening invoices of a customer being added, typed into their grid by keys: dates typed
// with or without separators, a date that is none refused with the reason and corrected in its
// cell, and Enter, Down and Insert each storing the row typed before the next one starts.
#include "receivables/partyentry.h"
#include "receivables/ui/openinggrid.h"
#include "receivables/ui/tfmpartyopening.h"
#include "support/keyboard.h"
#include "support/partybooks.h"
#include "support/qtprinters.h"
#include "support/scriptedprompter.h"
#include "support/windowkit.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace {

// Tells the window's messages in a modal box, which takes the focus as the program's boxes do,
// and closes it as soon as it shows; the window is active again after it, as a window manager
// makes it.
struct BoxPrompter : ScriptedPrompter {
    void show(const Message &m) override
    {
        ScriptedPrompter::show(m);
        QWidget *window = QApplication::activeWindow();
        QMessageBox box(QMessageBox::Warning, QString(), m.key, QMessageBox::Ok, window);
        QTimer::singleShot(0, &box, [&box] {
            box.activateWindow();
            QTimer::singleShot(0, &box, &QDialog::accept);
        });
        box.exec();
        QApplication::setActiveWindow(window);
    }
};

struct OpeningInvoices : PartyBooks, WindowKit {
    BoxPrompter told;
    std::unique_ptr<PartyEntry> entry;
    std::unique_ptr<TfmPartyOpening> form;

    void SetUp() override
    {
        PartyBooks::SetUp();
        entry = std::make_unique<PartyEntry>(*b.md, PartyKind::Customer);
        ASSERT_EQ(entry->add(), PartyOutcome::Done);
        form = std::make_unique<TfmPartyOpening>(
            ShellServices{b.db(), b.session, told, texts, settings, nullptr, b.md.get()}, *entry);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override
    {
        form.reset();
        entry->cancel();
        entry.reset();
        PartyBooks::TearDown();
    }

    [[nodiscard]] OpeningGrid &grid() const { return form->grid(); }
    [[nodiscard]] QString cell(int row, int column) const { return grid().model()->index(row, column).data().toString(); }
};

} // namespace

// Invoice No, Date, Due Date: the dates as a bookkeeper types them, each row going in with Enter
// past its last column.
TEST_F(OpeningInvoices, DatesAreTakenWithOrWithoutSeparators)
{
    const QStringList spellings{"01032026", "010326", "1/3/2026", "01/03/26"};
    for (int i = 0; i < spellings.size(); ++i) {
        SCOPED_TRACE(spellings[i].toStdString());
        cells({QStringLiteral("INV-%1").arg(i), spellings[i], QStringLiteral("31032026"), "", "", "100", ""});
        EXPECT_EQ(grid().records().dataset().state(), DatasetState::Insert); // the next row started
        EXPECT_EQ(grid().currentIndex(), grid().model()->index(i + 1, 0));
        EXPECT_EQ(cell(i, 1), "01/03/2026");
        EXPECT_EQ(cell(i, 2), "31/03/2026");
    }
    EXPECT_TRUE(told.shown.isEmpty()) << told.shown.join(u' ').toStdString();
}

// A date that is none is refused with what was typed; the text stays in its cell to be put right,
// and the corrected date goes on as any other.
TEST_F(OpeningInvoices, ADateThatIsNoneIsRefusedAndCorrectedInItsCell)
{
    cells({"INV-1"});
    type("3103");
    press(Qt::Key_Return);
    ASSERT_EQ(told.shown, QStringList{"NotADate"});
    EXPECT_EQ(told.messages.first().args, QStringList{"3103"});
    EXPECT_EQ(grid().currentIndex(), grid().model()->index(0, 1));
    auto *typed = qobject_cast<QLineEdit *>(focused());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->text(), "3103");

    press(Qt::Key_A, Qt::ControlModifier);
    cells({"31032026"});
    EXPECT_EQ(grid().currentIndex(), grid().model()->index(0, 2));
    EXPECT_EQ(cell(0, 1), "31/03/2026");
    EXPECT_EQ(told.shown, QStringList{"NotADate"});
}

// Down or Insert in the middle of a row stores it and starts the next; the rows typed stay
// apart.
TEST_F(OpeningInvoices, DownOrInsertStoresTheRowAndStartsTheNext)
{
    // The invoice numbers sort after the rows typed before them.
    for (const auto &[next, prefix] : {std::pair{Qt::Key_Down, "D"}, std::pair{Qt::Key_Insert, "I"}}) {
        SCOPED_TRACE(prefix);
        const int before = grid().model()->rowCount() - 1; // the row started last is empty
        cells({QStringLiteral("%1-1").arg(QLatin1String(prefix)), "01/03/2026", "", "", ""});
        type("100");
        press(next);
        cells({QStringLiteral("%1-2").arg(QLatin1String(prefix)), "02/03/2026", "", "", ""});
        type("200");
        press(next);
        EXPECT_EQ(grid().model()->rowCount(), before + 3); // two stored, a new one started
        EXPECT_EQ(cell(before, 5), "100.00");
        EXPECT_EQ(cell(before + 1, 5), "200.00");
        EXPECT_EQ(cell(before + 1, 1), "02/03/2026");
    }
    form->close();
    EXPECT_FALSE(form->isVisible());
    entry->closeOpenings();
    EXPECT_EQ(entry->party().money(u"OpeningBal"), whole(600));
    EXPECT_TRUE(told.shown.isEmpty()) << told.shown.join(u' ').toStdString();
}
