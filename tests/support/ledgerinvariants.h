// The invariants ledger posting keeps, checked over everything stored: every balance row's
// movement equals its journal rows, every year-to-date balance equals the previous one plus the
// movement, every running balance in the chart equals the opening plus the movements, and the
// journal holds exactly the posted voucher lines (and income and expense headers), whose headers
// total their lines. Tests call it after each scenario; every difference is reported.
#pragma once

#include <QStringList>
#include <gtest/gtest.h>

class Database;

// One sentence per difference; empty when the books agree.
[[nodiscard]] QStringList ledgerDifferences(Database &db, int periodCount);

// For EXPECT_TRUE: fails with the list of differences.
[[nodiscard]] ::testing::AssertionResult ledgerIsConsistent(Database &db, int periodCount);
