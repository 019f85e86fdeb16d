#include "receivables/ui/tfmglarappayment.h"

#include "base/dates.h"
#include "base/numberformat.h"
#include "books/masterdata.h"
#include "receivables/openinvoicechoices.h"
#include "receivables/ui/referencedropdown.h"
#include "shell/ui/uitexts.h"
#include "store/ui/dbcontrols.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <algorithm>

TfmGlArApPayment::TfmGlArApPayment(ShellServices services, PartyKind kind, const char *form, QWidget *parent)
    : TfmGlArApLine(services, kind, form, parent)
{
    const bool customer = isCustomer();
    m_invoices = new DbReferenceDropDown(line(), QStringLiteral("InvoiceNo"), this);
    m_invoices->setNameColumn(-1);
    if (auto *list = qobject_cast<QTableView *>(m_invoices->view()))
        list->horizontalHeader()->show();
    enterMovesOn(m_invoices);
    connect(m_invoices, &QComboBox::activated, this, &TfmGlArApPayment::invoiceChosen);
    connect(&m_s.texts, &UiTexts::languageChanged, this, &TfmGlArApPayment::retitleInvoices);
    m_payment = entered(paymentField());

    addRow(u"ArApLine.InvoiceNo", m_invoices);
    addRow(customer ? u"ArApLine.CustomerCode" : u"ArApLine.VendorCode", shown(partyField()),
           shown(customer ? QStringLiteral("ClientName") : QStringLiteral("VendorName")));
    addRow(u"ArApLine.InvoiceDate", shown(QStringLiteral("InvoiceDate")));
    addRow(u"ArApLine.DueDate", shown(QStringLiteral("DueDate")));
    addRow(u"ArApLine.InvoiceAmount", shown(QStringLiteral("ItemTotal")));
    addRow(u"ArApLine.PaidAmount", shown(QStringLiteral("Paid")));
    addRow(u"ArApLine.Payment", m_payment);
    setFirstField(m_invoices);
}

void TfmGlArApPayment::prepare()
{
    QVector<QStringList> rows;
    for (const OpenInvoiceChoice &c : openInvoiceChoices(m_md, m_kind))
        rows << QStringList{c.invoiceNo,
                            shortDate(c.invoiceDate),
                            c.party,
                            c.partyName,
                            formatNumber(c.itemTotal, u"#,##0.00"),
                            formatNumber(c.paid, u"#,##0.00"),
                            formatNumber(c.balance(), u"#,##0.00")};
    m_invoices->setEntries(rows);
    retitleInvoices();
}

void TfmGlArApPayment::retitleInvoices()
{
    auto *model = qobject_cast<QStandardItemModel *>(m_invoices->model());
    if (!model)
        return;
    const auto t = [this](QStringView key) { return m_s.texts.text(key); };
    model->setHorizontalHeaderLabels({t(u"ArApLine.ListInvoiceNo"), t(u"ArApLine.ListDate"),
                                      t(isCustomer() ? u"ArApLine.CustomerCode" : u"ArApLine.VendorCode"),
                                      t(isCustomer() ? u"ArApLine.CustomerName" : u"ArApLine.VendorName"),
                                      t(u"ArApLine.TotalAmount"), t(u"ArApLine.Paid"), t(u"ArApLine.Balance")});
    for (int c = 4; c < model->columnCount(); ++c)
        for (int r = 0; r < model->rowCount(); ++r)
            if (QStandardItem *item = model->item(r, c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The list opens wide enough for every column and its title, whatever the width of the box
    // (a list not shown yet cannot measure its rows itself).
    if (auto *list = qobject_cast<QTableView *>(m_invoices->view())) {
        const QFontMetrics metrics(list->font());
        const int margin = 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 8;
        int width = list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();
        for (int c = 0; c < model->columnCount(); ++c) {
            int column = list->horizontalHeader()->sectionSizeHint(c);
            for (int r = 0; r < model->rowCount(); ++r)
                if (const QStandardItem *item = model->item(r, c))
                    column = std::max(column, metrics.horizontalAdvance(item->text()) + margin);
            list->setColumnWidth(c, column);
            width += column;
        }
        list->setMinimumWidth(width);
    }
}

// The chosen invoice brings its party, dates, amount and what was paid of it before this line.
void TfmGlArApPayment::invoiceChosen()
{
    Dataset &l = line();
    if (!l.isBeingEntered())
        return;
    const std::optional<OpenItemRules::OpenInvoice> invoice = invoiceForPayment(m_md, m_kind, l.string(u"InvoiceNo"));
    if (!invoice)
        return;
    l.setValue(partyField(), invoice->party);
    l.setValue(u"DueDate", invoice->dueDate);
    l.setMoney(u"Paid", invoice->paidBefore);
    l.setMoney(u"ItemTotal", invoice->itemTotal);
    l.setValue(u"InvoiceDate", invoice->invoiceDate);
}

bool TfmGlArApPayment::lineAccepted()
{
    const Dataset &l = line();
    if (l.string(u"InvoiceNo").isEmpty())
        return refuse(u"SelectInv", m_invoices);
    const Money pay = l.money(paymentField());
    if (pay <= Money())
        return refuse(u"NoPaymentAmt", m_payment);
    if (pay - (l.money(u"ItemTotal") - l.money(u"Paid")) > overPaymentTolerance(paymentRole(m_kind)))
        return refuse(u"OverPaid", m_payment);
    return true;
}
