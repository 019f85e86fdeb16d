#include "ledger/ui/accountdropdown.h"

#include "store/dataset.h"
#include "store/ui/windowcontrols.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStylePainter>
#include <QTableView>

QList<AccountDropDown::Account> AccountDropDown::chart(Database &db)
{
    Dataset accounts(db, u"acchart.db");
    accounts.open();
    const TableDef &t = accounts.table();
    const int code = t.fieldIndex(u"AccountCode"), name = t.fieldIndex(u"AccountName"),
              secondName = t.fieldIndex(u"AccountCName");
    QList<Account> list;
    for (const Dataset::ViewRow &r : accounts.viewRows())
        list.append({r.values[code].toString(), r.values[name].toString(), r.values[secondName].toString()});
    return list;
}

AccountDropDown::AccountDropDown(const QList<Account> &accounts, QWidget *parent)
    : QComboBox(parent), m_accounts(new QStandardItemModel(0, 3, this))
{
    m_accounts->appendRow({new QStandardItem, new QStandardItem, new QStandardItem}); // no account
    for (const Account &a : accounts)
        m_accounts->appendRow({new QStandardItem(a.code), new QStandardItem(a.name), new QStandardItem(a.secondName)});
    setModel(m_accounts);
    setModelColumn(0);

    QTableView *list = showAsColumns(this, 420);
    list->resizeColumnsToContents();
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(30); // room for a code and most of its name

    connect(this, &QComboBox::activated, this, &AccountDropDown::chosen);
}

QString AccountDropDown::code() const
{
    return currentText();
}

void AccountDropDown::setCode(const QString &code)
{
    int i = findText(code, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0) {
        m_accounts->appendRow({new QStandardItem(code), new QStandardItem, new QStandardItem});
        i = m_accounts->rowCount() - 1;
    }
    const QSignalBlocker quiet(this);
    setCurrentIndex(i);
}

QString AccountDropDown::shownText() const
{
    const QStandardItem *name = m_accounts->item(currentIndex(), 1);
    if (!name || name->text().isEmpty())
        return code();
    return code() + QStringLiteral("  ") + name->text();
}

void AccountDropDown::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = shownText();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void AccountDropDown::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) && e->modifiers() == Qt::NoModifier) {
        if (currentIndex() != 0) {
            setCurrentIndex(0);
            Q_EMIT chosen();
        }
        return;
    }
    QComboBox::keyPressEvent(e);
}
