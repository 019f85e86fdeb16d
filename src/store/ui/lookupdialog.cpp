#include "store/ui/lookupdialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

LookupDialog::LookupDialog(QWidget *parent)
    : QDialog(parent), m_rows(new QStandardItemModel(this)), m_shown(new QSortFilterProxyModel(this)),
      m_list(new QTableView(this)), m_search(new QLineEdit(this)), m_findLabel(new QLabel(this)),
      m_ok(new QPushButton(this)), m_cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("LookupDialog"));
    m_shown->setSourceModel(m_rows);
    m_shown->setFilterKeyColumn(-1);
    m_shown->setFilterCaseSensitivity(Qt::CaseInsensitive);

    m_list->setObjectName(QStringLiteral("LookupList"));
    m_list->setModel(m_shown);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setTabKeyNavigation(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->setAlternatingRowColors(true);
    connect(m_list, &QTableView::doubleClicked, this, &QDialog::accept);

    m_search->setObjectName(QStringLiteral("LookupSearch"));
    m_search->installEventFilter(this);
    m_findLabel->setBuddy(m_search);
    connect(m_search, &QLineEdit::textChanged, this, &LookupDialog::filter);

    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(m_findLabel);
    top->addWidget(m_search, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(640, 480);
    m_search->setFocus(); // typing searches at once
}

void LookupDialog::setColumns(const QVector<Column> &columns)
{
    m_rows->setColumnCount(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        auto *title = new QStandardItem(columns[c].title);
        title->setTextAlignment(columns[c].amount ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        m_rows->setHorizontalHeaderItem(c, title);
    }
}

void LookupDialog::setRows(const QVector<QStringList> &rows)
{
    m_rows->removeRows(0, m_rows->rowCount());
    for (const QStringList &texts : rows) {
        QList<QStandardItem *> row;
        for (int c = 0; c < m_rows->columnCount(); ++c) {
            auto *item = new QStandardItem(texts.value(c));
            if (const QStandardItem *title = m_rows->horizontalHeaderItem(c))
                item->setTextAlignment(title->textAlignment());
            row << item;
        }
        m_rows->appendRow(row);
    }
    m_list->resizeColumnsToContents();
    m_list->horizontalHeader()->setStretchLastSection(true);
    if (m_shown->rowCount() > 0)
        m_list->setCurrentIndex(m_shown->index(0, 0));
}

void LookupDialog::selectKey(const QString &key)
{
    for (int r = 0; r < m_shown->rowCount(); ++r) {
        if (m_shown->index(r, 0).data().toString().compare(key, Qt::CaseInsensitive) >= 0) {
            m_list->setCurrentIndex(m_shown->index(r, 0));
            m_list->scrollTo(m_shown->index(r, 0), QAbstractItemView::PositionAtCenter);
            return;
        }
    }
}

QString LookupDialog::chosenKey() const
{
    if (result() != QDialog::Accepted)
        return {};
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? m_shown->index(current.row(), 0).data().toString() : QString();
}

void LookupDialog::filter(const QString &text)
{
    m_shown->setFilterFixedString(text);
    if (m_shown->rowCount() > 0)
        m_list->setCurrentIndex(m_shown->index(0, 0));
}

bool LookupDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Up, Down, Page Up and Page Down in the search box move through the list.
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(m_list, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
