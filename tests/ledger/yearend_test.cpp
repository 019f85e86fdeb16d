// Year end: the net profit into retained earnings, the closing stock into the opening stock,
// profit and loss accounts at zero and balance-sheet balances as openings, the year's
// transactions gone and open invoices kept as opening invoices, the new year's dates; refused
// with a transaction after the end date; and all or nothing, with the safety copy kept first.
#include "ledger/closingstock.h"
#include "ledger/yearend.h"
#include "maintenance/safetycopy.h"
#include "support/postingbooks.h"
#include "support/qtprinters.h"
#include "support/transferentry.h"

#include <QDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const QString cash = QString::fromLatin1(PostingBooks::Cash);
const QString sales = QString::fromLatin1(PostingBooks::Sales);
const QString rent = QString::fromLatin1(PostingBooks::Rent);
const QString retained = QStringLiteral("3800");
const QString closingStock = QStringLiteral("1700");
const QString openingStock = QStringLiteral("1710");
const QString costOfSales = QStringLiteral("6000");

class Statuses : public yearend::Progress {
public:
    QStringList texts;
    QString failAt; // a status text at which the run is made to fail
    void status(const QString &text, int) override
    {
        texts << text;
        if (!failAt.isEmpty() && text == failAt)
            throw std::runtime_error("disk unplugged");
    }
};

class YearEnd : public ::testing::Test {
protected:
    PostingBooks b;
    Statuses progress;

    void SetUp() override
    {
        b.addAccount(retained, QStringLiteral("30"), whole(-5000));
        b.addAccount(closingStock, QStringLiteral("15"));
        b.addAccount(openingStock, QStringLiteral("15"), whole(100));
        b.addAccount(costOfSales, QStringLiteral("60"));
        sql(QStringLiteral("INSERT INTO AcDef (RetainedEarning, StockClosing1, Costing1) VALUES (?, ?, ?)"),
            {retained, closingStock, openingStock});
        // The books' one company record gets the year's dates.
        sql(QStringLiteral("UPDATE company SET CoCode = 'C', StartDate = '2026-01-01', EndDate = '2026-12-31'"));
    }

    void sql(const QString &statement, const QVariantList &params = {}) { b.db().exec(statement, params); }

    void transfer(QDate date, const QString &debit, const QString &credit, qint64 amount)
    {
        enterTransfer(*b.md, date, debit, credit, whole(amount));
    }

    // Income 1,000, cost of sales 400, opening stock 100, closing stock 150, other expenses 200.
    void tradeAYear()
    {
        transfer(QDate(2026, 2, 1), cash, sales, 1000);
        transfer(QDate(2026, 3, 1), costOfSales, cash, 400);
        transfer(QDate(2026, 12, 31), rent, cash, 200);
        closingstock::setValue(*b.md, QStringLiteral("12"), whole(150));
    }

    yearend::Result close(QDate endDate = QDate(2026, 12, 31))
    {
        return yearend::run(b.db(), b.session, b.prompter, endDate, progress);
    }

    // Every table year end may touch, as stored.
    QString everything()
    {
        QString out = b.snapshot();
        for (const char *t : {"aropen", "ApOpen", "STOCK", "company", "period"}) {
            SqlResult q = b.db().exec(QStringLiteral("SELECT * FROM %1 ORDER BY _rid").arg(QString::fromLatin1(t)));
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    out += q.value(i).toString() + u'|';
        }
        return out;
    }

    QStringList safetyCopies()
    {
        return QDir(safetyCopyFolder(b.db())).entryList({QStringLiteral("yearend-*")});
    }

    QString first(const QString &query, const QVariantList &params = {})
    {
        SqlResult r = b.db().exec(query, params);
        return r.next() ? r.value(0).toString() : QString();
    }

    // The first column of every row, joined by commas.
    QString joined(const QString &query)
    {
        SqlResult r = b.db().exec(query);
        QStringList values;
        while (r.next())
            values << r.value(0).toString();
        return values.join(u',');
    }
};

} // namespace

TEST_F(YearEnd, TheProfitClosesIntoRetainedEarningsAndBalanceSheetBalancesOpenTheNewYear)
{
    tradeAYear();
    QMap<QString, std::pair<QString, Money>> before; // type and balance
    {
        SqlResult r = b.db().exec(QStringLiteral("SELECT AccountCode, Type, CurrentBal FROM acchart"));
        while (r.next())
            before.insert(r.value(0).toString(), {r.value(1).toString(), Money::fromUnits(r.value(2).toLongLong())});
    }

    const yearend::Result result = close();

    ASSERT_EQ(result.outcome, yearend::Result::Outcome::Done);
    EXPECT_EQ(result.figures.netProfit(), whole(450));
    EXPECT_EQ(result.figures.netCostOfSales(), whole(350));
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        SqlResult r = b.db().exec(QStringLiteral("SELECT Opening, CurrentBal FROM acchart WHERE AccountCode = ?"), {it.key()});
        ASSERT_TRUE(r.next());
        const Money opening = Money::fromUnits(r.value(0).toLongLong());
        Money expected = it.value().first >= QLatin1String("50") ? Money() : it.value().second;
        if (it.key() == retained)
            expected = whole(-5000 - 450); // a credit of 450 more
        if (it.key() == openingStock)
            expected = whole(150);
        EXPECT_EQ(opening, expected);
        EXPECT_EQ(Money::fromUnits(r.value(1).toLongLong()), expected);
        EXPECT_EQ(b.movement(it.key(), QStringLiteral("00")), expected);
        EXPECT_EQ(b.yearToDate(it.key(), QStringLiteral("12")), expected);
        EXPECT_EQ(b.movement(it.key(), QStringLiteral("12")), Money());
    }
    EXPECT_EQ(b.books.count(QStringLiteral("ACBal")), int(before.size()) * 13);
    for (const char *t : {"Jnl", "gl", "glitem"})
        EXPECT_EQ(b.books.count(QString::fromLatin1(t)), 0) << t;
    EXPECT_TRUE(b.consistent());

    EXPECT_EQ(first(QStringLiteral("SELECT StartDate FROM company")), QStringLiteral("2027-01-01"));
    EXPECT_EQ(first(QStringLiteral("SELECT EndDate FROM company")), QStringLiteral("2027-12-31"));
    EXPECT_EQ(first(QStringLiteral("SELECT StartDate FROM period WHERE Period = '01'")), QStringLiteral("2027-01-01"));
    EXPECT_EQ(b.books.count(QStringLiteral("period")), 12);

    ASSERT_EQ(safetyCopies().size(), 1);
    EXPECT_TRUE(safetyCopies().first().startsWith(QStringLiteral("yearend-2026-")));
    ASSERT_FALSE(b.prompter.messages.isEmpty());
    EXPECT_EQ(b.prompter.messages.last().key, QStringLiteral("YearEndCompleted"));
    EXPECT_EQ(b.prompter.messages.last().args, QStringList{result.safetyCopy});
    EXPECT_TRUE(QFileInfo::exists(result.safetyCopy));
}

TEST_F(YearEnd, TheNewYearStartsTheDayAfterTheChosenEndDate)
{
    const yearend::Result result = close(QDate(2027, 1, 31));
    ASSERT_EQ(result.outcome, yearend::Result::Outcome::Done);
    EXPECT_EQ(first(QStringLiteral("SELECT StartDate FROM company")), QStringLiteral("2027-02-01"));
    EXPECT_EQ(first(QStringLiteral("SELECT EndDate FROM company")), QStringLiteral("2028-01-31"));
}

TEST_F(YearEnd, SettledInvoicesGoAndOpenOnesBecomeOpeningInvoices)
{
    for (const auto &[items, openings, party, parties] :
         {std::tuple{"Arunpay", "aropen", "ClientCode", "client"}, std::tuple{"ApUnpay", "ApOpen", "VendorCode", "vendor"}}) {
        const QString insert = QStringLiteral("INSERT INTO %1 (InvoiceNo, %2, InvoiceDate, DueDate, ItemTotal, ForeignItemTotal, "
                                              "Paid, ForPaid, CurCode, CurRate, Type) VALUES (?, 'P1', '2026-11-02', "
                                              "'2026-12-02', 1000000, 1000000, ?, ?, 'HKD', 1, 'In')")
                                   .arg(QString::fromLatin1(items), QString::fromLatin1(party));
        sql(insert, {QStringLiteral("SETTLED"), 999960, 999960});  // 100.00 paid 99.996
        sql(insert, {QStringLiteral("OPEN"), 999900, 999900});     // 100.00 paid 99.99
        sql(QStringLiteral("INSERT INTO %1 (%2, OpeningBal, CurrentBal) VALUES ('P1', 0, 1234500)")
                .arg(QString::fromLatin1(parties), QString::fromLatin1(party)));
        sql(QStringLiteral("INSERT INTO %1 (InvoiceNo, %2, ItemTotal, Paid) VALUES ('OLD', 'P1', 10000, 0)")
                .arg(QString::fromLatin1(openings), QString::fromLatin1(party)));
    }
    sql(QStringLiteral("INSERT INTO STOCK (StockCode, OpeningStock, StockOnHand) VALUES ('S1', 1, 7.5)"));

    ASSERT_EQ(close().outcome, yearend::Result::Outcome::Done);

    for (const auto &[items, openings, party, parties] :
         {std::tuple{"Arunpay", "aropen", "ClientCode", "client"}, std::tuple{"ApUnpay", "ApOpen", "VendorCode", "vendor"}}) {
        SCOPED_TRACE(items);
        EXPECT_EQ(joined(QStringLiteral("SELECT InvoiceNo || ':' || Type FROM %1 ORDER BY 1").arg(QString::fromLatin1(items))),
                  QStringLiteral("OPEN:Opening"));
        EXPECT_EQ(joined(QStringLiteral("SELECT InvoiceNo || ':' || %2 || ':' || ItemTotal || ':' || Paid || ':' || "
                                        "DueDate FROM %1 ORDER BY 1")
                            .arg(QString::fromLatin1(openings), QString::fromLatin1(party))),
                  QStringLiteral("OPEN:P1:1000000:999900:2026-12-02"));
        EXPECT_EQ(first(QStringLiteral("SELECT OpeningBal || '/' || CurrentBal FROM %1").arg(QString::fromLatin1(parties))),
                  QStringLiteral("1234500/1234500"));
    }
    EXPECT_EQ(first(QStringLiteral("SELECT OpeningStock FROM STOCK")).toDouble(), 7.5);
}

TEST_F(YearEnd, WithoutCustomersVendorsOrStockNoneIsCreated)
{
    ASSERT_EQ(close().outcome, yearend::Result::Outcome::Done);
    for (const char *t : {"client", "vendor", "STOCK", "aropen", "ApOpen"})
        EXPECT_EQ(b.books.count(QString::fromLatin1(t)), 0) << t;
}

TEST_F(YearEnd, AJournalRowAfterTheEndDateOrANoChangesNothing)
{
    tradeAYear();
    const QString stored = everything();
    const QDate dayBeforeTheLastRow(2026, 12, 30);

    EXPECT_EQ(close(dayBeforeTheLastRow).outcome, yearend::Result::Outcome::Refused);
    EXPECT_EQ(b.prompter.shown.last(), QStringLiteral("NotEndDate"));

    b.prompter.answers = {false};
    EXPECT_EQ(close().outcome, yearend::Result::Outcome::Declined);
    EXPECT_EQ(b.prompter.shown.last(), QStringLiteral("ConfirmYearEnd"));

    EXPECT_EQ(everything(), stored);
    EXPECT_TRUE(safetyCopies().isEmpty());
}

TEST_F(YearEnd, AFailurePartWayLeavesTheBooksAsTheyWereAndTheCopyKept)
{
    tradeAYear();
    sql(QStringLiteral("INSERT INTO client (ClientCode, OpeningBal, CurrentBal) VALUES ('P1', 0, 10000)"));
    sql(QStringLiteral("INSERT INTO Arunpay (InvoiceNo, ClientCode, ItemTotal, Paid, Type) VALUES ('I1', 'P1', 10000, 0, 'In')"));
    const QString stored = everything();
    const int periodCount = b.session.periodCount;

    for (const char *step : {"DelTransaction", "AcChart"}) {
        progress.failAt = QString::fromLatin1(step);
        EXPECT_THROW(close(), std::runtime_error) << step;
        EXPECT_EQ(everything(), stored) << step;
        EXPECT_FALSE(b.session.systemUpdating);
        EXPECT_EQ(b.session.periodCount, periodCount);
    }
    EXPECT_EQ(safetyCopies().size(), 2);
    EXPECT_TRUE(b.consistent());
}
