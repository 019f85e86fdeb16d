// The open invoices a payment line is offered, and the invoice it takes over once chosen: only
// what still owes more than 0.005, as the voucher being entered sees it; a payment line being
// changed does not count its own payment as paid before it.
#include "ledger/voucherentry.h"
#include "receivables/openinvoicechoices.h"
#include "support/partybooks.h"
#include "support/qtprinters.h"

namespace {

const QString receivable = QStringLiteral("1500");
const QString sales = QString::fromLatin1(PostingBooks::Sales);
const QString bank = QString::fromLatin1(PostingBooks::Bank);

class OpenInvoiceChoices : public PartyBooks {
protected:
    void SetUp() override
    {
        PartyBooks::SetUp();
        b.addAccount(receivable, QStringLiteral("15"));
        b.db().exec(QStringLiteral("INSERT INTO AcDef (AR, AP) VALUES ('1500', '2000')"));
        b.db().exec(QStringLiteral("INSERT INTO client (ClientCode, EName, CurrentBal) VALUES ('A0001', 'Kowloon', 0)"));
    }

    // A customer invoice of `total`, with `paid` of it received in the same voucher.
    void invoice(VoucherEntry &v, const QString &number, const char *total, const char *paid)
    {
        VoucherLine raise{receivable, amount(total), {}, {}, {}, QStringLiteral("A0001"), {}, number, {}, {}};
        VoucherLine receive{receivable, {}, amount(paid), {}, {}, {}, {}, number, {}, {}};
        ASSERT_EQ(v.addLine(raise), LineResult::Posted);
        ASSERT_EQ(v.addLine(receive), LineResult::Posted);
        ASSERT_EQ(v.addLine({bank, amount(paid), {}, {}, {}, {}, {}, {}, {}, {}}), LineResult::Posted);
        ASSERT_EQ(v.addLine({sales, {}, amount(total), {}, {}, {}, {}, {}, {}, {}}), LineResult::Posted);
    }
};

TEST_F(OpenInvoiceChoices, OnlyInvoicesOwingMoreThanHalfACentAreOffered)
{
    VoucherEntry v(*b.md, VoucherKind::Transfer);
    ASSERT_EQ(v.add(), EntryResult::Done);
    invoice(v, QStringLiteral("I-1"), "100", "99.995"); // owes 0.005: settled
    invoice(v, QStringLiteral("I-2"), "100", "99.9949");
    invoice(v, QStringLiteral("I-3"), "100", "40");

    // Raised and paid in the voucher still being entered.
    const QVector<OpenInvoiceChoice> offered = openInvoiceChoices(*b.md, PartyKind::Customer);
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[0].invoiceNo, "I-2");
    EXPECT_EQ(offered[1].invoiceNo, "I-3");
    EXPECT_EQ(offered[1].partyName, "Kowloon");
    EXPECT_EQ(offered[1].balance(), whole(60));
    EXPECT_TRUE(openInvoiceChoices(*b.md, PartyKind::Vendor).isEmpty());
    v.cancel();
}

TEST_F(OpenInvoiceChoices, APaymentLineBeingChangedDoesNotCountItsOwnPayment)
{
    VoucherEntry v(*b.md, VoucherKind::Transfer);
    ASSERT_EQ(v.add(), EntryResult::Done);
    invoice(v, QStringLiteral("I-1"), "100", "40");
    invoice(v, QStringLiteral("I-2"), "100", "30");

    Dataset &line = b.md->taGLItem();
    ASSERT_TRUE(line.locate({QStringLiteral("ItemNo")}, {2})); // the payment of 40 against I-1
    line.edit();
    struct Case {
        const char *invoiceNo;
        Money paidBefore;
    };
    const Case cases[] = {{"I-1", {}}, {"I-2", whole(30)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.invoiceNo);
        const auto chosen = invoiceForPayment(*b.md, PartyKind::Customer, QString::fromLatin1(c.invoiceNo));
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->party, "A0001");
        EXPECT_EQ(chosen->paidBefore, c.paidBefore);
        EXPECT_EQ(chosen->outstanding(), whole(100) - c.paidBefore);
    }
    EXPECT_FALSE(invoiceForPayment(*b.md, PartyKind::Customer, QStringLiteral("I-9")).has_value());
    line.cancel();
    v.cancel();
}

} // namespace
