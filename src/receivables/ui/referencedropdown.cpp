/*
 * Shows the code held in the bound field as a drop-down over a table of entry rows, whose first
 * column is the code. The binding calls show() whenever the field changes, and show() is called
 * again after setEntries() rebuilds the list. show() selects the row whose code matches, adding a
 * one-column row for a code that is not listed. Picking an entry writes its code back through the
 * binding.
 */
#include "receivables/ui/referencedropdown.h"

#include "store/ui/windowcontrols.h"

#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStylePainter>

DbReferenceDropDown::DbReferenceDropDown(Dataset &dataset, const QString &field, QWidget *parent)
    : QComboBox(parent), binding(dataset, field, this, [this] { show(); }), m_entries(new QStandardItemModel(this))
{
    setModel(m_entries);
    setModelColumn(0);
    showAsColumns(this, 420);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    // itemText gives the model column 0, the code, which is the value written to the field.
    connect(this, &QComboBox::activated, this, [this](int i) { binding.commit(itemText(i)); });
    show();
}

QVector<QStringList> DbReferenceDropDown::tableRows(Database &db, QStringView table, const QStringList &fields)
{
    Dataset rows(db, table);
    rows.open();
    QVector<int> at;
    for (const QString &f : fields)
        at << rows.table().fieldIndex(f);
    QVector<QStringList> list;
    for (const Dataset::ViewRow &r : rows.viewRows(100000)) {
        QStringList texts;
        for (int f : at)
            texts << (f >= 0 ? r.values[f].toString() : QString());
        list << texts;
    }
    return list;
}

void DbReferenceDropDown::setEntries(const QVector<QStringList> &rows)
{
    // Signals are blocked so that clearing and refilling the list does not report an index change.
    const QSignalBlocker quiet(this);
    m_entries->clear();
    for (const QStringList &texts : rows) {
        QList<QStandardItem *> row;
        for (const QString &t : texts)
            row << new QStandardItem(t);
        m_entries->appendRow(row);
    }
    if (auto *list = qobject_cast<QTableView *>(view()))
        list->resizeColumnsToContents();
    show();
}

void DbReferenceDropDown::show()
{
    setEnabled(binding.editable());
    const QString code = binding.value().toString();
    // The match is exact and case-sensitive on the code column; an empty code matches nothing, so
    // the box stays blank.
    int i = findText(code, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0 && !code.isEmpty()) {
        // The added row lasts only until the next setEntries clears the list.
        m_entries->appendRow(new QStandardItem(code)); // no longer in its table
        i = m_entries->rowCount() - 1;
    }
    // Setting the index here does not report a change, so showing the stored value does not look
    // like a new choice.
    const QSignalBlocker quiet(this);
    setCurrentIndex(i);
}

void DbReferenceDropDown::keyPressEvent(QKeyEvent *e)
{
    // These keys are swallowed, so no key can empty the box.
    if (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace)
        return;
    QComboBox::keyPressEvent(e);
}

void DbReferenceDropDown::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // When no row is current, or the row has no name cell (an added stale code), the code is drawn
    // alone; otherwise the code and name are joined by two spaces.
    if (const QStandardItem *name = m_entries->item(currentIndex(), m_nameColumn); name && !name->text().isEmpty())
        option.currentText = currentText() + QStringLiteral("  ") + name->text();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
