// Books ready for posting, for rule tests: a temporary data folder with a year of monthly periods
// from 1 January 2026 (today 15 March 2026), a small chart entered through the chart rules, and
// the data module with a scripted prompter. Figures are read back from what is stored, as another
// workstation would see them.
#pragma once

#include "base/money.h"
#include "books/masterdata.h"
#include "store/session.h"
#include "support/scriptedprompter.h"
#include "support/tempbooks.h"

#include <gtest/gtest.h>
#include <memory>

class PostingBooks {
public:
    explicit PostingBooks(int periodCount = 12);

    TempBooks books;
    Session session;
    ScriptedPrompter prompter;
    std::unique_ptr<MasterData> md;

    [[nodiscard]] Database &db() { return books.db(); }

    // An account added through the chart rules, with its balance rows.
    void addAccount(const QString &code, const QString &type, Money opening = {}, bool bank = false);

    // Stored figures; zero when the row is missing.
    [[nodiscard]] Money movement(const QString &account, const QString &period);
    [[nodiscard]] Money yearToDate(const QString &account, const QString &period);
    [[nodiscard]] Money runningBalance(const QString &account);
    [[nodiscard]] bool hasBalanceRow(const QString &account, const QString &period);
    [[nodiscard]] int journalRows(const QString &jnlNo);

    // Every stored row of the ledger's tables, as text: two snapshots are equal when nothing
    // was written in between.
    [[nodiscard]] QString snapshot();

    [[nodiscard]] ::testing::AssertionResult consistent();

    // The chart used by most tests.
    static constexpr const char *Cash = "1000";
    static constexpr const char *Bank = "1020";
    static constexpr const char *Payable = "2000";
    static constexpr const char *Sales = "4000";
    static constexpr const char *OtherIncome = "4100";
    static constexpr const char *Rent = "8100";
    static constexpr const char *Wages = "8200";
};

Money whole(qint64 n);
// Debit-positive money from text: "100", "-20.5".
Money amount(const char *text);
