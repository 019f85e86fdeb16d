#include "books/openinginvoicerules.h"

#include "books/masterdata.h"
#include "books/openitemrules.h"
#include "store/dataset.h"
#include "store/prompter.h"
#include "store/session.h"

Money localAmount(Money foreign, double rate)
{
    return foreign.timesRounded(rate).round(2);
}

OpeningInvoiceRules::OpeningInvoiceRules(MasterData &md, Dataset &rows, Dataset &party, Dataset &openItems,
                                         QString codeField)
    : m_md(md), m_party(party), m_openItems(openItems), m_codeField(std::move(codeField))
{
    rows.onNewRecord = [this](Dataset &row) { newRow(row); };
    rows.beforeEdit = [this](Dataset &row) {
        m_rememberedInvoice = row.string(u"InvoiceNo");
        m_rememberedPaid = row.money(u"Paid");
        m_rememberedForPaid = row.money(u"ForPaid");
    };
    rows.beforePost = [this](Dataset &row) { beforePost(row); };
    rows.afterPost = [this](Dataset &) { m_rememberedInvoice.clear(); };
    rows.afterCancel = [this](Dataset &) { m_rememberedInvoice.clear(); };
    rows.beforeDelete = [this](Dataset &row) { beforeDelete(row); };
    rows.setFieldChange(QStringLiteral("CurCode"), [this](Dataset &row) { currencyChosen(row); });
    rows.addCalculatedField(QStringLiteral("Balance"));
    rows.onCalcFields = [](Dataset &row) {
        row.setMoney(u"Balance", row.money(u"ForeignItemTotal") - row.money(u"ForPaid"));
    };
}

void OpeningInvoiceRules::newRow(Dataset &row)
{
    row.setValue(u"CurCode", m_md.homeCurrency());
    row.setValue(u"CurRate", 1.0);
    row.setValue(u"JnlCurRate", 1.0);
    for (const char16_t *amount : {u"ItemTotal", u"ForeignItemTotal", u"Paid", u"ForPaid", u"Pay"})
        row.setMoney(amount, Money());
    row.setValue(m_codeField, m_party.string(m_codeField));
    m_rememberedInvoice.clear();
    m_rememberedPaid = m_rememberedForPaid = Money();
}

void OpeningInvoiceRules::beforePost(Dataset &row)
{
    const QString invoiceNo = row.string(u"InvoiceNo").trimmed();
    if (invoiceNo.isEmpty()) {
        row.cancel();
        abortOperation();
    }
    // An edited row may not take over another invoice's number either: its open item would
    // overwrite that invoice's.
    const bool numberIsNew = row.state() == DatasetState::Insert || invoiceNo != m_rememberedInvoice;
    if (numberIsNew && !m_openItems.lookup({QStringLiteral("InvoiceNo")}, {invoiceNo}, QStringLiteral("InvoiceNo")).isNull())
        refuse(Message::byKey(u"UsedBy").with(invoiceNo));
    // Payments received through vouchers are filed under the invoice's number: the number stays.
    if (row.state() == DatasetState::Edit && invoiceNo != m_rememberedInvoice)
        refuseIfPaymentsReceived(m_rememberedInvoice, m_rememberedPaid);
    refuseImpossibleValues(row);
    const double rate = row.number(u"CurRate");
    row.setMoney(u"ItemTotal", localAmount(row.money(u"ForeignItemTotal"), rate));
    row.setMoney(u"Paid", localAmount(row.money(u"ForPaid"), rate));
    if (!row.date(u"InvoiceDate").isValid())
        row.setValue(u"InvoiceDate", m_md.session().today);
    if (!row.date(u"DueDate").isValid())
        row.setValue(u"DueDate", row.date(u"InvoiceDate"));
    writeOpenItem(row);
}

// What no invoice can be, whoever enters it: a currency the currency file does not have (the
// local one aside), a rate of zero or less ("InvalidCurRate", as the currency file says), a paid
// amount below zero.
void OpeningInvoiceRules::refuseImpossibleValues(Dataset &row)
{
    const QString currency = row.string(u"CurCode");
    if (!currency.isEmpty() && currency != m_md.homeCurrency() &&
        m_md.taCurrency().lookup({QStringLiteral("CurCode")}, {currency}, QStringLiteral("CurCode")).isNull())
        refuse(Message::byKey(u"NoCurrency").with(currency));
    if (!(row.number(u"CurRate") > 0))
        refuse(Message::byKey(u"InvalidCurRate", Message::Kind::Warning));
    if (row.money(u"ForPaid").isNegative())
        refuse(Message::byKey(u"NegativePaid", Message::Kind::Warning));
}

void OpeningInvoiceRules::refuse(const Message &m)
{
    m_md.prompter().show(m);
    abortOperation();
}

// The open item mirrors the row. Payments received against it through vouchers since the row was
// last posted stay in it: its Paid becomes the row's Paid plus what the open item holds beyond the
// row's former Paid (likewise ForPaid). All of it may not go beyond the invoice's amount, as no
// payment may ("PaidBeyondTotal").
void OpeningInvoiceRules::writeOpenItem(Dataset &row)
{
    Dataset &item = m_openItems;
    const QString invoiceNo = row.string(u"InvoiceNo").trimmed();
    Money receivedPaid, receivedForPaid;
    const bool stored = row.state() == DatasetState::Edit && item.findKey({m_rememberedInvoice});
    if (stored) {
        receivedPaid = item.money(u"Paid") - m_rememberedPaid;
        receivedForPaid = item.money(u"ForPaid") - m_rememberedForPaid;
    }
    const Money paid = row.money(u"Paid") + receivedPaid;
    const LineRole payment = m_codeField == QLatin1String("ClientCode") ? LineRole::CustomerPayment : LineRole::VendorPayment;
    if (!paid.isZero() && paid - row.money(u"ItemTotal") > overPaymentTolerance(payment))
        refuse(Message::byKey(u"PaidBeyondTotal").with(invoiceNo));
    if (stored && invoiceNo != m_rememberedInvoice)
        item.remove();
    if (item.findKey({invoiceNo}))
        item.edit();
    else
        item.insert();
    item.setValue(u"InvoiceNo", invoiceNo);
    item.setValue(u"InvoiceDate", row.date(u"InvoiceDate"));
    item.setValue(m_codeField, row.string(m_codeField));
    item.setValue(u"DueDate", row.date(u"DueDate"));
    item.setMoney(u"ForeignItemTotal", row.money(u"ForeignItemTotal"));
    item.setMoney(u"ItemTotal", row.money(u"ItemTotal"));
    item.setValue(u"CurCode", row.string(u"CurCode"));
    item.setValue(u"CurRate", row.number(u"CurRate"));
    item.setValue(u"Type", QStringLiteral("Opening"));
    item.setMoney(u"Paid", paid);
    item.setMoney(u"ForPaid", row.money(u"ForPaid") + receivedForPaid);
    item.post();
}

void OpeningInvoiceRules::beforeDelete(Dataset &row)
{
    refuseIfPaymentsReceived(row.string(u"InvoiceNo"), row.money(u"Paid"));
    if (m_openItems.findKey({row.string(u"InvoiceNo")}))
        m_openItems.remove();
}

// An opening invoice whose open item holds more paid than the row itself was paid through
// vouchers since: deleting or renumbering it would leave those payments against nothing.
void OpeningInvoiceRules::refuseIfPaymentsReceived(const QString &invoiceNo, Money rowPaid)
{
    if (m_openItems.findKey({invoiceNo}) && m_openItems.money(u"Paid") != rowPaid)
        refuse(Message::byKey(u"InvoiceHasPayments").with(invoiceNo));
}

// A currency chosen for the row: its rate, and the foreign amount that keeps the row's local one.
void OpeningInvoiceRules::currencyChosen(Dataset &row)
{
    const QVariant rate =
        m_md.taCurrency().lookup({QStringLiteral("CurCode")}, {row.string(u"CurCode")}, QStringLiteral("CurRate"));
    if (rate.isNull())
        return;
    const double newRate = rate.toDouble();
    row.setValue(u"CurRate", newRate);
    if (!row.money(u"ForeignItemTotal").isZero() && newRate != 0)
        row.setMoney(u"ForeignItemTotal", Money::fromDoubleRounded(row.money(u"ItemTotal").toDouble() / newRate));
}
