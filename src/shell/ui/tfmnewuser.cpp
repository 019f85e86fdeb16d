#include "shell/ui/tfmnewuser.h"

#include "shell/logon.h"
#include "shell/ui/uitexts.h"
#include "shell/ui/uppercaseedit.h"
#include "shell/useradmin.h"
#include "shell/ui/okcancelbuttons.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmNewUser::TfmNewUser(ShellServices services, QWidget *parent) : QDialog(parent), m_s(services)
{
    setObjectName(QStringLiteral("fmNewUser"));
    m_s.texts.caption(u"TfmNewUser.Caption", this);
    m_name = new UpperCaseEdit(MaxUserIdLength, this);
    m_pin = new UpperCaseEdit(MaxPasswordLength, this);
    m_verify = new UpperCaseEdit(MaxPasswordLength, this);
    m_name->setObjectName(QStringLiteral("UserName"));
    m_pin->setObjectName(QStringLiteral("UserPIN"));
    m_verify->setObjectName(QStringLiteral("Verify"));
    m_pin->setEchoMode(QLineEdit::Password);
    m_verify->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout;
    for (auto [edit, key] : {std::pair{m_name, uiKey(u"TfmNewUser.UserName")}, {m_pin, uiKey(u"TfmNewUser.UserPIN")},
                             {m_verify, uiKey(u"TfmNewUser.Verify")}}) {
        auto *label = new QLabel(this);
        label->setBuddy(edit);
        m_s.texts.caption(key, label);
        form->addRow(label, edit);
    }

    const auto [buttons, ok, cancel] = okCancelButtons(this, "BitBtn1", "BitBtn2");
    m_s.texts.caption(u"TfmNewUser.BitBtn1", ok);
    m_s.texts.caption(u"TfmNewUser.BitBtn2", cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TfmNewUser::accept()
{
    const auto refocus = [](UpperCaseEdit *edit) {
        edit->setFocus();
        edit->selectAll();
    };
    switch (addUser(m_s.db, m_s.session, m_s.prompter, m_name->text(), m_pin->text(), m_verify->text())) {
    case UserOutcome::Done:
        m_added = boxInput(m_name->text());
        QDialog::accept();
        return;
    case UserOutcome::NoRight: // taken away meanwhile: nothing here can change that
        reject();
        return;
    case UserOutcome::WrongVer:
        refocus(m_verify);
        return;
    default: // no ID, an ID in use, too long
        refocus(m_name);
        return;
    }
}
