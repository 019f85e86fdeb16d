#include "shell/ui/recordcommands.h"

#include "shell/ui/uitexts.h"
#include "store/ui/windowcontrols.h"

#include <QHBoxLayout>

RecordCommands::RecordCommands(UiTexts &texts, const QString &form, Dataset &dataset, QWidget *window)
    : first(navigatorButton("First", Qt::UpArrow, window)), prior(navigatorButton("Prior", Qt::LeftArrow, window)),
      next(navigatorButton("Next", Qt::RightArrow, window)), last(navigatorButton("Last", Qt::DownArrow, window)),
      add(commandButton("BitBtnAdd", window)), edit(commandButton("BitBtnEdit", window)),
      remove(commandButton("BitBtnDelete", window)), cancel(commandButton("BitBtnCancel", window)),
      save(commandButton("BitBtnSave", window)), exit(commandButton("BitBtnExit", window))
{
    for (QToolButton *b : {first, prior, next, last})
        texts.hint(QString(form + u'.' + b->objectName() + QStringLiteral(".Hint")), b);
    for (QPushButton *b : {add, edit, remove, cancel, save, exit})
        texts.caption(QString(form + u'.' + b->objectName()), b);
    QObject::connect(first, &QToolButton::clicked, window, [&dataset] { dataset.first(); });
    QObject::connect(prior, &QToolButton::clicked, window, [&dataset] { dataset.prior(); });
    QObject::connect(next, &QToolButton::clicked, window, [&dataset] { dataset.next(); });
    QObject::connect(last, &QToolButton::clicked, window, [&dataset] { dataset.last(); });
    QObject::connect(exit, &QPushButton::clicked, window, &QWidget::close);
}

QHBoxLayout *RecordCommands::row() const
{
    auto *commands = new QHBoxLayout;
    for (QToolButton *b : {first, prior, next, last})
        commands->addWidget(b);
    commands->addSpacing(16);
    for (QPushButton *b : {add, edit, remove, cancel, save})
        commands->addWidget(b);
    commands->addStretch(1);
    commands->addWidget(exit);
    return commands;
}

void RecordCommands::setEntering(bool entering) const
{
    for (QWidget *w : std::initializer_list<QWidget *>{first, prior, next, last, add, edit, remove, exit})
        w->setEnabled(!entering);
    cancel->setEnabled(entering);
    save->setEnabled(entering);
}
