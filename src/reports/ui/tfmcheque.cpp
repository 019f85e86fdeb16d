// The cheque window (see tfmcheque.h).
#include "reports/ui/tfmcheque.h"

#include "base/numberformat.h"
#include "reports/chequeprint.h"
#include "reports/partychoices.h"
#include "shell/ui/uitexts.h"
#include "store/abort.h"
#include "store/prompter.h"
#include "store/session.h"
#include "store/ui/codelookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

ShellServices withTexts(const ShellServices &s, UiTexts &texts)
{
    return {s.db, s.session, s.prompter, texts, s.settings, s.lock, s.masterData};
}

// The amount as typed; nullopt for a text that is not a number.
std::optional<Money> typedAmount(const QString &text)
{
    return Money::parse(text.trimmed());
}

const QString AmountFormat = QStringLiteral("#,##0.00;(#,##0.00)");

} // namespace

TfmCheque::TfmCheque(ShellServices services, QWidget *parent)
    : TfmCheque(services, new UiTexts(services.texts.files()), parent)
{
}

TfmCheque::TfmCheque(ShellServices services, UiTexts *ownTexts, QWidget *parent)
    : ReportDialog(withTexts(services, *ownTexts), u"TfmCheque.Caption", QString(), parent)
{
    ownTexts->setParent(this);
    ownTexts->setLanguage(services.texts.language());
    setProperty(UiTexts::OwnLanguageProperty, true);
    if (auto *exit = findChild<QPushButton *>(QStringLiteral("BitBtnCancel")))
        m_s.texts.caption(u"TfmCheque.BitBtnExit", exit);

    m_date = addDateBox("DateTimePicker1", u"TfmCheque.Date", m_s.session.today);
    const struct {
        const char *name;
        const char16_t *caption;
        PayeeKind kind;
    } sources[] = {{"wwDBLCClient", u"TfmCheque.Customer", PayeeKind::Customer},
                   {"wwDBLCVendor", u"TfmCheque.Vendor", PayeeKind::Vendor},
                   {"wwDBLCStaff", u"TfmCheque.Staff", PayeeKind::Staff}};
    for (const auto &source : sources) {
        QList<LookupEntry> entries;
        for (const PartyChoice &p : partyChoices(m_s.db, source.kind))
            entries.append({p.code, p.name});
        CodeLookupBox *box = addLookupBox(source.name, source.caption, entries);
        box->setCurrentIndex(-1);
        box->installEventFilter(this);
        const int kind = int(m_payees.size());
        connect(box, &CodeLookupBox::chosen, this, [this, box, kind] { choosePayee(box, kind); });
        m_payees << box;
    }
    m_pay = addTextBox("EditPay", u"TfmCheque.Pay", 100);
    m_amount = addTextBox("EditAmount", u"TfmCheque.Amount", 25);
    m_amount->setAlignment(Qt::AlignRight);
    m_amount->installEventFilter(this);

    // The words wrap over as many lines as they need; three hold the longest amount.
    m_words = new QLabel(this);
    m_words->setObjectName(QStringLiteral("EditDollars"));
    m_words->setTextFormat(Qt::PlainText);
    m_words->setWordWrap(true);
    m_words->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_words->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_words->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_words->setMinimumHeight(m_words->fontMetrics().lineSpacing() * 3 + 2 * m_words->frameWidth());
    addRow(u"TfmCheque.Dollars", m_words);

    m_bearer = addCheckBox("CheckBoxBearer", u"TfmCheque.Bearer", false);
    m_wordsLanguage = new QComboBox(this);
    m_wordsLanguage->setObjectName(QStringLiteral("ComboWords"));
    m_wordsLanguage->addItem(m_s.texts.text(u"TfmCheque.WordsEnglish"), int(WordsLanguage::English));
    m_wordsLanguage->addItem(m_s.texts.text(u"TfmCheque.WordsChinese"), int(WordsLanguage::Chinese));
    m_wordsLanguage->setCurrentIndex(m_wordsLanguage->findData(int(chequeWordsLanguage(m_s.texts.language()))));
    addRow(u"TfmCheque.Words", m_wordsLanguage);
    resize(560, sizeHint().height());

    connect(m_amount, &QLineEdit::textChanged, this, &TfmCheque::EditAmountChange);
    connect(m_amount, &QLineEdit::editingFinished, this, &TfmCheque::EditAmountExit);
    connect(m_wordsLanguage, &QComboBox::currentIndexChanged, this, &TfmCheque::EditAmountChange);
}

WordsLanguage TfmCheque::wordsLanguage() const
{
    return WordsLanguage(m_wordsLanguage->currentData().toInt());
}

void TfmCheque::choosePayee(CodeLookupBox *chosen, int kind)
{
    if (const std::optional<QString> name = partyName(m_s.db, PayeeKind(kind), chosen->code()))
        m_pay->setText(*name);
    for (CodeLookupBox *other : std::as_const(m_payees))
        if (other != chosen)
            other->setCurrentIndex(-1);
}

// Enter in a payee box takes the code typed there (completed) as the payee and moves on, as
// choosing it from the list does. Enter in the amount box previews an amount; one that is no
// number is refused there, once.
bool TfmCheque::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return ReportDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return ReportDialog::eventFilter(watched, event);
    if (const int kind = int(m_payees.indexOf(watched)); kind >= 0) {
        CodeLookupBox *box = m_payees[kind];
        box->setCode(box->code());
        if (box->currentIndex() >= 0)
            choosePayee(box, kind);
        focusNextChild();
        return true;
    }
    if (watched == m_amount && !m_amount->text().trimmed().isEmpty() && !typedAmount(m_amount->text())) {
        EditAmountExit();
        return true;
    }
    return ReportDialog::eventFilter(watched, event);
}

void TfmCheque::EditAmountChange()
{
    refreshWords(false);
}

void TfmCheque::EditAmountExit()
{
    if (m_amount->text().trimmed().isEmpty())
        return;
    if (const std::optional<Money> amount = typedAmount(m_amount->text())) {
        const QSignalBlocker same(m_amount); // the words already follow this amount
        m_amount->setText(formatNumber(*amount, AmountFormat));
    } else {
        m_s.prompter.show(Message::byKey(u"ChequeNotANumber", Message::Kind::Warning).with(m_amount->text()));
        m_amount->setFocus();
        m_amount->selectAll();
        return;
    }
    refreshWords(true);
}

void TfmCheque::refreshWords(bool sayWhy)
{
    const std::optional<Money> amount = typedAmount(m_amount->text());
    if (!amount || amount->isNegative() || amount->isZero())
        return;
    try {
        m_words->setText(amountInWords(*amount, wordsLanguage()));
        // The window grows when the words need more lines than it has room for.
        layout()->activate();
        if (const int needed = layout()->totalHeightForWidth(width()); needed > height())
            resize(width(), needed);
    } catch (const AmountWordsError &e) {
        if (sayWhy)
            m_s.prompter.show(Message::plain(QString::fromUtf8(e.what()), Message::Kind::Error));
    }
}

ReportModel TfmCheque::prepare()
{
    const QString typed = m_amount->text().trimmed();
    const std::optional<Money> amount = typedAmount(typed);
    if (!amount) {
        m_s.prompter.show(typed.isEmpty()
                              ? Message::byKey(u"ChequeNoAmount", Message::Kind::Warning)
                              : Message::byKey(u"ChequeNotANumber", Message::Kind::Warning).with(typed));
        m_amount->setFocus();
        m_amount->selectAll();
        abortOperation();
    }
    ChequeDetails cheque;
    cheque.amount = *amount;
    cheque.payee = m_pay->text();
    cheque.date = m_date->date();
    cheque.bearer = m_bearer->isChecked();
    cheque.words = wordsLanguage();
    return chequePrint(cheque);
}
