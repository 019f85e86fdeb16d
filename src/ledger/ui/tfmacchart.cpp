#include "ledger/ui/tfmacchart.h"

#include "ledger/chartofaccounts.h"
#include "shell/ui/uitexts.h"
#include "books/masterdata.h"
#include "store/prompter.h"
#include "store/ui/dbcontrols.h"
#include "store/ui/fieldtext.h"
#include "store/ui/lookupdialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace chartofaccounts;

TfmACChart::TfmACChart(ShellServices services, QWidget *parent, const QString &startAt)
    : QDialog(parent), m_s(services), m_chart(services.masterData->taACChart())
{
    setObjectName(QStringLiteral("fmACChart"));
    m_s.texts.caption(u"TfmACChart.Caption", this);

    m_code = new DbEdit(m_chart, QStringLiteral("AccountCode"), this);
    m_search = searchButton(this);
    m_s.texts.hint(u"TfmACChart.BitBtnSearch.Hint", m_search);
    auto *bank = new DbCheckBox(m_chart, QStringLiteral("Bank"), this);
    m_s.texts.caption(u"TfmACChart.Bank", bank);
    m_name = new DbEdit(m_chart, QStringLiteral("AccountName"), this);
    auto *secondName = new DbEdit(m_chart, QStringLiteral("AccountCName"), this);
    m_type = new DbComboBox(m_chart, QStringLiteral("Type"), this);
    for (const QString &type : accountTypes())
        m_type->addEntry(m_s.texts.text(type), type);
    auto *opening = new DbEdit(m_chart, QStringLiteral("Opening"), this);
    connect(&opening->binding, &FieldBinding::refused, this, [this](const Message &why) {
        if (!why.isEmpty())
            m_s.prompter.show(why);
    });
    auto *current = new DbEdit(m_chart, QStringLiteral("CurrentBal"), this);
    current->binding.setAlwaysReadOnly(true); // kept by the posting rules
    current->setFocusPolicy(Qt::NoFocus);
    auto *remark = new DbMemo(m_chart, QStringLiteral("Remark"), this);
    remark->setMaximumHeight(fontMetrics().height() * 5);

    m_commands.emplace(m_s.texts, QStringLiteral("TfmACChart"), m_chart, this);
    connect(m_commands->add, &QPushButton::clicked, this, &TfmACChart::BitBtnAddClick);
    connect(m_commands->edit, &QPushButton::clicked, this, &TfmACChart::BitBtnEditClick);
    connect(m_commands->remove, &QPushButton::clicked, this, &TfmACChart::BitBtnDeleteClick);
    connect(m_commands->cancel, &QPushButton::clicked, this, &TfmACChart::BitBtnCancelClick);
    connect(m_commands->save, &QPushButton::clicked, this, &TfmACChart::BitBtnSaveClick);
    connect(m_search, &QToolButton::clicked, this, &TfmACChart::BitBtnSearchClick);
    // After the box's own handler has stored the typed code.
    connect(m_code, &QLineEdit::editingFinished, this, &TfmACChart::codeLeft);

    auto *fields = new QGridLayout;
    const auto row = [&](int r, QStringView key, QWidget *control, int span = 3) {
        auto *label = new QLabel(this);
        label->setBuddy(control);
        m_s.texts.caption(key, label);
        fields->addWidget(label, r, 0);
        fields->addWidget(control, r, 1, 1, span);
        return label;
    };
    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(2);
    codeRow->addWidget(m_code, 1);
    codeRow->addWidget(m_search);
    auto *codeLabel = new QLabel(this);
    codeLabel->setBuddy(m_code);
    m_s.texts.caption(u"TfmACChart.AccountCode", codeLabel);
    fields->addWidget(codeLabel, 0, 0);
    fields->addLayout(codeRow, 0, 1);
    fields->addWidget(bank, 0, 3);
    row(1, u"TfmACChart.AccountName", m_name);
    row(2, u"TfmACChart.AccountCName", secondName);
    row(3, u"TfmACChart.Type", m_type, 1);
    row(4, u"TfmACChart.Opening", opening, 1);
    auto *currentLabel = new QLabel(this);
    m_s.texts.caption(u"TfmACChart.CurrentBal", currentLabel);
    fields->addWidget(currentLabel, 5, 0);
    fields->addWidget(current, 5, 1);
    fields->setAlignment(row(6, u"TfmACChart.Remark", remark), Qt::AlignLeft | Qt::AlignTop);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(m_commands->row());
    resize(640, 360);

    // Tab goes down the fields, the bank box after the type; Enter passes it by (below).
    const QList<QWidget *> tabOrder{m_code, m_name, secondName, m_type, bank, opening, remark};
    for (int i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    for (QWidget *w : std::initializer_list<QWidget *>{m_code, bank, m_name, secondName, m_type, opening})
        w->installEventFilter(this);
    connect(&m_chart, &Dataset::changed, this, &TfmACChart::updateState);
    connect(&m_s.texts, &UiTexts::languageChanged, this, &TfmACChart::retranslateTypes);

    if (startAt.isEmpty() || !m_chart.findNearest({startAt}))
        m_chart.first();
    updateState();
}

TfmACChart::~TfmACChart()
{
    stopHearingChildren(this);
    // Nothing half-entered stays in the shared chart dataset once the window is gone.
    if (m_chart.isBeingEntered()) {
        const QSignalBlocker quiet(&m_chart);
        m_chart.cancel();
    }
}

QString TfmACChart::pickAccount(ShellServices services, QWidget *parent, const QString &current)
{
    TfmACChart form(services, parent, current);
    form.exec();
    return form.shownAccount();
}

QString TfmACChart::shownAccount() const
{
    return m_chart.state() == DatasetState::Browse ? m_chart.string(u"AccountCode") : QString();
}

void TfmACChart::updateState()
{
    const bool editing = m_chart.isBeingEntered();
    m_commands->setEntering(editing);
    m_search->setEnabled(!editing);
    m_code->binding.setAlwaysReadOnly(m_chart.state() != DatasetState::Insert);
}

void TfmACChart::retranslateTypes()
{
    for (int i = 0; i < m_type->count(); ++i)
        m_type->setItemText(i, m_s.texts.text(m_type->itemData(i).toString()));
}

bool TfmACChart::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter never lands on the bank box, where the space of a name typed on would tick it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            do
                focusNextChild();
            while (qobject_cast<QCheckBox *>(focusWidget()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- commands -------------------------------------------------------------------------------

void TfmACChart::BitBtnAddClick()
{
    if (addAccount(*m_s.masterData) != Outcome::Done)
        return;
    m_code->setFocus();
    m_code->selectAll();
}

void TfmACChart::BitBtnEditClick()
{
    if (editAccount(*m_s.masterData) == Outcome::Done)
        m_name->setFocus();
}

void TfmACChart::BitBtnDeleteClick()
{
    deleteAccount(*m_s.masterData);
}

bool TfmACChart::BitBtnCancelClick()
{
    if (cancelAccount(*m_s.masterData) != Outcome::Done)
        return false;
    m_commands->add->setFocus();
    return true;
}

void TfmACChart::BitBtnSaveClick()
{
    m_commands->save->setFocus(); // the box being typed in is left, so what it holds counts
    switch (saveAccount(*m_s.masterData)) {
    case Outcome::Done:
        m_commands->add->setFocus();
        break;
    case Outcome::Refused: // no code, or no name
        (m_chart.string(u"AccountCode").trimmed().isEmpty() ? m_code : m_name)->setFocus();
        break;
    case Outcome::Declined: // the replacement code was not wanted
        m_code->setFocus();
        break;
    }
}

void TfmACChart::codeLeft()
{
    leaveCode(*m_s.masterData);
}

void TfmACChart::reject()
{
    if (BitBtnCancelClick())
        QDialog::reject();
}

void TfmACChart::BitBtnSearchClick()
{
    if (m_chart.isBeingEntered())
        return;
    m_chart.findNearest({m_chart.string(u"AccountCode")});

    LookupDialog list(this);
    setUpSearchList(list, "ChartSearch", this, m_s.texts);
    list.setColumns({{m_s.texts.text(u"TfmACChart.AccountCode")},
                     {m_s.texts.text(u"TfmACChart.AccountName")},
                     {m_s.texts.text(u"TfmACChart.Opening"), true},
                     {m_s.texts.text(u"TfmACChart.Remark")}});
    Dataset accounts(m_s.db, u"acchart.db");
    accounts.open();
    const TableDef &t = accounts.table();
    const int code = t.fieldIndex(u"AccountCode"), name = t.fieldIndex(u"AccountName"),
              opening = t.fieldIndex(u"Opening"), remark = t.fieldIndex(u"Remark");
    QVector<QStringList> rows;
    for (const Dataset::ViewRow &r : accounts.viewRows())
        rows << QStringList{r.values[code].toString(), r.values[name].toString(),
                            fieldtext::display(t.fields[opening], r.values[opening]),
                            r.values[remark].toString().simplified()};
    list.setRows(rows);
    list.selectKey(m_chart.string(u"AccountCode"));
    if (list.exec() == QDialog::Accepted && !list.chosenKey().isEmpty())
        m_chart.findKey({list.chosenKey()});
}
