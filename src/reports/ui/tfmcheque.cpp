// The cheque window (see tfmcheque.h).
#include "reports/ui/tfmcheque.h"

#include "reports/chequeprint.h"
#include "reports/partychoices.h"
#include "shell/ui/uitexts.h"
#include "store/prompter.h"
#include "store/session.h"
#include "store/ui/codelookup.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace {

const QString English = QStringLiteral("en");
const QString Chinese = QStringLiteral("chinese");

ShellServices withTexts(const ShellServices &s, UiTexts &texts)
{
    return {s.db, s.session, s.prompter, texts, s.settings, s.lock, s.masterData};
}

// The amount as typed; nullopt for a text that is not a number.
std::optional<Money> typedAmount(const QString &text)
{
    return Money::parse(text.trimmed());
}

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
        const int kind = int(m_payees.size());
        connect(box, &CodeLookupBox::chosen, this, [this, box, kind] { choosePayee(box, kind); });
        m_payees << box;
    }
    m_pay = addTextBox("EditPay", u"TfmCheque.Pay", 100);
    m_amount = addTextBox("EditAmount", u"TfmCheque.Amount", 25);
    m_amount->setAlignment(Qt::AlignRight);
    m_words = addTextBox("EditDollars", u"TfmCheque.Dollars", 400);
    m_words->setReadOnly(true);
    m_bearer = addCheckBox("CheckBoxBearer", u"TfmCheque.Bearer", false);
    m_wordsLanguage = addLookupBox("ComboWords", u"TfmCheque.Words",
                                   {{English, m_s.texts.text(u"TfmCheque.WordsEnglish")},
                                    {Chinese, m_s.texts.text(u"TfmCheque.WordsChinese")}});
    m_wordsLanguage->setCode(chequeWordsLanguage(m_s.texts.language()) == WordsLanguage::Chinese ? Chinese : English);
    connect(m_amount, &QLineEdit::textChanged, this, &TfmCheque::EditAmountChange);
    connect(m_amount, &QLineEdit::editingFinished, this, &TfmCheque::EditAmountExit);
    connect(m_wordsLanguage, &CodeLookupBox::chosen, this, &TfmCheque::EditAmountChange);
}

void TfmCheque::choosePayee(CodeLookupBox *chosen, int kind)
{
    if (const std::optional<QString> name = partyName(m_s.db, PayeeKind(kind), chosen->code()))
        m_pay->setText(*name);
    for (CodeLookupBox *other : std::as_const(m_payees))
        if (other != chosen)
            other->setCurrentIndex(-1);
}

void TfmCheque::EditAmountChange()
{
    refreshWords(false);
}

void TfmCheque::EditAmountExit()
{
    refreshWords(true);
}

void TfmCheque::refreshWords(bool sayWhy)
{
    const std::optional<Money> amount = typedAmount(m_amount->text());
    if (!amount || amount->isNegative() || amount->isZero())
        return;
    try {
        m_words->setText(amountInWords(*amount, m_wordsLanguage->code() == Chinese ? WordsLanguage::Chinese
                                                                                    : WordsLanguage::English));
    } catch (const AmountWordsError &e) {
        if (sayWhy)
            m_s.prompter.show(Message::plain(QString::fromUtf8(e.what()), Message::Kind::Error));
    }
}

ReportModel TfmCheque::prepare()
{
    const std::optional<Money> amount = typedAmount(m_amount->text());
    if (!amount)
        throw std::runtime_error(
            (m_amount->text() + QStringLiteral(" is not a number that can be recognised!\n\nPlease re-enter the number again."))
                .toStdString());
    ChequeDetails cheque;
    cheque.amount = *amount;
    cheque.payee = m_pay->text();
    cheque.date = m_date->date();
    cheque.bearer = m_bearer->isChecked();
    cheque.words = m_wordsLanguage->code() == Chinese ? WordsLanguage::Chinese : WordsLanguage::English;
    return chequePrint(cheque);
}
