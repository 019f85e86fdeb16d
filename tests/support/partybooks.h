// The fixture of customer and vendor tests: posting books entered by the first user, HKD the
// local currency and US dollars at 7.8 listed beside it; every test ends with the receivables
// and payables consistent.
#pragma once

#include "support/partyinvariants.h"
#include "support/postingbooks.h"

#include <gtest/gtest.h>

class PartyBooks : public ::testing::Test {
protected:
    PostingBooks b;

    void SetUp() override
    {
        b.session.currentUserId = QStringLiteral("SUPERVISOR");
        b.db().exec(QStringLiteral("UPDATE company SET CurCode = 'HKD'"));
        b.db().exec(QStringLiteral("INSERT INTO currency (CurCode, CurRate, EName) VALUES ('HKD', 1, 'Hong Kong'), "
                                   "('USD', 7.8, 'US Dollars')"));
    }
    void TearDown() override { EXPECT_TRUE(partiesAreConsistent(b.db())); }
};
