// What the payment dialogs of transfer voucher lines offer and judge: the open invoices a
// payment on the receivable (payable) control account may pay, the invoice as the paying line
// sees it once chosen, and how far a payment may go beyond what its invoice still owes.
#pragma once

#include "base/money.h"
#include "books/openitemrules.h"
#include "receivables/partyfile.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

class Dataset;
class MasterData;

struct OpenInvoiceChoice {
    QString invoiceNo;
    QDate invoiceDate;
    QString party;
    QString partyName; // the party's EName
    Money itemTotal;
    Money paid;
    [[nodiscard]] Money balance() const { return itemTotal - paid; }
};

// Every customer's (vendor's) open item that still owes more than 0.005, in invoice number
// order, as the voucher being entered sees them: invoices its earlier lines raised are offered,
// what they paid is counted.
[[nodiscard]] QVector<OpenInvoiceChoice> openInvoiceChoices(MasterData &md, PartyKind kind);

// The invoice a payment line (the data module's current transfer line) takes over when it
// chooses this number: a line being changed does not count its own earlier payment of the
// invoice as paid. None when the number is not an open item.
[[nodiscard]] std::optional<OpenItemRules::OpenInvoice> invoiceForPayment(MasterData &md, PartyKind kind,
                                                                          const QString &invoiceNo);

// The payment role of a party's lines: a customer's receipt or a payment to a vendor.
[[nodiscard]] LineRole paymentRole(PartyKind kind);
