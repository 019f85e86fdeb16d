#include "receivables/ui/tfmparty.h"

#include "base/dates.h"
#include "base/numberformat.h"
#include "receivables/partyentry.h"
#include "receivables/ui/referencedropdown.h"
#include "receivables/ui/tfmpartyopening.h"
#include "shell/ui/uitexts.h"
#include "store/dataset.h"
#include "store/prompter.h"
#include "store/ui/dbcontrols.h"
#include "store/ui/fieldtext.h"
#include "store/ui/lookupdialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Where the twins' windows differ in words.
struct KindTexts {
    QString caption, code, address;
};

KindTexts kindTexts(PartyKind kind)
{
    if (kind == PartyKind::Customer)
        return {uiKey(u"TfmClient.Caption"), uiKey(u"TfmClient.ClientCode"), uiKey(u"TfmClient.Address")};
    return {uiKey(u"TfmVendor.Caption"), uiKey(u"TfmVendor.VendorCode"), uiKey(u"TfmVendor.Address")};
}

// The search list: these fields of every record, the code first.
const QStringList searchFields{{}, QStringLiteral("EName"), QStringLiteral("EAdd1"), QStringLiteral("EAdd2"),
                               QStringLiteral("EAdd3"), QStringLiteral("Contact1"), QStringLiteral("DirectLine"),
                               QStringLiteral("Tel1"), QStringLiteral("Fax1")};

// Customers see captions; the vendor list has always been titled with the field names.
QStringList searchTitles(const UiTexts &texts, PartyKind kind)
{
    if (kind == PartyKind::Vendor) {
        QStringList titles = searchFields;
        titles[0] = QStringLiteral("VendorCode");
        return titles;
    }
    return {texts.text(u"TfmClient.ClientCode"), texts.text(u"TfmClient.EName"), texts.text(u"TfmClient.EAdd1"),
            texts.text(u"TfmClient.EAdd2"),      texts.text(u"TfmClient.EAdd3"), texts.text(u"TfmParty.Contact1"),
            texts.text(u"TfmParty.DirectLine"),  texts.text(u"TfmClient.Tel1"),  texts.text(u"TfmParty.Fax1")};
}

} // namespace

TfmParty::TfmParty(ShellServices services, PartyKind kind, QWidget *parent)
    : QDialog(parent), m_s(services), m_kind(kind), m_entry(std::make_unique<PartyEntry>(*services.masterData, kind))
{
    const KindTexts words = kindTexts(kind);
    setObjectName(QString::fromLatin1(kind == PartyKind::Customer ? "fmClient" : "fmVendor"));
    m_s.texts.caption(words.caption, this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(buildContactPage(), QString());
    m_pages->addTab(buildFinancialPage(), QString());
    auto *memo = new DbMemo(m_entry->party(), QStringLiteral("Memo"), this);
    m_pages->addTab(memo, QString());
    m_entryOrder << memo;
    const auto pageTitles = [this] {
        m_pages->setTabText(0, m_s.texts.text(u"TfmParty.ContactPage"));
        m_pages->setTabText(1, m_s.texts.text(u"TfmParty.FinancialPage"));
        m_pages->setTabText(2, m_s.texts.text(u"TfmParty.RemarkPage"));
    };
    pageTitles();
    connect(&m_s.texts, &UiTexts::languageChanged, this, pageTitles);

    Dataset &party = m_entry->party();
    m_commands.emplace(m_s.texts, QStringLiteral("TfmParty"), party, this);
    connect(m_commands->add, &QPushButton::clicked, this, &TfmParty::BitBtnAddClick);
    connect(m_commands->edit, &QPushButton::clicked, this, &TfmParty::BitBtnEditClick);
    connect(m_commands->remove, &QPushButton::clicked, this, &TfmParty::BitBtnDeleteClick);
    connect(m_commands->cancel, &QPushButton::clicked, this, &TfmParty::BitBtnCancelClick);
    connect(m_commands->save, &QPushButton::clicked, this, &TfmParty::BitBtnSaveClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(m_commands->row());

    for (int i = 1; i < m_entryOrder.size(); ++i)
        QWidget::setTabOrder(m_entryOrder[i - 1], m_entryOrder[i]);
    for (QWidget *w : std::as_const(m_entryOrder))
        if (w != memo)
            w->installEventFilter(this);
    // Amounts and codes that a field refuses say why.
    for (FieldBinding *b : findChildren<FieldBinding *>())
        connect(b, &FieldBinding::refused, this, [this](const Message &why) {
            if (!why.isEmpty())
                m_s.prompter.show(why);
        });

    connect(&party, &Dataset::changed, this, &TfmParty::updateState);
    loadLists();
    party.first();
    updateState();
    resize(sizeHint().expandedTo(QSize(760, 480)));
}

TfmParty::~TfmParty()
{
    stopHearingChildren(this);
    // Nothing half-entered stays in the shared datasets once the window is gone.
    disconnect(&m_entry->party(), nullptr, this, nullptr);
    m_entry->cancel();
}

// --- the pages --------------------------------------------------------------------------------

QWidget *TfmParty::buildContactPage()
{
    const KindTexts words = kindTexts(m_kind);
    Dataset &party = m_entry->party();
    auto *page = new QWidget(this);
    auto *fields = new QGridLayout(page);
    const auto label = [&](const QString &key, QWidget *buddy, int row, int column) {
        auto *l = new QLabel(page);
        l->setBuddy(buddy);
        m_s.texts.caption(key, l);
        fields->addWidget(l, row, column);
    };
    const auto edit = [&](const char *field) {
        auto *e = new DbEdit(party, QString::fromLatin1(field), page);
        m_entryOrder << e;
        return e;
    };

    m_code = edit(partyFile(m_kind).codeField);
    m_search = searchButton(page);
    m_s.texts.hint(u"TfmParty.BitBtnSearch.Hint", m_search);
    connect(m_search, &QToolButton::clicked, this, &TfmParty::BitBtnSearchClick);
    // After the box's own handler has stored what was typed.
    connect(m_code, &QLineEdit::editingFinished, this, &TfmParty::codeLeft);
    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(2);
    codeRow->addWidget(m_code, 1);
    codeRow->addWidget(m_search);
    label(words.code, m_code, 0, 0);
    fields->addLayout(codeRow, 0, 1);
    auto *active = new DbCheckBox(party, QStringLiteral("Active"), page);
    m_s.texts.caption(u"TfmParty.Active", active);
    fields->addWidget(active, 0, 3);

    m_name = edit("EName");
    label(uiKey(u"TfmParty.CompanyName"), m_name, 1, 0);
    fields->addWidget(m_name, 1, 1, 1, 3);
    DbEdit *secondName = edit("CName");
    fields->addWidget(secondName, 2, 1, 1, 3);
    for (DbEdit *name : {m_name, secondName})
        connect(name, &QLineEdit::editingFinished, this, &TfmParty::nameLeft);
    DbEdit *address = edit("EAdd1");
    label(words.address, address, 3, 0);
    fields->addWidget(address, 3, 1, 1, 3);
    fields->addWidget(edit("EAdd2"), 4, 1, 1, 3);
    fields->addWidget(edit("EAdd3"), 5, 1, 1, 3);

    // Two columns of pairs from here on: caption key and field.
    const struct {
        const char16_t *key;
        const char *field;
    } pairs[] = {{u"TfmParty.Contact1", "Contact1"}, {u"TfmParty.DirectLine", "DirectLine"},
                 {u"TfmParty.Tel1", "Tel1"},         {u"TfmParty.Fax1", "Fax1"},
                 {u"TfmParty.EMail", "EMail"},       {u"TfmParty.URL", "URL"},
                 {u"TfmParty.BankCode", "BankCode"}};
    int row = 6, column = 0;
    for (const auto &p : pairs) {
        DbEdit *e = edit(p.field);
        label(QString::fromUtf16(p.key), e, row, column);
        fields->addWidget(e, row, column + 1);
        column = column == 0 ? 2 : 0;
        row += column == 0 ? 1 : 0;
    }
    auto *created = new DbDateEdit(party, QStringLiteral("CreateDate"), page);
    m_entryOrder << created;
    label(uiKey(u"TfmParty.CreateDate"), created, row, 2);
    fields->addWidget(created, row, 3);
    ++row;
    const auto list = [&](const char *field, const char16_t *table, const QStringList &columns) {
        auto *box = new DbReferenceDropDown(party, QString::fromLatin1(field), page);
        m_lists << ListSource{box, table, columns};
        m_entryOrder << box;
        return box;
    };
    DbReferenceDropDown *currency =
        list("CurCode", u"currency.db", {QStringLiteral("CurCode"), QStringLiteral("CurRate"), QStringLiteral("EName")});
    currency->setNameColumn(2);
    label(uiKey(u"TfmParty.CurCode"), currency, row, 0);
    fields->addWidget(currency, row, 1);
    DbReferenceDropDown *kindClass = list("Class", u"Class.DB", {QStringLiteral("ClassCode"), QStringLiteral("EName")});
    label(uiKey(u"TfmParty.Class"), kindClass, row, 2);
    fields->addWidget(kindClass, row, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    fields->setRowStretch(row + 1, 1);
    return page;
}

QWidget *TfmParty::buildFinancialPage()
{
    Dataset &party = m_entry->party();
    auto *page = new QWidget(this);
    auto *fields = new QGridLayout;
    int row = 0;
    const auto add = [&](const char16_t *key, QWidget *control) {
        auto *l = new QLabel(page);
        l->setBuddy(control);
        m_s.texts.caption(QString::fromUtf16(key), l);
        fields->addWidget(l, row, 0);
        fields->addWidget(control, row, 1);
        ++row;
        if (control->focusPolicy() != Qt::NoFocus)
            m_entryOrder << control;
    };
    const auto list = [&](const char *field, const char16_t *table, const QStringList &columns) {
        auto *box = new DbReferenceDropDown(party, QString::fromLatin1(field), page);
        m_lists << ListSource{box, table, columns};
        return box;
    };

    auto *closing = new DbComboBox(party, QStringLiteral("PayType"), page);
    const auto closingDates = [this, closing] {
        const QSignalBlocker quiet(closing);
        closing->clear();
        closing->addEntry(m_s.texts.text(u"TfmParty.PayType1"), QStringLiteral("1"));
        closing->addEntry(m_s.texts.text(u"TfmParty.PayType2"), QStringLiteral("2"));
        closing->addEntry(m_s.texts.text(u"TfmParty.PayType3"), QStringLiteral("3"));
    };
    closingDates();
    connect(&m_s.texts, &UiTexts::languageChanged, closing, closingDates);
    add(u"TfmParty.PayType", closing);
    add(u"TfmParty.PaymentTerm",
        list("PaymentTerm", u"terms.db",
             {QStringLiteral("TermsCode"), QStringLiteral("PaymentTerms"), QStringLiteral("PaymentDays")}));
    add(u"TfmParty.PaymentMethod",
        list("PaymentMethod", u"pmethods.db", {QStringLiteral("PaymentMethodCode"), QStringLiteral("PaymentMethod")}));
    if (m_kind == PartyKind::Customer) {
        add(u"TfmParty.Salesman",
            list("Salesman", u"Staff.db",
                 {QStringLiteral("StaffCode"), QStringLiteral("Name"), QStringLiteral("CName"), QStringLiteral("Sex"),
                  QStringLiteral("ID"), QStringLiteral("Tel"), QStringLiteral("Mobile"), QStringLiteral("Pager")}));
        add(u"TfmParty.ShipTo", list("ShipTo", u"client.DB",
                                     {QStringLiteral("ClientCode"), QStringLiteral("EName"), QStringLiteral("CName")}));
        add(u"TfmParty.DiscountRate", new DbEdit(party, QStringLiteral("DiscountRate"), page));
    }
    add(u"TfmParty.CreditLtd", new DbEdit(party, QStringLiteral("CreditLtd"), page));
    // The opening balance is the sum of the opening invoices: it is never typed, only entered
    // (double click or Insert) to edit the invoices.
    m_opening = new DbEdit(party, QStringLiteral("OpeningBal"), page);
    m_opening->binding.setAlwaysReadOnly(true);
    m_s.texts.hint(u"TfmParty.OpeningBal.Hint", m_opening);
    add(u"TfmParty.OpeningBal", m_opening);
    auto *current = new DbEdit(party, QStringLiteral("CurrentBal"), page);
    current->binding.setAlwaysReadOnly(true); // kept by the posting rules
    current->setFocusPolicy(Qt::NoFocus);
    add(u"TfmParty.CurrentBal", current);
    fields->setRowStretch(row, 1);

    auto *transactionTitle = new QLabel(page);
    m_s.texts.caption(u"TfmParty.Transaction", transactionTitle);
    auto *right = new QVBoxLayout;
    right->addWidget(transactionTitle);
    right->addWidget(buildTransactionGrid(), 1);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(fields);
    layout->addLayout(right, 1);
    return page;
}

QWidget *TfmParty::buildTransactionGrid()
{
    m_items = new QStandardItemModel(0, 4, this);
    m_transactions = new QTableView(this);
    m_transactions->setObjectName(QStringLiteral("wwDBGrid1"));
    m_transactions->setModel(m_items);
    m_transactions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_transactions->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_transactions->setFocusPolicy(Qt::NoFocus);
    m_transactions->verticalHeader()->hide();
    m_transactions->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_transactions->horizontalHeader()->setStretchLastSection(true);
    const int digit = fontMetrics().horizontalAdvance(u'8');
    const int widths[] = {14, 11, 5};
    for (int c = 0; c < 3; ++c)
        m_transactions->setColumnWidth(c, digit * widths[c] + 16);
    m_transactions->setMinimumWidth(digit * 46 + 40);
    retranslateTransactions();
    connect(&m_s.texts, &UiTexts::languageChanged, this, &TfmParty::retranslateTransactions);
    return m_transactions;
}

void TfmParty::retranslateTransactions()
{
    m_items->setHorizontalHeaderLabels({m_s.texts.text(u"TfmParty.InvoiceNo"), m_s.texts.text(u"TfmParty.InvoiceDate"),
                                        m_s.texts.text(u"TfmParty.Cur"), m_s.texts.text(u"TfmParty.Balance")});
    m_items->horizontalHeaderItem(3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// The outstanding invoices of the record shown, as stored.
void TfmParty::showTransactions()
{
    m_shownItemsOf = m_entry->isAdding() ? QString() : m_entry->code();
    m_items->removeRows(0, m_items->rowCount());
    if (m_shownItemsOf.isEmpty())
        return;
    for (const OutstandingItem &item : outstandingItems(m_s.db, m_kind, m_shownItemsOf)) {
        auto *balance = new QStandardItem(formatNumber(item.balance, u"###,###,##0.00"));
        balance->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_items->appendRow({new QStandardItem(item.invoiceNo), new QStandardItem(shortDate(item.invoiceDate)),
                            new QStandardItem(item.currency), balance});
    }
}

// The drop-downs' tables, read again as a record is entered: another window may have added a
// currency or a customer meanwhile.
void TfmParty::loadLists()
{
    for (const ListSource &l : std::as_const(m_lists))
        l.box->setEntries(DbReferenceDropDown::tableRows(m_s.db, l.table, l.fields));
}

void TfmParty::updateState()
{
    const bool editing = m_entry->isEditing();
    const bool adding = m_entry->isAdding();
    m_commands->setEntering(editing);
    m_search->setEnabled(!editing || adding);
    m_code->binding.setAlwaysReadOnly(!adding);
    if (!editing && m_entry->code() != m_shownItemsOf)
        showTransactions();
}

void TfmParty::toContactPage(QWidget *focus)
{
    m_pages->setCurrentIndex(0);
    focus->setFocus();
    if (auto *box = qobject_cast<QLineEdit *>(focus))
        box->selectAll();
}

bool TfmParty::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_opening) {
        editOpeningBalance();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_opening && key->key() == Qt::Key_Insert) {
        editOpeningBalance();
        return true;
    }
    // Enter goes down the fields, from one page onto the next.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() != Qt::AltModifier) {
        if (auto *box = qobject_cast<QComboBox *>(watched); box && box->view()->isVisible())
            return QDialog::eventFilter(watched, event);
        const int at = m_entryOrder.indexOf(static_cast<QWidget *>(watched));
        for (int i = at + 1; at >= 0 && i < m_entryOrder.size(); ++i) {
            QWidget *next = m_entryOrder[i];
            if (!next->isEnabled())
                continue;
            for (int page = 0; page < m_pages->count(); ++page)
                if (m_pages->widget(page)->isAncestorOf(next) || m_pages->widget(page) == next)
                    m_pages->setCurrentIndex(page);
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- commands -------------------------------------------------------------------------------

void TfmParty::BitBtnAddClick()
{
    loadLists();
    const PartyOutcome outcome = m_entry->add();
    updateState();
    if (outcome != PartyOutcome::Done)
        return;
    m_nameChecked.clear();
    showTransactions();
    toContactPage(m_code);
}

void TfmParty::BitBtnEditClick()
{
    m_pages->setCurrentIndex(0);
    loadLists();
    const PartyOutcome outcome = m_entry->edit(m_entry->code());
    updateState();
    if (outcome == PartyOutcome::Done)
        toContactPage(m_name);
}

void TfmParty::BitBtnDeleteClick()
{
    if (m_entry->remove(m_entry->code()) == PartyOutcome::Done)
        showTransactions();
}

bool TfmParty::BitBtnCancelClick()
{
    if (!m_entry->isEditing())
        return true;
    if (!m_s.prompter.confirm(Message::byKey(u"AbortRecord"))) {
        toContactPage(m_name);
        return false;
    }
    m_entry->cancel();
    updateState();
    showTransactions();
    toContactPage(m_name);
    return true;
}

void TfmParty::BitBtnSaveClick()
{
    m_commands->save->setFocus(); // the box being typed in is left, so what it holds counts
    PartyOutcome outcome = PartyOutcome::Refused;
    try {
        outcome = m_entry->save();
    } catch (const AbortOperation &) {
    } catch (const std::exception &e) {
        // Nothing was written; the record and its opening invoices stay for another try.
        m_s.prompter.show(Message::plain(QString::fromStdString(e.what()), Message::Kind::Error));
        updateState();
        return;
    }
    updateState();
    if (outcome == PartyOutcome::Done) {
        loadLists(); // a new customer is a ship-to address now
        showTransactions();
        toContactPage(m_commands->add);
        return;
    }
    toContactPage(m_entry->code().trimmed().isEmpty() || !m_entry->party().string(u"EName").trimmed().isEmpty()
                      ? static_cast<QWidget *>(m_code)
                      : m_name);
}

void TfmParty::codeLeft()
{
    if (m_entry->party().state() != DatasetState::Insert || m_checking)
        return;
    m_checking = true;
    m_entry->setCode(m_code->text());
    m_checking = false;
}

void TfmParty::nameLeft()
{
    Dataset &party = m_entry->party();
    const QString name = party.string(u"EName");
    if (party.state() != DatasetState::Insert || m_checking || name.trimmed().isEmpty() || name == m_nameChecked)
        return;
    m_checking = true;
    m_nameChecked = name;
    if (m_entry->nameIsTaken())
        toContactPage(m_name);
    m_checking = false;
}

void TfmParty::editOpeningBalance()
{
    if (!m_entry->isEditing())
        return;
    {
        TfmPartyOpening openings(m_s, *m_entry, this);
        openings.exec();
    }
    m_entry->closeOpenings();
    showTransactions();
}

QString TfmParty::chooseFromList()
{
    LookupDialog list(this);
    setUpSearchList(list, "PartySearch", this, m_s.texts);
    QVector<LookupDialog::Column> columns;
    for (const QString &title : searchTitles(m_s.texts, m_kind))
        columns << LookupDialog::Column{title};
    list.setColumns(columns);
    QStringList fields = searchFields;
    fields[0] = QString::fromLatin1(partyFile(m_kind).codeField);
    list.setRows(DbReferenceDropDown::tableRows(m_s.db, QString::fromLatin1(partyFile(m_kind).table), fields));
    list.selectKey(m_code->text());
    list.exec();
    return list.chosenKey();
}

void TfmParty::BitBtnSearchClick()
{
    Dataset &party = m_entry->party();
    if (m_entry->isEditing() && !m_entry->isAdding())
        return;
    if (m_entry->isAdding()) {
        const QString from = chooseFromList();
        if (!from.isEmpty())
            m_entry->copyFrom(from);
        return;
    }
    party.findNearest({m_code->text()});
    const QString chosen = chooseFromList();
    if (!chosen.isEmpty())
        m_entry->find(chosen);
}

void TfmParty::reject()
{
    if (BitBtnCancelClick())
        QDialog::reject();
}
