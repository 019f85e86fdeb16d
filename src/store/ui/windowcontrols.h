// Small pieces every record window builds the same way: its command buttons (Enter moves
// through the fields, it never presses one), its navigator arrows, the question whether its
// record is being entered, and the columned list under a code drop-down.
#pragma once

#include "store/dataset.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

inline QPushButton *commandButton(const char *name, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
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

inline bool isBeingEntered(const Dataset &d)
{
    return d.state() == DatasetState::Insert || d.state() == DatasetState::Edit;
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
