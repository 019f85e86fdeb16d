// Receivable and payable rows written straight into the tables the party reports read, for
// cases the posting rules cannot make on their own (a balance of 0.004, a foreign balance settled
// with a local difference, a journal row with both totals zero). Amounts are decimal texts.
#pragma once

#include "reportbooks.h"

struct OpenItem {
    const char *invoice;
    const char *party;
    QDate invoiceDate;
    QDate due;
    const char *total;
    const char *paid = "0";
    // Foreign amounts; by default the local ones (rate 1).
    const char *foreignTotal = nullptr;
    const char *foreignPaid = nullptr;
    const char *discount = "0";
    const char *discount2 = "0";
    const char *type = "In";
};

struct JournalRow {
    const char *jnlNo;
    const char *party;
    QDate date;
    const char *billNo;
    const char *type; // "In", "PM", "SR"
    const char *dr;
    const char *cr;
    const char *cheque = "";
    const char *memo = "";
};

class OpenItemBooks {
public:
    explicit OpenItemBooks(ReportBooks &books, bool payables = false) : m_books(books), m_payables(payables) {}

    // A customer (vendor) with its opening and current balances.
    void party(const char *code, const char *name, const char *opening = "0", const char *current = "0");
    void item(const OpenItem &item);
    void journal(const JournalRow &row);
    // A payment line of the journal number paying the invoice.
    void paid(const char *jnlNo, int itemNo, const char *invoice, const char *invoiceTotal, const char *paidBefore,
              const char *pay);

private:
    ReportBooks &m_books;
    bool m_payables;
};
