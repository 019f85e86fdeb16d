#include "ledger/ui/chartlookup.h"

#include "ledger/voucherlist.h"
#include "shell/ui/uitexts.h"
#include "store/ui/lookupdialog.h"

#include <QLabel>
#include <QPushButton>

QString chooseAccount(ShellServices &s, QWidget *parent, const QString &current)
{
    LookupDialog list(parent);
    list.setObjectName(QStringLiteral("ChartLookup"));
    s.texts.caption(u"TfmACChart.Caption", &list);
    s.texts.caption(u"Lookup.Find", list.findLabel());
    s.texts.caption(u"MessageBox.OK", list.okButton());
    s.texts.caption(u"MessageBox.Cancel", list.cancelButton());
    list.setColumns({{s.texts.text(u"Lookup.AccountCode")}, {s.texts.text(u"Lookup.AccountName")}});
    QVector<QStringList> rows;
    for (const AccountChoice &a : accountChoices(s.db, false))
        rows << QStringList{a.code, a.name};
    list.setRows(rows);
    list.selectKey(current);
    list.exec();
    return list.chosenKey();
}
