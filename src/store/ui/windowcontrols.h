// Small pieces every record window builds the same way: its command buttons (Enter moves
// through the fields, it never presses one), its navigator arrows, the layout of a grid window,
// the question whether its record is being entered, and the columned list under a code drop-down.
#pragma once

#include "store/dataset.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

inline QPushButton *commandButton(const char *name, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The search button beside a record window's code box; the window gives it its hint.
inline QToolButton *searchButton(QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("BitBtnSearch"));
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

inline QToolButton *navigatorButton(const char *name, Qt::ArrowType arrow, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setArrowType(arrow);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The navigator of a record window: first, prior, next and last move the dataset's record.
struct Navigator {
    QToolButton *first, *prior, *next, *last;
};

inline Navigator recordNavigator(Dataset &d, QWidget *parent)
{
    Navigator n{navigatorButton("First", Qt::UpArrow, parent), navigatorButton("Prior", Qt::LeftArrow, parent),
                navigatorButton("Next", Qt::RightArrow, parent), navigatorButton("Last", Qt::DownArrow, parent)};
    QObject::connect(n.first, &QToolButton::clicked, parent, [&d] { d.first(); });
    QObject::connect(n.prior, &QToolButton::clicked, parent, [&d] { d.prior(); });
    QObject::connect(n.next, &QToolButton::clicked, parent, [&d] { d.next(); });
    QObject::connect(n.last, &QToolButton::clicked, parent, [&d] { d.last(); });
    return n;
}

// The bottom row of a record window: the navigator, the record's commands, Exit at the right.
inline QHBoxLayout *recordCommandRow(const Navigator &n, std::initializer_list<QPushButton *> commands, QPushButton *exit)
{
    auto *row = new QHBoxLayout;
    for (QToolButton *b : {n.first, n.prior, n.next, n.last})
        row->addWidget(b);
    row->addSpacing(16);
    for (QPushButton *b : commands)
        row->addWidget(b);
    row->addStretch(1);
    row->addWidget(exit);
    return row;
}

// The layout of a grid window: the grid over a row with Exit at the right, the row answered for
// windows that put more commands beside Exit.
inline QHBoxLayout *gridWindowLayout(QWidget *window, QWidget *grid, QPushButton *exit)
{
    auto *commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(exit);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(grid, 1);
    layout->addLayout(commands);
    return commands;
}

// A window being destroyed hides itself only after its own members are gone; the focus that moves
// then (a box left, a date finished) must not reach the handlers that use them.
inline void stopHearingChildren(QWidget *window)
{
    for (QObject *child : window->findChildren<QObject *>())
        QObject::disconnect(child, nullptr, window, nullptr);
}

// Shows a drop-down's entries as a table of columns (code, name, ...), a whole row selected.
inline QTableView *showAsColumns(QComboBox *box, int minimumWidth)
{
    auto *list = new QTableView(box);
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setShowGrid(false);
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->setDefaultSectionSize(box->fontMetrics().height() + 6);
    list->setMinimumWidth(minimumWidth);
    box->setView(list);
    return list;
}
