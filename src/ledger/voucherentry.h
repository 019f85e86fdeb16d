// Entering a ledger voucher (transfer, income or expense) without a window: what the voucher
// forms' buttons do, for the forms and for the command line alike. Add reserves a number and
// starts a voucher dated today; lines are posted one by one through the data module's line rules;
// Save checks the balance and writes the voucher in one transaction; Cancel drops everything since
// Add or Edit; Delete removes a voucher with every effect of its lines.
//
// Rights and the confirmations ("EditRecord", "DeleteRecord", "AbortRecord", "PrintVoucher")
// belong to the caller; every refusal here has told the user why through the prompter (a line
// cancelled in a control-account dialog excepted).
#pragma once

#include "base/money.h"
#include "books/voucherkinds.h"

#include <QDate>
#include <QString>
#include <optional>

class Dataset;
class MasterData;

enum class EntryResult { Done, Refused };
enum class LineResult { Posted, Dropped, Refused }; // Dropped: a line the rules cancel stores nothing

// Posts the line being entered: a line the rules refuse is cancelled (it changes nothing), one
// they cancel themselves is dropped; any other failure cancels it and is passed on.
LineResult postEnteredLine(Dataset &lines);

// The fields a line is given; absent ones stay as they are (a new line: as the rules start it).
struct VoucherLine {
    std::optional<QString> account;
    std::optional<Money> dr;     // transfer vouchers
    std::optional<Money> cr;     // transfer vouchers
    std::optional<Money> amount; // income: the credit, expense: the debit
    std::optional<QString> remark;
    // Transfer lines on the receivable or payable control account: what the invoice and payment
    // dialogs fill (a payment takes its party and dates from the invoice it pays).
    std::optional<QString> clientCode = {};
    std::optional<QString> vendorCode = {};
    std::optional<QString> invoiceNo = {};
    std::optional<QDate> invoiceDate = {};
    std::optional<QDate> dueDate = {};
};

class VoucherEntry {
public:
    VoucherEntry(MasterData &md, VoucherKind kind);
    // A voucher still open is cancelled.
    ~VoucherEntry();
    VoucherEntry(const VoucherEntry &) = delete;
    VoucherEntry &operator=(const VoucherEntry &) = delete;

    [[nodiscard]] VoucherKind kind() const { return m_layout.kind; }
    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] bool isAdding() const { return m_editing && m_adding; }
    [[nodiscard]] QString number() const;
    // The data module's header and lines of this kind. Header fields other than the number, the
    // date, the bank account and the amount (memo, remark, cheque number) are set on the header.
    [[nodiscard]] Dataset &header() const;
    [[nodiscard]] Dataset &lines() const;

    // "&Add": reserves the next number, starts a voucher dated today and takes its period. A date
    // outside every period leaves the voucher without one, silently; a locked period warns.
    EntryResult add();
    // "&Edit": "NoRecord" for an unknown number, "PeriodLocked" when the voucher's period is
    // locked or not in the year.
    EntryResult edit(const QString &number);
    // The number box of a new voucher, until it has lines: the first number from the one typed
    // that no stored voucher has; an empty box keeps the number proposed.
    EntryResult setNumber(const QString &typed);
    // The date, and the period it falls in; the lines follow the voucher into a new period.
    // "PeriodLocked" or "NotInPeriod" (the date possibly moved into the year) refuse it.
    EntryResult setDate(QDate date);
    // Income and expense vouchers: the bank account and the amount received or paid.
    void setBankAccount(const QString &account);
    void setAmount(Money amount);

    // Posts a new line at the end, or changes the line with that number. A line the rules refuse
    // ("NoZero", a cancelled control-account dialog) is not posted and changes nothing.
    LineResult addLine(const VoucherLine &line);
    LineResult changeLine(double itemNo, const VoucherLine &changes);
    EntryResult deleteLine(double itemNo);

    // The balancing proposal for a new line that has an account: the credit (a positive balance)
    // or the debit (a negative one) of a transfer line, the amount still unallocated of an income
    // or expense line. The caller applies it when the line's other side is empty.
    [[nodiscard]] VoucherLine proposal() const;

    // Entering the lines (the line grid entered): the voucher needs its period first, taken from
    // its date when it has none; an income or expense voucher also its bank account ("DebitCode",
    // "NotBankAccount" for one that is not a bank account of the chart) and its amount
    // ("DebitAmount"). False when refused, after the message.
    bool readyForLines();

    // "&Save": "NotBal" when debits and credits differ, "NoItem" without lines, "NoPeriod" without
    // a period ("DebitCode" for an income or expense voucher without bank account). A new
    // voucher whose number was stored meanwhile asks to take the next free one (No: nothing is
    // stored). A failing write throws; the voucher then stays pending: save again or cancel.
    EntryResult save();
    // "&Cancel": drops the voucher's changes; a new voucher hands its number back when nobody
    // took a number since.
    void cancel();
    // "&Delete": "NoRecord", "PeriodLocked" as for Edit, "InvoiceHasPayments" for a voucher
    // raising an invoice that was paid since. A failing write throws and nothing is deleted.
    EntryResult remove(const QString &number);

private:
    bool findVoucher(const QString &number);
    bool lookUpPeriod(bool fromAdd);
    void fill(const VoucherLine &line);
    LineResult postLine();
    void finish(); // the voucher saved or given up
    void refuse(const QString &key, bool warning = false) const;

    MasterData &m_md;
    const VoucherLayout &m_layout;
    bool m_editing = false;
    bool m_adding = false;
};
