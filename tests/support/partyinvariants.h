// The invariants the receivable and payable rules keep, checked over everything stored: every
// customer's and vendor's current balance is what its open items still hold (ItemTotal - Paid,
// opening invoices included), and every opening invoice row has its open item of type "Opening"
// for the same party and local amount, and every open item's paid amount is its opening row's
// paid amount plus the payment lines against it, and each voucher's receivable or payable journal
// rows add up to its invoices and payment lines. Tests call it after each scenario; every difference
// is reported.
#pragma once

#include <QStringList>
#include <gtest/gtest.h>

class Database;

// One sentence per difference; empty when the files agree.
[[nodiscard]] QStringList partyDifferences(Database &db);

// For EXPECT_TRUE: fails with the list of differences.
[[nodiscard]] ::testing::AssertionResult partiesAreConsistent(Database &db);
