// Data-aware controls: a grid over a dataset and a field editor, both going through the
// dataset so that its rules run, refusing bad input with a reason.
#include "store/ui/datasetgridmodel.h"
#include "store/ui/dbcontrols.h"
#include "support/ledgerfixture.h"
#include "support/qtprinters.h"
#include "support/tempbooks.h"

#include <QSignalSpy>
#include <QTest>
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
