#include "ledger/ui/tfmvoucher.h"

#include "base/numberformat.h"
#include "ledger/periods.h"
#include "ledger/ui/tfmacchart.h"
#include "ledger/ui/tfmprostatus.h"
#include "ledger/ui/vouchergrid.h"
#include "ledger/voucherentry.h"
#include "ledger/voucherlist.h"
#include "ledger/voucherresave.h"
#include "reports/ui/voucherprintdialogs.h"
#include "shell/rights.h"
#include "shell/ui/uitexts.h"
#include "books/masterdata.h"
#include "store/prompter.h"
#include "store/ui/dbcontrols.h"
#include "store/ui/lookupdialog.h"
#include "store/ui/windowcontrols.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

TfmVoucher::TfmVoucher(ShellServices services, VoucherKind kind, int functionId, const QVector<GridColumn> &columns,
                       QWidget *parent)
    : QDialog(parent), m_s(services), m_layout(voucherLayout(kind)),
      m_entry(std::make_unique<VoucherEntry>(*services.masterData, kind)), m_functionId(functionId)
{
    Dataset &h = m_entry->header();
    m_number = new DbEdit(h, m_layout.numberField, this);
    m_number->binding.setAlwaysReadOnly(true);
    m_search = searchButton(this);
    m_s.texts.hint(u"Voucher.Search", m_search);
    m_date = new DbDateEdit(h, m_layout.dateField, this);
    m_period = new DbEdit(h, QStringLiteral("Period"), this);
    m_period->binding.setAlwaysReadOnly(true);
    m_period->setFocusPolicy(Qt::NoFocus);
    m_period->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("8888")) + 16);
    m_balance = new QLineEdit(this);
    m_balance->setObjectName(QStringLiteral("Balance"));
    m_balance->setReadOnly(true);
    m_balance->setFocusPolicy(Qt::NoFocus);
    m_balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_grid = new VoucherGrid(*m_entry, columns, [this](const QString &key) { return m_s.texts.text(key); }, this);
    m_grid->setObjectName(QStringLiteral("wwDBGrid1"));
    m_s.texts.hint(kind == VoucherKind::Transfer ? u"TfmTransferVoucher.GridHint" : u"Voucher.GridHint", m_grid);
    reloadAccounts();

    m_first = navigatorButton("First", Qt::UpArrow, this);
    m_prior = navigatorButton("Prior", Qt::LeftArrow, this);
    m_next = navigatorButton("Next", Qt::RightArrow, this);
    m_last = navigatorButton("Last", Qt::DownArrow, this);
    m_s.texts.hint(u"Voucher.First", m_first);
    m_s.texts.hint(u"Voucher.Prior", m_prior);
    m_s.texts.hint(u"Voucher.Next", m_next);
    m_s.texts.hint(u"Voucher.Last", m_last);
    connect(m_first, &QToolButton::clicked, this, [&h] { h.first(); });
    connect(m_prior, &QToolButton::clicked, this, [&h] { h.prior(); });
    connect(m_next, &QToolButton::clicked, this, [&h] { h.next(); });
    connect(m_last, &QToolButton::clicked, this, [&h] { h.last(); });

    m_add = commandButton("BitBtnAdd", this);
    m_edit = commandButton("BitBtnEdit", this);
    m_delete = commandButton("BitBtnDelete", this);
    m_cancel = commandButton("BitBtnCancel", this);
    m_save = commandButton("BitBtnSave", this);
    m_print = commandButton("BitBtnPrint", this);
    m_exit = commandButton("BitBtnExit", this);
    m_s.texts.caption(u"Voucher.PrintVoucher", m_print);
    // F10 beside the caption's Alt letter: a shortcut of the button itself would be replaced by
    // that letter whenever the caption is set.
    auto *printKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(printKey, &QShortcut::activated, m_print, &QPushButton::click);
    openPrintDialog = [this](const QString &voucherNo) {
        VoucherPrintDialog dialog(m_s, m_layout.kind, voucherNo, this);
        dialog.exec();
    };
    connect(m_print, &QPushButton::clicked, this, [this] { openPrintDialog(m_number->text()); });
    m_s.texts.caption(u"Voucher.Add", m_add);
    m_s.texts.caption(u"Voucher.Edit", m_edit);
    m_s.texts.caption(u"Voucher.Delete", m_delete);
    m_s.texts.caption(u"Voucher.Cancel", m_cancel);
    m_s.texts.caption(u"Voucher.Save", m_save);
    m_s.texts.caption(u"Voucher.Exit", m_exit);
    connect(m_add, &QPushButton::clicked, this, &TfmVoucher::BitBtnAddClick);
    connect(m_edit, &QPushButton::clicked, this, &TfmVoucher::BitBtnEditClick);
    connect(m_delete, &QPushButton::clicked, this, &TfmVoucher::BitBtnDeleteClick);
    connect(m_cancel, &QPushButton::clicked, this, &TfmVoucher::BitBtnCancelClick);
    connect(m_save, &QPushButton::clicked, this, &TfmVoucher::BitBtnSaveClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::close);
    connect(m_search, &QToolButton::clicked, this, &TfmVoucher::BitBtnSearchClick);

    connect(m_number, &QLineEdit::editingFinished, this, &TfmVoucher::numberLeft);
    connect(m_date, &QDateEdit::editingFinished, this, &TfmVoucher::dateLeft);
    connect(m_grid, &VoucherGrid::linesRefused, this, [this] {
        QWidget *missing = missingForLines();
        focusAfterMessage(missing ? missing : m_date);
    });
    connect(m_grid, &VoucherGrid::chartRequested, this, &TfmVoucher::chartLookup);
    connect(&m_grid->lines(), &DatasetGridModel::refused, this, [this](const Message &why) {
        if (!why.isEmpty())
            m_s.prompter.show(why);
    });
    connect(&h, &Dataset::changed, this, [this] {
        showBalance();
        updateState();
    });
    connect(&m_entry->lines(), &Dataset::changed, this, &TfmVoucher::updateState);
    connect(&m_s.texts, &UiTexts::languageChanged, this, &TfmVoucher::retranslateGrid);
    enterMovesOn(m_number);
    enterMovesOn(m_date);

    auto *resave = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9), this);
    connect(resave, &QShortcut::activated, this, &TfmVoucher::ReSaveAllVoucherClick);

    h.last(); // the latest voucher
    showBalance();
    updateState();
}

TfmVoucher::~TfmVoucher()
{
    stopHearingChildren(this);
    // A voucher still open leaves nothing behind; this window no longer follows the datasets.
    const QSignalBlocker header(&m_entry->header());
    const QSignalBlocker lines(&m_entry->lines());
    m_entry->cancel();
}

QWidget *TfmVoucher::labelled(QStringView key, QWidget *control)
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(box);
    label->setBuddy(control);
    m_s.texts.caption(key, label);
    row->addWidget(label);
    row->addWidget(control, 1);
    return box;
}

QWidget *TfmVoucher::numberRow()
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_number, 1);
    row->addWidget(m_search);
    return box;
}

QLayout *TfmVoucher::commandRow()
{
    auto *row = new QHBoxLayout;
    for (QToolButton *b : {m_first, m_prior, m_next, m_last})
        row->addWidget(b);
    row->addSpacing(16);
    for (QPushButton *b : {m_add, m_edit, m_delete, m_cancel, m_save, m_print})
        row->addWidget(b);
    row->addStretch(1);
    row->addWidget(m_exit);
    return row;
}

void TfmVoucher::enterMovesOn(QWidget *control)
{
    control->installEventFilter(this);
}

bool TfmVoucher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // A memo takes Shift+Enter or Ctrl+Enter as a line break.
        const bool lineBreak = qobject_cast<QPlainTextEdit *>(watched) && key->modifiers() != Qt::NoModifier &&
                               key->modifiers() != Qt::KeypadModifier;
        if (enter && !lineBreak) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmVoucher::retranslateGrid()
{
    m_grid->lines().retranslate();
}

void TfmVoucher::showBalance()
{
    m_balance->setText(formatNumber(m_entry->header().money(u"Balance"), u"#,##0.00"));
}

void TfmVoucher::updateState()
{
    const bool editing = m_entry->isEditing();
    for (QWidget *w : std::initializer_list<QWidget *>{m_first, m_prior, m_next, m_last, m_add, m_edit, m_delete,
                                                       m_exit, m_search})
        w->setEnabled(!editing);
    m_cancel->setEnabled(editing);
    m_save->setEnabled(editing);
    m_grid->setEditing(editing);
    // The number can be changed while adding, until the voucher has a line.
    m_number->binding.setAlwaysReadOnly(!(m_entry->isAdding() && m_entry->lines().isEmpty()));
}

void TfmVoucher::reloadAccounts()
{
    QList<LookupEntry> chart;
    for (const AccountChoice &a : accountChoices(m_s.db, false))
        chart << LookupEntry{a.code, a.name};
    m_grid->setAccounts(chart);
}

void TfmVoucher::focusAfterMessage(QWidget *control)
{
    activateWindow(); // the message box had it; not every desktop gives it back
    control->setFocus();
}

QWidget *TfmVoucher::missingForLines()
{
    return m_entry->header().string(u"Period").isEmpty() ? m_date : nullptr;
}

// --- commands -------------------------------------------------------------------------------

void TfmVoucher::BitBtnAddClick()
{
    if (!rightsGate(m_s.db, m_s.session, m_s.prompter, m_functionId, Right::New))
        return;
    m_entry->add();
    m_reserved = m_entry->number();
    startEntry();
    m_number->setFocus();
    m_number->selectAll();
}

bool TfmVoucher::confirmChange(QStringView key)
{
    Dataset &h = m_entry->header();
    const QString no = m_entry->number();
    const bool changeable = !h.isEmpty() && periods::isPeriodOpen(m_s.db, h.string(u"Period"));
    return !changeable || m_s.prompter.confirm(Message::byKey(key).with(no));
}

void TfmVoucher::BitBtnEditClick()
{
    if (!rightsGate(m_s.db, m_s.session, m_s.prompter, m_functionId, Right::Edit) || !confirmChange(u"EditRecord"))
        return;
    if (m_entry->edit(m_entry->number()) != EntryResult::Done)
        return;
    startEntry();
    m_date->setFocus();
}

void TfmVoucher::BitBtnDeleteClick()
{
    if (!rightsGate(m_s.db, m_s.session, m_s.prompter, m_functionId, Right::Delete) ||
        !confirmChange(u"DeleteRecord"))
        return;
    m_entry->remove(m_entry->number());
    updateState();
}

bool TfmVoucher::BitBtnCancelClick()
{
    if (!m_entry->isEditing())
        return true;
    if (!m_s.prompter.confirm(Message::byKey(u"AbortRecord")))
        return false;
    m_entry->cancel();
    updateState();
    focusAfterMessage(m_add);
    return true;
}

void TfmVoucher::BitBtnSaveClick()
{
    // What is being typed counts: the cell, and the header box left as a click on Save leaves it.
    m_grid->commitOpenEditor();
    m_save->setFocus();
    if ((m_dateRefused || dateToJudge()) && !lookUpDate())
        return;
    const bool adding = m_entry->header().state() == DatasetState::Insert;
    if (m_entry->save() == EntryResult::Refused) {
        focusAfterRefusedSave();
        return;
    }
    updateState();
    m_add->setFocus();
    // A new voucher is usually printed straight away.
    if (adding && m_s.prompter.confirm(Message::byKey(u"PrintVoucher").with(m_number->text())))
        openPrintDialog(m_number->text());
}

// After a refused save the focus goes where the correction is made: the grid for an unbalanced
// or empty voucher, the date without period, the bank account without one, else the number
// (its replacement declined).
void TfmVoucher::focusAfterRefusedSave()
{
    const Dataset &h = m_entry->header();
    Dataset &l = m_entry->lines();
    if (l.isBeingEntered() || !h.money(u"Balance").isZero() || l.isEmpty()) {
        focusAfterMessage(m_grid);
        m_grid->showRefusedLine();
    } else if (QWidget *missing = missingForLines())
        focusAfterMessage(missing);
    else
        focusAfterMessage(m_number);
}

void TfmVoucher::reject()
{
    if (BitBtnCancelClick())
        QDialog::reject();
}

void TfmVoucher::numberLeft()
{
    if (!m_entry->isAdding() || !m_entry->lines().isEmpty())
        return;
    const QString typed = m_entry->number().trimmed();
    m_entry->setNumber(typed.isEmpty() ? m_reserved : typed);
}

void TfmVoucher::startEntry()
{
    m_lookedUpDate = m_entry->header().date(m_layout.dateField);
    m_dateRefused = false;
    updateState();
}

bool TfmVoucher::dateToJudge() const
{
    return m_entry->isEditing() && !m_checkingDate && m_entry->header().date(m_layout.dateField) != m_lookedUpDate;
}

void TfmVoucher::dateLeft()
{
    // Judged once the focus has moved on: a message box in the middle of the move would lose it.
    if (dateToJudge())
        QTimer::singleShot(0, this, [this] {
            if (dateToJudge())
                lookUpDate();
        });
}

bool TfmVoucher::lookUpDate()
{
    if (!m_grid->settleLine()) { // the lines follow the date into its period
        focusAfterMessage(m_grid);
        return false;
    }
    const QDate typed = m_entry->header().date(m_layout.dateField);
    m_checkingDate = true; // the message box takes the focus from the date box
    const bool ok = m_entry->setDate(typed) == EntryResult::Done;
    m_checkingDate = false;
    m_lookedUpDate = typed;
    m_dateRefused = !ok;
    if (!ok) {
        focusAfterMessage(m_date);
        m_date->setSelectedSection(QDateTimeEdit::DaySection); // ready to be typed over
    }
    return ok;
}

void TfmVoucher::BitBtnSearchClick()
{
    if (m_entry->isEditing())
        return;
    const bool transfer = m_layout.kind == VoucherKind::Transfer;
    LookupDialog list(this);
    list.setWindowTitle(windowTitle());
    m_s.texts.caption(u"Lookup.Find", list.findLabel());
    m_s.texts.caption(u"MessageBox.OK", list.okButton());
    m_s.texts.caption(u"MessageBox.Cancel", list.cancelButton());
    const auto text = [this](QStringView key) { return m_s.texts.text(key); };
    if (transfer)
        list.setColumns({{text(u"Voucher.VoucherNo")}, {text(u"Voucher.Date")}, {text(u"Voucher.Ref")},
                         {text(u"Voucher.Period")}, {text(u"Voucher.TotalDebit"), true},
                         {text(u"Voucher.TotalCredit"), true}});
    else
        list.setColumns({{text(u"Voucher.VoucherNo")}, {text(u"Voucher.Date")}, {text(u"Voucher.Period")},
                         {text(u"Voucher.ChequeNo")}, {text(u"Voucher.Debit"), true}, {text(u"Voucher.Credit"), true},
                         {text(u"Voucher.Remark")}});
    QVector<QStringList> rows;
    for (const VoucherSummary &v : voucherSummaries(m_s.db, m_layout.kind)) {
        const QString date = v.date.toString(QStringLiteral("dd/MM/yyyy"));
        const QString dr = formatNumber(v.debit, u"#,##0.00");
        const QString cr = formatNumber(v.credit, u"#,##0.00");
        rows << (transfer ? QStringList{v.number, date, v.reference, v.period, dr, cr}
                          : QStringList{v.number, date, v.period, v.reference, dr, cr, v.remark});
    }
    list.setRows(rows);
    list.selectKey(m_entry->number());
    if (list.exec() == QDialog::Accepted && !list.chosenKey().isEmpty())
        m_entry->header().findKey({list.chosenKey()});
}

void TfmVoucher::chartLookup()
{
    const QString chosen = TfmACChart::pickAccount(m_s, this, m_entry->lines().string(u"AccountCode"));
    reloadAccounts(); // the chart window may have added some
    if (m_entry->isEditing())
        m_grid->takeAccount(chosen);
}

void TfmVoucher::ReSaveAllVoucherClick()
{
    if (m_entry->isEditing())
        return;
    std::unique_ptr<TfmProStatus> status;
    const ResaveResult r =
        resaveAllVouchers(*m_s.masterData, m_layout.kind, [&](int done, int total, const QString &no) {
            if (!status)
                status = std::make_unique<TfmProStatus>(this);
            status->step(done, total, fillPlaceholders(m_s.texts.text(u"ResaveVoucherNo"), {no}));
        });
    status.reset();
    // A voucher dated in no period is left open for its date to be corrected.
    if (r.outcome == ResaveResult::Outcome::Stopped && m_entry->edit(r.stoppedAt) == EntryResult::Done) {
        startEntry();
        m_dateRefused = true; // Save judges the date again
        focusAfterMessage(m_date);
    }
}
