// The OK and Cancel buttons of a small dialog, named as its window names them: OK is the
// default button and accepts the dialog (its own accept(), which checks the input first),
// Cancel rejects it. Captions are the caller's, by key.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

struct OkCancel {
    QDialogButtonBox *box;
    QPushButton *ok;
    QPushButton *cancel;
};

inline OkCancel okCancelButtons(QDialog *dialog, const char *okName, const char *cancelName)
{
    auto *box = new QDialogButtonBox(dialog);
    QPushButton *ok = box->addButton(QString(), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = box->addButton(QString(), QDialogButtonBox::RejectRole);
    ok->setObjectName(QString::fromLatin1(okName));
    cancel->setObjectName(QString::fromLatin1(cancelName));
    ok->setDefault(true);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept); // virtual: the dialog's own
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return {box, ok, cancel};
}
