#include "shell/ui/recordcommands.h"

#include "shell/ui/uitexts.h"
#include "store/ui/lookupdialog.h"

#include <QLabel>

RecordCommands::RecordCommands(UiTexts &texts, const QString &form, Dataset &dataset, QWidget *window)
    : navigator(recordNavigator(dataset, window)), add(commandButton("BitBtnAdd", window)),
      edit(commandButton("BitBtnEdit", window)), remove(commandButton("BitBtnDelete", window)),
      cancel(commandButton("BitBtnCancel", window)), save(commandButton("BitBtnSave", window)),
      exit(commandButton("BitBtnExit", window))
{
    for (QToolButton *b : {navigator.first, navigator.prior, navigator.next, navigator.last})
        texts.hint(QString(form + u'.' + b->objectName() + QStringLiteral(".Hint")), b);
    for (QPushButton *b : {add, edit, remove, cancel, save, exit})
        texts.caption(QString(form + u'.' + b->objectName()), b);
    QObject::connect(exit, &QPushButton::clicked, window, &QWidget::close);
}

QHBoxLayout *RecordCommands::row() const
{
    return recordCommandRow(navigator, {add, edit, remove, cancel, save}, exit);
}

void RecordCommands::setEntering(bool entering) const
{
    for (QWidget *w : std::initializer_list<QWidget *>{navigator.first, navigator.prior, navigator.next,
                                                       navigator.last, add, edit, remove, exit})
        w->setEnabled(!entering);
    cancel->setEnabled(entering);
    save->setEnabled(entering);
}

void setUpSearchList(LookupDialog &list, const char *name, const QWidget *window, UiTexts &texts)
{
    list.setObjectName(QString::fromLatin1(name));
    list.setWindowTitle(window->windowTitle());
    texts.caption(u"Lookup.Find", list.findLabel());
    texts.caption(u"MessageBox.OK", list.okButton());
    texts.caption(u"MessageBox.Cancel", list.cancelButton());
}
