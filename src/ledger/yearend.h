// Year end: closes the accounting year in place. The year's net profit goes into retained
// earnings and the closing stock into the opening stock account; customers', vendors' and stock
// items' current figures become their openings; every transaction of the year is deleted and the
// invoices still open are re-filed as opening invoices; the new year starts the day after the
// chosen end date, and every balance row is rebuilt with the balance-sheet balances as openings
// and the profit and loss accounts at zero.
//
// Nothing of the closed year is archived, so a safety copy of the books is kept under backup/
// (named after the year) before anything changes, and the whole run is one transaction: a
// failure or a kill part-way leaves the books exactly as they were.
#pragma once

#include "base/money.h"

#include <QDate>
#include <QString>

class Database;
class Prompter;
struct Session;

namespace yearend {

// The figures of the profit and loss account, from the year-to-date balances of the year's last
// period. Income is shown positive; net profit is positive for a profit.
struct Figures {
    Money openingStock;  // the opening stock account (Costing1)
    Money closingStock;  // the closing stock account (StockClosing1)
    Money income;        // accounts of type "50" to "59", negated
    Money costOfSales;   // "60" to "69"
    Money otherExpenses; // "70" to "99"
    [[nodiscard]] Money netCostOfSales() const { return costOfSales + openingStock - closingStock; }
    [[nodiscard]] Money grossProfit() const { return income - netCostOfSales(); }
    [[nodiscard]] Money netProfit() const { return grossProfit() - otherExpenses; }
};
[[nodiscard]] Figures profitFigures(Database &db);

// The end date the window proposes: the company record's year end.
[[nodiscard]] QDate proposedEndDate(Database &db);

// The status line and the bar (0 to 100) as the run goes on. Called inside the run's
// transaction: an exception thrown here stops the run and leaves the books as they were.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void status(const QString &text, int percent) = 0;
};

struct Result {
    enum class Outcome { Done, Refused, Declined };
    Outcome outcome = Outcome::Refused;
    QString safetyCopy; // the copy of the books kept before the run
    Figures figures;
    QDate newStart;
};

// "&OK": refused with "NotEndDate" when a journal row is dated after the end date; asks
// "ConfirmYearEnd" (No: declined); keeps the safety copy, then closes the year in one
// transaction and shows "YearEndCompleted" naming the copy. The session takes the new year's
// period count. A failure (DbError, a refused new year) reaches the caller with nothing changed.
Result run(Database &db, Session &session, Prompter &prompter, QDate endDate, Progress &progress);

} // namespace yearend
