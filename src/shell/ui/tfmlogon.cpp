#include "shell/ui/tfmlogon.h"

#include "shell/logon.h"
#include "shell/ui/uitexts.h"
#include "shell/ui/uppercaseedit.h"
#include "store/session.h"
#include "shell/ui/okcancelbuttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *labelFor(QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

TPWChangeDlg::TPWChangeDlg(Database &db, Session &session, Prompter &prompter, UiTexts &texts, QString userId,
                           QWidget *parent)
    : QDialog(parent), m_db(db), m_session(session), m_prompter(prompter), m_userId(std::move(userId))
{
    setObjectName(QStringLiteral("PWChangeDlg"));
    texts.caption(u"TPWChangeDlg.Caption", this);
    m_old = new UpperCaseEdit(MaxPasswordLength, this);
    m_new = new UpperCaseEdit(MaxPasswordLength, this);
    m_verify = new UpperCaseEdit(MaxPasswordLength, this);
    auto *form = new QFormLayout;
    for (auto [edit, name] : {std::pair{m_old, "OldPIN"}, {m_new, "NewPIN"}, {m_verify, "Verify"}}) {
        edit->setObjectName(QString::fromLatin1(name));
        edit->setEchoMode(QLineEdit::Password);
    }
    QLabel *oldLabel = labelFor(m_old, this), *newLabel = labelFor(m_new, this), *verifyLabel = labelFor(m_verify, this);
    texts.caption(u"TPWChangeDlg.OldPIN", oldLabel);
    texts.caption(u"TPWChangeDlg.NewPIN", newLabel);
    texts.caption(u"TPWChangeDlg.Verify", verifyLabel);
    form->addRow(oldLabel, m_old);
    form->addRow(newLabel, m_new);
    form->addRow(verifyLabel, m_verify);
    const auto [buttons, ok, cancel] = okCancelButtons(this, "OKBtn", "CancelBtn");
    texts.caption(u"TPWChangeDlg.OKBtn", ok);
    texts.caption(u"TPWChangeDlg.CancelBtn", cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TPWChangeDlg::accept()
{
    switch (changePassword(m_db, m_session, m_prompter, m_userId, m_old->text(), m_new->text(), m_verify->text())) {
    case UserOutcome::Done:
        QDialog::accept();
        return;
    case UserOutcome::WrongVer:
        m_verify->setFocus();
        m_verify->selectAll();
        return;
    default:
        m_old->setFocus();
        m_old->selectAll();
        return;
    }
}

TfmLogon::TfmLogon(Database &db, Session &session, Prompter &prompter, UiTexts &texts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_db(db), m_session(session),
      m_prompter(prompter), m_texts(texts)
{
    setObjectName(QStringLiteral("fmLogon"));
    texts.caption(u"TfmLogon.Caption", this);
    m_user = new UpperCaseEdit(MaxUserIdLength, this);
    m_user->setObjectName(QStringLiteral("UserName"));
    m_pin = new UpperCaseEdit(MaxPasswordLength, this);
    m_pin->setObjectName(QStringLiteral("UserPIN"));
    m_pin->setEchoMode(QLineEdit::Password);
    m_changePin = new QCheckBox(this);
    m_changePin->setObjectName(QStringLiteral("ChangePIN"));
    texts.caption(u"TfmLogon.ChangePIN", m_changePin);
    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("MultLang1"));
    for (Language l : allLanguages)
        m_language->addItem(languageName(l), int(l));
    m_language->setCurrentIndex(int(texts.language()));
    connect(m_language, &QComboBox::activated, this,
            [this](int i) { m_texts.setLanguage(Language(m_language->itemData(i).toInt())); });
    connect(&texts, &UiTexts::languageChanged, this,
            [this](Language l) { m_language->setCurrentIndex(m_language->findData(int(l))); });

    QLabel *userLabel = labelFor(m_user, this), *pinLabel = labelFor(m_pin, this),
           *languageLabel = labelFor(m_language, this);
    texts.caption(u"TfmLogon.UserName", userLabel);
    texts.caption(u"TfmLogon.UserPIN", pinLabel);
    texts.caption(u"TfmLogon.MultLang1", languageLabel);
    auto *form = new QFormLayout;
    form->addRow(userLabel, m_user);
    form->addRow(pinLabel, m_pin);
    form->addRow(QString(), m_changePin);
    form->addRow(languageLabel, m_language);

    const auto [buttons, ok, cancel] = okCancelButtons(this, "BitBtn1", "BitBtn2");
    texts.caption(u"TfmLogon.BitBtn1", ok);
    texts.caption(u"TfmLogon.BitBtn2", cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TfmLogon::showEvent(QShowEvent *e)
{
    ensureFirstUser(m_db, m_session);
    QDialog::showEvent(e);
    m_user->setFocus();
}

void TfmLogon::accept()
{
    const QString id = m_user->text();
    const UserOutcome outcome = logOn(m_db, m_session, m_prompter, id, m_pin->text());
    if (outcome == UserOutcome::NoUser || outcome == UserOutcome::TooLong) {
        m_user->setFocus();
        m_user->selectAll();
        return;
    }
    if (outcome == UserOutcome::WrongPass) {
        m_pin->setFocus();
        m_pin->selectAll();
        return;
    }
    if (outcome != UserOutcome::Done)
        return;
    if (m_changePin->isChecked()) {
        TPWChangeDlg dlg(m_db, m_session, m_prompter, m_texts, m_session.currentUserId, this);
        dlg.exec();
    }
    QDialog::accept();
}

void TfmLogon::done(int r)
{
    QDialog::done(r);
    m_user->clear();
    m_pin->clear();
    m_changePin->setChecked(false);
}
