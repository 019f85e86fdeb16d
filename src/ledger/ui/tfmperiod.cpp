#include "ledger/ui/tfmperiod.h"

#include "ledger/periods.h"
#include "shell/ui/uitexts.h"
#include "store/database.h"
#include "store/ui/fieldtext.h"
#include "store/ui/windowcontrols.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>

namespace {

enum Column { PeriodColumn, StartColumn, EndColumn, ActiveColumn };

} // namespace

TfmPeriod::TfmPeriod(ShellServices services, QWidget *parent)
    : QDialog(parent), m_s(services), m_periods(new QStandardItemModel(0, 4, this))
{
    setObjectName(QStringLiteral("fmPeriod"));
    m_s.texts.caption(u"TfmPeriod.Caption", this);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("wwDBGrid1"));
    m_grid->setModel(m_periods);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers); // ticks by Space or click only
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    m_grid->installEventFilter(this);
    m_s.texts.hint(u"TfmPeriod.wwDBGrid1.Hint", m_grid);
    const int charWidth = m_grid->fontMetrics().averageCharWidth();
    const int widths[] = {6, 12, 12, 5};
    for (int c = PeriodColumn; c <= ActiveColumn; ++c)
        m_grid->setColumnWidth(c, charWidth * widths[c] + 16);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    retranslateTitles();
    connect(&m_s.texts, &UiTexts::languageChanged, this, &TfmPeriod::retranslateTitles);
    connect(m_periods, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (item->column() == ActiveColumn)
            activeTicked(item->row());
    });

    auto *exit = commandButton("BitBtnExit", this);
    m_s.texts.caption(u"TfmPeriod.BitBtnExit", exit);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    gridWindowLayout(this, m_grid, exit);
    resize(m_grid->horizontalHeader()->length() + 48, 460);

    showPeriods();
}

void TfmPeriod::retranslateTitles()
{
    m_periods->setHorizontalHeaderLabels({m_s.texts.text(u"TfmPeriod.Period"), m_s.texts.text(u"TfmPeriod.StartDate"),
                                          m_s.texts.text(u"TfmPeriod.EndDate"), m_s.texts.text(u"TfmPeriod.Active")});
}

void TfmPeriod::showPeriods()
{
    const QModelIndex at = m_grid->currentIndex();
    const TableDef &t = m_s.db.table(u"period.db");
    m_periods->removeRows(0, m_periods->rowCount());
    for (const periods::Period &p : periods::list(m_s.db)) {
        auto *active = new QStandardItem;
        active->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        active->setCheckState(p.active ? Qt::Checked : Qt::Unchecked);
        QList<QStandardItem *> row{new QStandardItem(p.period),
                                   new QStandardItem(fieldtext::display(t.field(u"StartDate"), p.startDate)),
                                   new QStandardItem(fieldtext::display(t.field(u"EndDate"), p.endDate)), active};
        for (int c = PeriodColumn; c < ActiveColumn; ++c)
            row[c]->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_periods->appendRow(row);
    }
    if (m_periods->rowCount() > 0)
        m_grid->setCurrentIndex(m_periods->index(std::clamp(at.row(), 0, m_periods->rowCount() - 1), ActiveColumn));
}

void TfmPeriod::activeTicked(int row)
{
    const QString period = m_periods->item(row, PeriodColumn)->text();
    const bool active = m_periods->item(row, ActiveColumn)->checkState() == Qt::Checked;
    if (!periods::setActive(m_s.db, period, active))
        showPeriods(); // removed meanwhile on another workstation
}

void TfmPeriod::deleteCurrentPeriod()
{
    const QModelIndex at = m_grid->currentIndex();
    if (!at.isValid())
        return;
    periods::remove(m_s.db, m_s.prompter, m_periods->item(at.row(), PeriodColumn)->text());
    showPeriods();
}

bool TfmPeriod::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            deleteCurrentPeriod();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
