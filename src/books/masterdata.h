// The data module dmMasterData: it owns the shared datasets of the ledger under their own names
// and hangs the table rules on their events, so that a rule holds whichever window or command
// changes a record. The rules themselves live in their own files (balance posting, transfer
// voucher lines, income and expense vouchers, the chart of accounts, the master files); this
// class only wires them.
//
// Datasets that hold a voucher and everything it moves (voucher header and lines, balance rows,
// the chart's running balances, the journal, the receivable and payable tables) are cached: a
// voucher reaches the database only when its header is posted or deleted.
#pragma once

#include "store/dataset.h"
#include "books/vouchermemory.h"
#include "books/voucherkinds.h"

#include <functional>
#include <memory>

class BalancePosting;
class ChartRules;
class Database;
class IncomeExpenseRules;
class OpeningBalanceRule;
class OpeningInvoiceRules;
class PaymentVoucherRules;
class OpenItemRules;
enum class LineRole;
class Prompter;
class TransferVoucherRules;
struct Session;

class MasterData {
public:
    MasterData(Database &db, Session &session, Prompter &prompter);
    ~MasterData();
    MasterData(const MasterData &) = delete;
    MasterData &operator=(const MasterData &) = delete;

    [[nodiscard]] Database &database() const { return m_db; }
    [[nodiscard]] Session &session() const { return m_session; }
    [[nodiscard]] Prompter &prompter() const { return m_prompter; }

    // --- chart of accounts: written straight through ---
    Dataset &taACChart() { return m_taACChart; }
    Dataset &taACChartBal() { return m_taACChartBal; } // balance rows of the current account
    // --- posting datasets: cached ---
    Dataset &taACBal() { return m_taACBal; }
    Dataset &taACChartCurBal() { return m_taACChartCurBal; }
    Dataset &taJnl() { return m_taJnl; }
    Dataset &taGl() { return m_taGl; }
    Dataset &taGLItem() { return m_taGLItem; } // lines of the current taGl voucher
    Dataset &taIV() { return m_taIV; }
    Dataset &taIVItem() { return m_taIVItem; }
    Dataset &taEV() { return m_taEV; }
    Dataset &taEVItem() { return m_taEVItem; }
    // --- receivables and payables moved by transfer voucher lines: cached ---
    Dataset &taArJnl() { return m_taArJnl; }
    Dataset &taArUnpaid() { return m_taArUnpaid; }
    Dataset &ClientSearch() { return m_ClientSearch; }
    Dataset &taApJnl() { return m_taApJnl; }
    Dataset &taApUnpaid() { return m_taApUnpaid; }
    Dataset &VendorSearch() { return m_VendorSearch; }
    Dataset &taArPaidItem() { return m_taArPaidItem; }
    Dataset &taApPaidItem() { return m_taApPaidItem; }
    // --- receipt and payment vouchers (type "PM") and their payment lines: cached ---
    Dataset &taArPay() { return m_taArPay; }
    Dataset &taARPayItem() { return m_taARPayItem; }
    Dataset &taApPay() { return m_taApPay; }
    Dataset &taApPayItem() { return m_taApPayItem; }
    // --- opening invoices of customers and vendors: cached, written with the party record ---
    Dataset &taClientOpening() { return m_taClientOpening; }
    Dataset &taVendorOpening() { return m_taVendorOpening; }
    // --- master and reference files: written straight through (masterfilerules.h) ---
    Dataset &taCompany() { return m_taCompany; }
    Dataset &taCurrency() { return m_taCurrency; }
    Dataset &taTerms() { return m_taTerms; }
    Dataset &taPayment() { return m_taPayment; } // payment methods
    Dataset &taTax() { return m_taTax; }
    Dataset &taStaff() { return m_taStaff; }
    Dataset &taCClass() { return m_taCClass; } // customer classes
    Dataset &taVClass() { return m_taVClass; } // vendor classes
    Dataset &taAcDef() { return m_taAcDef; }   // control accounts
    Dataset &taSystemNo() { return m_taSystemNo; }
    // Cached while the party entry adds or edits one, so the record goes with its opening invoices.
    Dataset &taClient() { return m_taClient; }
    Dataset &taVendor() { return m_taVendor; }

    // The header and line datasets of a voucher kind.
    Dataset &voucherHeader(VoucherKind kind);
    Dataset &voucherLines(VoucherKind kind);

    // --- transfer voucher operations (see TransferVoucherRules) ---
    void PostGLItemBalance();
    void ReverseGLItemBalance();
    void WriteGLItemJournal();
    void DeleteGLItemJournal();
    void DeleteAllGLItems();
    void ApplyGLUpdates();

    // The single write of the voucher of a kind, and the drop of its cached changes: what posting,
    // deleting and cancelling its header do. Called directly to retry a failed write or to give
    // up a voucher whose header was already posted into the cache.
    void applyVoucherUpdates(VoucherKind kind);
    void discardVoucherUpdates(VoucherKind kind);

    // Re-posts the current voucher's lines into its header's period.
    void repostLines(VoucherKind kind);
    // Moves the voucher being added, with its lines and their journal rows, to another number.
    void renumberVoucher(VoucherKind kind, const QString &number);

    [[nodiscard]] BalancePosting &balancePosting() { return *m_posting; }
    [[nodiscard]] VoucherMemory &voucherMemory() { return m_memory; }

    // The receivable and payable effects of transfer voucher lines.
    [[nodiscard]] OpenItemRules &openItemRules() { return *m_openItems; }
    // The invoice and payment dialog a window shows before a line on a control account is posted
    // (not while re-posting); false (cancelled) refuses the post. None without a window.
    using LineDetailsDialog = std::function<bool(Dataset &line, LineRole role)>;
    void setLineDetailsDialog(LineDetailsDialog dialog) { m_lineDetailsDialog = std::move(dialog); }
    [[nodiscard]] const LineDetailsDialog &lineDetailsDialog() const { return m_lineDetailsDialog; }

    // The company's home currency (its stored record's CurCode).
    [[nodiscard]] QString homeCurrency();

private:
    Database &m_db;
    Session &m_session;
    Prompter &m_prompter;

    Dataset m_taACChart, m_taACChartBal, m_taACBal, m_taACChartCurBal, m_taJnl;
    Dataset m_taGl, m_taGLItem, m_taIV, m_taIVItem, m_taEV, m_taEVItem;
    Dataset m_taArJnl, m_taArUnpaid, m_ClientSearch, m_taApJnl, m_taApUnpaid, m_VendorSearch, m_taArPaidItem,
        m_taApPaidItem, m_taClientOpening, m_taVendorOpening, m_taArPay, m_taARPayItem, m_taApPay, m_taApPayItem;
    Dataset m_taCompany, m_taCurrency, m_taTerms, m_taPayment, m_taTax, m_taStaff, m_taCClass, m_taVClass, m_taAcDef,
        m_taSystemNo, m_taClient, m_taVendor;

    VoucherMemory m_memory;
    LineDetailsDialog m_lineDetailsDialog;
    std::unique_ptr<OpenItemRules> m_openItems;
    std::unique_ptr<BalancePosting> m_posting;
    std::unique_ptr<ChartRules> m_chartRules;
    std::unique_ptr<TransferVoucherRules> m_transfer;
    std::unique_ptr<IncomeExpenseRules> m_income, m_expense;
    std::unique_ptr<OpeningBalanceRule> m_clientOpening, m_vendorOpening;
    std::unique_ptr<OpeningInvoiceRules> m_clientOpeningRows, m_vendorOpeningRows;
    std::unique_ptr<PaymentVoucherRules> m_receipts, m_payments;
};
