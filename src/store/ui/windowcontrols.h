// Small pieces every record window builds the same way: its command buttons (Enter moves
// through the fields, it never presses one), its navigator arrows, and the question whether
// its record is being entered.
#pragma once

#include "store/dataset.h"

#include <QPushButton>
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
