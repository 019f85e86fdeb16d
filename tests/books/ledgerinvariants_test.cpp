// The invariants check itself: consistent books pass, and each kind of damage is reported.
#include "store/database.h"
#include "support/ledgerinvariants.h"
#include "support/postingbooks.h"

#include <gtest/gtest.h>

namespace {

// Books with one saved voucher (cash 100 against sales, period "03") and one income voucher.
class LedgerInvariantsTest : public ::testing::Test {
protected:
    PostingBooks b;

    void SetUp() override
    {
        // GV1 in period "03": account 1000 Dr 100 against account 4000 Dr -100.
        Dataset &gl = b.md->taGl(), &items = b.md->taGLItem();
        gl.append();
        gl.setValue(u"VoucherNo", "GV1");
        gl.setValue(u"VoucherDate", QDate(2026, 3, 1));
        gl.setValue(u"Period", "03");
        for (const auto &[code, dr] : {std::pair{"1000", 100}, std::pair{"4000", -100}}) {
            items.append();
            items.setValue(u"AccountCode", code);
            items.setMoney(u"Dr", whole(dr));
            items.post();
        }
        gl.post();
        // IV1 in period "03": the header takes account 1020 with ForDr 50, and its single line
        // takes account 4100 with ForCr 50.
        Dataset &iv = b.md->taIV(), &lines = b.md->taIVItem();
        iv.append();
        iv.setValue(u"IVNo", "IV1");
        iv.setValue(u"Period", "03");
        iv.setValue(u"AccountCode", "1020");
        iv.setMoney(u"ForDr", whole(50));
        lines.append();
        lines.setValue(u"AccountCode", "4100");
        lines.setMoney(u"ForCr", whole(50));
        lines.post();
        iv.post();
    }
};

} // namespace

TEST_F(LedgerInvariantsTest, EachKindOfDamageIsReported)
{
    ASSERT_TRUE(b.consistent());
    struct Case {
        const char *damage;
        const char *sql;
        const char *reported;
    };
    // Each case damages one stored value and expects a fragment of the report. Raw column values
    // are in units, so adding 1 reports 0.0001 and setting 5 reports 0.0005. Period "05" has no
    // journal movement, and "07" should carry the year to date of 100 from the period-"03"
    // posting. Account 8100 has no chart opening, and GV9 has no voucher behind it.
    const Case cases[] = {
        {"a movement", "UPDATE ACBal SET CurrentBal = CurrentBal + 1 WHERE AccountCode = '1000' AND Period = '05'",
         "ACBal 1000/05: CurrentBal 0.0001, journal 0.0000"},
        {"a year to date", "UPDATE ACBal SET YTDBal = 0 WHERE AccountCode = '1000' AND Period = '07'",
         "ACBal 1000/07: YTDBal 0.0000, expected 100.0000"},
        {"a running balance", "UPDATE acchart SET CurrentBal = 0 WHERE AccountCode = '4000'",
         "acchart 4000: CurrentBal 0.0000, opening + movements -100.0000"},
        {"the opening row", "UPDATE ACBal SET CurrentBal = 5, YTDBal = 5 WHERE AccountCode = '8100' AND Period = '00'",
         "ACBal 8100/00: CurrentBal 0.0005, chart opening 0.0000"},
        {"a journal row", "UPDATE Jnl SET Period = '04' WHERE JnlNo = 'GV1' AND ItemNo = 2",
         "journal GV1/2 is (date 2026-03-01, account 4000, period 04"},
        {"a lost journal row", "DELETE FROM Jnl WHERE JnlNo = 'IV1' AND ItemNo = 0", "journal IV1/0 missing"},
        {"a stray journal row", "INSERT INTO Jnl (JnlNo, ItemNo, Source, VoucherType) VALUES ('GV9', 1, 'GLTr', 'Gl')",
         "journal GV9/1"},
        {"a header total", "UPDATE gl SET TotalCr = 0", "gl GV1: TotalCr 0.0000, lines 100.0000"},
        {"an income header", "UPDATE IV SET Dr = 0", "IV IV1: Dr 0.0000, ForDr 50.0000"},
        {"a line's period", "UPDATE IVItem SET Period = '02'", "line IV1/1 in period 02, its voucher in 03"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.damage);
        Transaction tx(b.db()); // rolled back: each case damages the good books
        b.db().exec(QString::fromLatin1(c.sql));
        // The check runs for 12 periods and returns one text per difference, joined so that any
        // one of them can be found.
        const QString reported = ledgerDifferences(b.db(), 12).join(u'\n');
        EXPECT_TRUE(reported.contains(QString::fromLatin1(c.reported))) << reported.toStdString();
    }
    // The books pass again after all the cases, showing that each damaging update was undone.
    EXPECT_TRUE(b.consistent());
}
