/*
 * Builds the data module by binding each dataset to its table, tying detail datasets to their
 * headers and switching the voucher and posting datasets to cached updates. It then hangs record
 * stamps and lookup names, builds the rule objects on the wired datasets, and only then opens
 * every dataset. After construction, the voucher operations route by VoucherKind to the transfer
 * rules or to the income or expense instance of IncomeExpenseRules, and those instances are where
 * applying and discarding the cached changes goes. The home currency is read from the store
 * directly.
 */
#include "books/masterdata.h"

#include "books/recordstamp.h"
#include "store/database.h"
#include "books/balanceposting.h"
#include "store/cachedapply.h"
#include "books/chartrules.h"
#include "books/currentvoucher.h"
#include "books/incomeexpenserules.h"
#include "books/masterfilerules.h"
#include "books/openingbalancerule.h"
#include "books/openinginvoicerules.h"
#include "books/openitemrules.h"
#include "books/paymentvoucherrules.h"
#include "books/voucherlines.h"

MasterData::MasterData(Database &db, Session &session, Prompter &prompter)
    : m_db(db), m_session(session), m_prompter(prompter), m_taACChart(db, u"acchart.db"),
      m_taACChartBal(db, u"ACBal.db"), m_taACBal(db, u"ACBal.db"), m_taACChartCurBal(db, u"acchart.db"),
      m_taJnl(db, u"Jnl.db"), m_taGl(db, u"gl.db"), m_taGLItem(db, u"glitem.db"), m_taIV(db, u"IV.db"),
      m_taIVItem(db, u"IVItem.DB"), m_taEV(db, u"EV.db"), m_taEVItem(db, u"EVItem.DB"), m_taArJnl(db, u"Arjnl.DB"),
      m_taArUnpaid(db, u"Arunpay.DB"), m_ClientSearch(db, u"client.DB"), m_taApJnl(db, u"ApJnl.db"),
      m_taApUnpaid(db, u"ApUnpay.db"), m_VendorSearch(db, u"vendor.DB"), m_taArPaidItem(db, u"ARPAID.DB"),
      m_taApPaidItem(db, u"APPAID.DB"), m_taClientOpening(db, u"aropen.DB"),
      m_taVendorOpening(db, u"ApOpen.db"), m_taArPay(db, u"ARJNL.DB"), m_taARPayItem(db, u"ARPAID.DB"),
      m_taApPay(db, u"ApJnl.db"), m_taApPayItem(db, u"ApPaid.db"), m_taCompany(db, u"company.db"), m_taCurrency(db, u"currency.db"),
      m_taTerms(db, u"terms.db"), m_taPayment(db, u"pmethods.db"), m_taTax(db, u"tax.db"), m_taStaff(db, u"Staff.db"),
      m_taCClass(db, u"Class.DB"), m_taVClass(db, u"VClass.db"), m_taAcDef(db, u"AcDef.db"),
      m_taSystemNo(db, u"systemno.DB"), m_taClient(db, u"client.DB"), m_taVendor(db, u"vendor.DB")
{
    // Detail datasets follow the current record of their master by the named field: chart balance
    // rows by account, and voucher lines and payment lines by their header's number.
    m_taACChartBal.setMaster(&m_taACChart, {QStringLiteral("AccountCode")}, {QStringLiteral("AccountCode")});
    m_taGLItem.setMaster(&m_taGl, {QStringLiteral("VoucherNo")}, {QStringLiteral("VoucherNo")});
    m_taIVItem.setMaster(&m_taIV, {QStringLiteral("IVNo")}, {QStringLiteral("IVNo")});
    m_taEVItem.setMaster(&m_taEV, {QStringLiteral("EVNo")}, {QStringLiteral("EVNo")});
    // The receipt and payment headers see only rows of voucher type "PM"; their line datasets are
    // tied to them by JnlNo just below.
    for (Dataset *d : {&m_taArPay, &m_taApPay})
        d->setFilter(QStringLiteral("VoucherType = \"PM\""));
    m_taARPayItem.setMaster(&m_taArPay, {QStringLiteral("JnlNo")}, {QStringLiteral("JnlNo")});
    m_taApPayItem.setMaster(&m_taApPay, {QStringLiteral("JnlNo")}, {QStringLiteral("JnlNo")});

    // Caching is switched on for the voucher, posting, receivable, payable and opening-invoice
    // datasets; taACChart, taACChartBal and the master and reference files are left out and write
    // through.
    for (Dataset *d : {&m_taACBal, &m_taACChartCurBal, &m_taJnl, &m_taGl, &m_taGLItem, &m_taIV, &m_taIVItem, &m_taEV,
                       &m_taEVItem, &m_taArJnl, &m_taArUnpaid, &m_ClientSearch, &m_taApJnl, &m_taApUnpaid,
                       &m_VendorSearch, &m_taArPaidItem, &m_taApPaidItem, &m_taClientOpening, &m_taVendorOpening,
                       &m_taArPay, &m_taARPayItem, &m_taApPay, &m_taApPayItem})
        d->setCachedUpdates(true);

    // Record stamps of the datasets whose other rules live elsewhere or nowhere.
    for (Dataset *d : {&m_taACChartCurBal, &m_taJnl, &m_taArJnl, &m_taArUnpaid, &m_ClientSearch, &m_taApJnl,
                       &m_taApUnpaid, &m_VendorSearch, &m_taArPaidItem, &m_taApPaidItem, &m_taClientOpening,
                       &m_taVendorOpening}) {
        // The handlers capture this; MasterData can be neither copied nor moved, so they stay
        // bound to the object that owns the datasets.
        d->afterInsert = [this](Dataset &r) { stampRecord(r, m_session); };
        d->afterEdit = [this](Dataset &r) { stampRecord(r, m_session); };
    }

    // Names shown beside codes on voucher lines and headers.
    m_taGLItem.addLookupField(QStringLiteral("AccountName"), &m_taACChartCurBal, {QStringLiteral("AccountCode")},
                              {QStringLiteral("AccountCode")}, QStringLiteral("AccountName"));
    m_taGLItem.addLookupField(QStringLiteral("ClientName"), &m_ClientSearch, {QStringLiteral("ClientCode")},
                              {QStringLiteral("ClientCode")}, QStringLiteral("EName"));
    m_taGLItem.addLookupField(QStringLiteral("VendorName"), &m_VendorSearch, {QStringLiteral("VendorCode")},
                              {QStringLiteral("VendorCode")}, QStringLiteral("EName"));
    m_taArPay.addLookupField(QStringLiteral("ClientName"), &m_ClientSearch, {QStringLiteral("ClientCode")},
                             {QStringLiteral("ClientCode")}, QStringLiteral("EName"));
    m_taApPay.addLookupField(QStringLiteral("VendorName"), &m_VendorSearch, {QStringLiteral("VendorCode")},
                             {QStringLiteral("VendorCode")}, QStringLiteral("EName"));
    // Income and expense headers and lines take account names from m_taACChartCurBal, as the
    // transfer lines above do.
    for (Dataset *d : {&m_taIV, &m_taIVItem, &m_taEV, &m_taEVItem})
        d->addLookupField(QStringLiteral("AccountName"), &m_taACChartCurBal, {QStringLiteral("AccountCode")},
                          {QStringLiteral("AccountCode")}, QStringLiteral("AccountName"));

    // The rule objects are built after the datasets are linked and cached and before any of them
    // opens, so their handlers are in place before the first record is read or changed.
    m_openItems = std::make_unique<OpenItemRules>(*this);
    m_posting = std::make_unique<BalancePosting>(m_taACBal, m_taACChartCurBal, m_prompter, m_session);
    m_chartRules = std::make_unique<ChartRules>(*this);
    m_transfer = std::make_unique<TransferVoucherRules>(*this);
    // One IncomeExpenseRules per kind; applyVoucherUpdates and discardVoucherUpdates pick the
    // instance by kind.
    m_income = std::make_unique<IncomeExpenseRules>(*this, VoucherKind::Income);
    m_expense = std::make_unique<IncomeExpenseRules>(*this, VoucherKind::Expense);
    hangMasterFileRules(*this);
    m_clientOpening = std::make_unique<OpeningBalanceRule>(m_taClient);
    m_vendorOpening = std::make_unique<OpeningBalanceRule>(m_taVendor);
    // Each opening-invoice rule gets the party's opening rows, the party file, its unpaid table
    // and the code field that joins them.
    m_clientOpeningRows = std::make_unique<OpeningInvoiceRules>(*this, m_taClientOpening, m_taClient, m_taArUnpaid,
                                                                QStringLiteral("ClientCode"));
    m_vendorOpeningRows = std::make_unique<OpeningInvoiceRules>(*this, m_taVendorOpening, m_taVendor, m_taApUnpaid,
                                                                QStringLiteral("VendorCode"));
    m_receipts = std::make_unique<PaymentVoucherRules>(*this, PaymentVoucherRules::Party::Customer);
    m_payments = std::make_unique<PaymentVoucherRules>(*this, PaymentVoucherRules::Party::Vendor);

    // Opening comes last, once filters, links, caching and handlers are set, and it includes the
    // write-through datasets.
    for (Dataset *d : {&m_taACChart, &m_taACChartBal, &m_taACBal, &m_taACChartCurBal, &m_taJnl, &m_taGl, &m_taGLItem,
                       &m_taIV, &m_taIVItem, &m_taEV, &m_taEVItem, &m_taArJnl, &m_taArUnpaid, &m_ClientSearch,
                       &m_taApJnl, &m_taApUnpaid, &m_VendorSearch, &m_taArPaidItem, &m_taApPaidItem, &m_taClientOpening,
                       &m_taVendorOpening, &m_taArPay, &m_taARPayItem, &m_taApPay, &m_taApPayItem, &m_taCompany,
                       &m_taCurrency, &m_taTerms, &m_taPayment, &m_taTax, &m_taStaff, &m_taCClass, &m_taVClass,
                       &m_taAcDef, &m_taSystemNo, &m_taClient, &m_taVendor})
        d->open();
}

// Defined here rather than in the header because the unique_ptr members hold types the header only
// declares; their deleters need the complete types included above.
MasterData::~MasterData() = default;

QString MasterData::homeCurrency()
{
    // Read from the store, leaving the company record's dataset where a window may be editing it.
    const TableDef &t = m_taCompany.table();
    // The CurCode of the first company row by row id, with the names quoted from the table
    // definition.
    const auto sql = [&t] {
        return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 1")
            .arg(t.field(u"CurCode").quoted, t.quotedName, Database::quote(QString::fromLatin1(Database::RowId)));
    };
    // With no company row the reader returns an empty QString.
    return database().keptRead<QString>(t, "home currency", 0, sql,
                                        [](SqlResult &q) { return q.next() ? q.value(0).toString() : QString(); });
}

Dataset &MasterData::voucherHeader(VoucherKind kind)
{
    // Every kind has a case; the return after the switch is reached only by a value outside the
    // enum and falls back to the transfer datasets.
    switch (kind) {
    case VoucherKind::Transfer: return m_taGl;
    case VoucherKind::Income: return m_taIV;
    case VoucherKind::Expense: return m_taEV;
    }
    return m_taGl;
}

Dataset &MasterData::voucherLines(VoucherKind kind)
{
    switch (kind) {
    case VoucherKind::Transfer: return m_taGLItem;
    case VoucherKind::Income: return m_taIVItem;
    case VoucherKind::Expense: return m_taEVItem;
    }
    return m_taGLItem;
}

// The transfer voucher operations forward unchanged to m_transfer.
void MasterData::PostGLItemBalance() { m_transfer->PostGLItemBalance(); }
void MasterData::ReverseGLItemBalance() { m_transfer->ReverseGLItemBalance(); }
void MasterData::WriteGLItemJournal() { m_transfer->WriteGLItemJournal(); }
void MasterData::DeleteGLItemJournal() { m_transfer->DeleteGLItemJournal(); }
void MasterData::DeleteAllGLItems() { m_transfer->DeleteAllGLItems(); }
void MasterData::ApplyGLUpdates() { m_transfer->ApplyGLUpdates(); }

void MasterData::applyVoucherUpdates(VoucherKind kind)
{
    // There is no default case, so a value outside the enum does nothing.
    switch (kind) {
    case VoucherKind::Transfer: m_transfer->ApplyGLUpdates(); break;
    case VoucherKind::Income: m_income->applyUpdates(); break;
    case VoucherKind::Expense: m_expense->applyUpdates(); break;
    }
}

void MasterData::discardVoucherUpdates(VoucherKind kind)
{
    switch (kind) {
    // The transfer side drops its changes through discardGLUpdates, the counterpart of
    // ApplyGLUpdates.
    case VoucherKind::Transfer: m_transfer->discardGLUpdates(); break;
    case VoucherKind::Income: m_income->discardUpdates(); break;
    case VoucherKind::Expense: m_expense->discardUpdates(); break;
    }
}

// The global qualifier is needed: inside this member, the unqualified name would find the member
// itself, not the free function.
void MasterData::repostLines(VoucherKind kind)
{
    ::repostLines(voucherHeader(kind), voucherLines(kind), m_session);
}

// Besides the header and lines, the renumbering gets the journal dataset and the kind's layout, so
// the lines' journal rows follow them to the new number.
void MasterData::renumberVoucher(VoucherKind kind, const QString &number)
{
    ::renumberVoucher(voucherHeader(kind), voucherLines(kind), m_taJnl, voucherLayout(kind), m_session, number);
}
