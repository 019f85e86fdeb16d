// Data-aware controls: a grid over a dataset and a field editor, both going through the
// dataset so that its rules run, refusing bad input with a reason; a date box and a date typed
// as text, read as the bookkeeper means them.
#include "store/refusedvalue.h"
#include "store/ui/datasetgridmodel.h"
#include "store/ui/dbcontrols.h"
#include "store/ui/fieldtext.h"
#include "support/keyboard.h"
#include "support/ledgerfixture.h"
#include "support/qtprinters.h"
#include "support/tempbooks.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct DataControls : ::testing::Test {
    TempBooks books{QString::fromLatin1(miniLedgerDefinitions)};
    Dataset acct{books.db(), u"acct"};

    void SetUp() override
    {
        books.db().exec("INSERT INTO acct (Code, Name, Balance) VALUES ('1000', 'Cash', 12345000), ('2000', 'Loan', -50000)");
        acct.open();
    }
};

} // namespace

TEST_F(DataControls, GridShowsTheViewAndEditsThroughTheDataset)
{
    QStringList changedNames;
    acct.setFieldChange("Name", [&](Dataset &d) { changedNames << d.string(u"Name"); });
    DatasetGridModel grid(acct, {{"Code", "c", true}, {"Name", "n"}, {"Balance", "b"}, {"Bank", "k"}},
                          [](const QString &k) { return k.toUpper(); });
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "N");
    EXPECT_EQ(grid.data(grid.index(0, 2), Qt::DisplayRole).toString(), "1,234.50");
    EXPECT_EQ(grid.data(grid.index(0, 2), Qt::EditRole).toString(), "1234.50");
    EXPECT_EQ(grid.data(grid.index(1, 2), Qt::DisplayRole).toString(), "-5.00");
    EXPECT_FALSE(grid.flags(grid.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.flags(grid.index(0, 3)) & Qt::ItemIsUserCheckable);

    EXPECT_TRUE(grid.setData(grid.index(1, 1), "Bank loan", Qt::EditRole));
    EXPECT_EQ(acct.state(), DatasetState::Edit);
    EXPECT_EQ(changedNames, QStringList{"Bank loan"});
    EXPECT_EQ(grid.currentRow(), 1);

    QSignalSpy refused(&grid, &DatasetGridModel::refused);
    EXPECT_FALSE(grid.setData(grid.index(1, 2), "12a", Qt::EditRole));
    EXPECT_EQ(refused.count(), 1);
    EXPECT_FALSE(refused.first().first().value<Message>().text.isEmpty());
    EXPECT_EQ(acct.money(u"Balance"), Money::fromWhole(-5));

    // Moving to another row posts the edit, as the dataset does.
    EXPECT_TRUE(grid.moveToRow(0));
    EXPECT_EQ(books.stored("acct", "Name", "Code", "2000").toString(), "Bank loan");

    acct.insert();
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.currentRow(), 2);
    acct.cancel();
    EXPECT_EQ(grid.rowCount(), 2);
}

TEST_F(DataControls, FieldEditorIsEditableOnlyWhileTheRecordIs)
{
    DbEdit balance(acct, "Balance");
    QSignalSpy refused(&balance.binding, &FieldBinding::refused);
    EXPECT_TRUE(balance.isReadOnly());
    EXPECT_EQ(balance.text(), "1,234.50");
    acct.edit();
    EXPECT_FALSE(balance.isReadOnly());
    balance.setText("99.999");
    Q_EMIT balance.editingFinished();
    EXPECT_EQ(acct.money(u"Balance"), *Money::parse(u"99.999"));
    balance.setText("abc");
    Q_EMIT balance.editingFinished();
    EXPECT_EQ(refused.count(), 1);
    balance.setText("1.00001"); // money holds four decimals: refused, not rounded
    Q_EMIT balance.editingFinished();
    ASSERT_EQ(refused.count(), 2);
    EXPECT_EQ(refused.last().first().value<Message>().key, "TooManyDecimals");
    EXPECT_EQ(acct.money(u"Balance"), *Money::parse(u"99.999"));
    acct.cancel();
    EXPECT_TRUE(balance.isReadOnly());
    EXPECT_EQ(balance.text(), "1,234.50");
}

// --- typed dates ------------------------------------------------------------------------

namespace {

const char *const diaryDefinitions = R"(
table diary.db
  field No  String(5) required
  field Day Date
  key No
)";

// A window with a date box bound to a diary's day and a box after it.
struct DateBoxes : ::testing::Test {
    TempBooks books{QString::fromLatin1(diaryDefinitions)};
    Dataset diary{books.db(), u"diary"};
    QWidget window;
    DbDateEdit *date = nullptr;
    QLineEdit *after = nullptr;

    void SetUp() override
    {
        books.db().exec("INSERT INTO diary (No, Day) VALUES ('1', '2026-03-15'), ('2', NULL)");
        diary.open();
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(date = new DbDateEdit(diary, "Day"));
        layout->addWidget(after = new QLineEdit);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    [[nodiscard]] QLineEdit *dateText() const { return date->findChild<QLineEdit *>(); }
};

} // namespace

// However the date box is entered and whatever of it is selected, the date typed is the date
// taken, with or without separators; a separator never takes the focus out of the box, one Tab does.
TEST_F(DateBoxes, ADateTypedOverASelectionIsTakenAsTyped)
{
    enum Entry { TabbedIn, ClickedAndCtrlA, ClickedAndSelected };
    struct Case {
        const char *name;
        const char *record; // 1 holds 15/03/2026, 2 no date
        Entry entry;
        int from, length; // the stretch selected with the mouse
        QString typed;
        QDate taken;
    };
    const Case cases[] = {
        {"all, with separators", "1", ClickedAndCtrlA, 0, 0, "14/12/2026", {2026, 12, 14}},
        {"all, digits only", "1", ClickedAndCtrlA, 0, 0, "14122026", {2026, 12, 14}},
        {"all, one-digit day and month", "1", ClickedAndCtrlA, 0, 0, "4/7/2026", {2026, 7, 4}},
        {"month and year", "1", ClickedAndSelected, 3, 7, "11/2027", {2027, 11, 15}},
        {"from the first separator on", "1", ClickedAndSelected, 2, 3, "08", {2026, 8, 15}},
        {"part of the day", "1", ClickedAndSelected, 1, 1, "2", {2026, 3, 2}},
        {"tabbed in, one-digit parts", "1", TabbedIn, 0, 0, "1/2/2026", {2026, 2, 1}},
        {"tabbed in, digits only", "1", TabbedIn, 0, 0, "01022026", {2026, 2, 1}},
        {"no date yet, Ctrl+A", "2", ClickedAndCtrlA, 0, 0, "14/12/2026", {2026, 12, 14}},
        {"no date yet, tabbed in", "2", TabbedIn, 0, 0, "14122026", {2026, 12, 14}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(diary.findKey({QString::fromLatin1(c.record)}));
        diary.edit();
        after->clear();
        if (c.entry == TabbedIn) {
            after->setFocus();
            press(Qt::Key_Backtab);
        } else {
            after->setFocus();
            QTest::mouseClick(dateText(), Qt::LeftButton);
            if (c.entry == ClickedAndCtrlA)
                press(Qt::Key_A, Qt::ControlModifier);
            else
                dateText()->setSelection(c.from, c.length);
        }
        ASSERT_EQ(focused(), date);
        for (QChar ch : c.typed) {
            QTest::keyClick(focused(), ch.toLatin1());
            ASSERT_EQ(focused(), date) << "after " << ch.toLatin1();
        }
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), after);
        EXPECT_EQ(after->text(), "");
        EXPECT_EQ(diary.date(u"Day"), c.taken);
        diary.cancel();
    }
}

// A date typed into a text (a grid cell): day/month/year with or without separators; anything
// else is refused with the reason.
TEST(FieldText, ReadsADateTypedWithOrWithoutSeparators)
{
    FieldDef day;
    day.name = QStringLiteral("Day");
    day.type = FieldType::Date;
    for (const char *typed : {"01/03/2026", "1/3/2026", "01/03/26", "01032026", "010326", "2026-03-01"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(fieldtext::parse(day, QString::fromLatin1(typed)).toDate(), QDate(2026, 3, 1));
    }
    for (const char *typed : {"32012026", "0103", "1/3", "01-03-2026x", "abc"}) {
        SCOPED_TRACE(typed);
        try {
            (void)fieldtext::parse(day, QString::fromLatin1(typed));
            ADD_FAILURE() << "taken";
        } catch (const RefusedValue &e) {
            EXPECT_EQ(e.message().key, "NotADate");
            EXPECT_EQ(e.message().args, QStringList{QString::fromLatin1(typed)});
        }
    }
}
