#include "maintenancebooks.h"

#include "store/database.h"

#include <QDirIterator>
#include <QFile>
#include <QSqlRecord>

void MaintenanceBooks::SetUp()
{
    const CliRun init = run({QStringLiteral("init"), QStringLiteral("--start-date"), QStringLiteral("2026-01-01"),
                             QStringLiteral("--default-chart")});
    ASSERT_EQ(init.code, 0) << init.err.toStdString();
    const CliRun seeded = batch(R"({"op":"account.add","code":"1090","name":"Float","type":"15","opening":"500.00"}
{"op":"voucher.add","kind":"transfer","date":"2026-03-05","memo":"March rent","lines":[{"account":"8100","dr":"1200.00"},{"account":"1090","cr":"1200.00"}]}
{"op":"voucher.add","kind":"income","date":"2026-03-07","account":"1020","amount":"1000.00","cheque":"123456","lines":[{"account":"4000","amount":"1000.00"}]}
{"op":"voucher.add","kind":"expense","date":"2026-03-09","account":"1020","amount":"300.00","cheque":"777","lines":[{"account":"8100","amount":"300.00"}]}
)");
    ASSERT_EQ(seeded.code, 0) << seeded.out.toStdString() << seeded.err.toStdString();
    // A customer and a vendor with an opening invoice each and an invoice of the year, stored as
    // their rules leave them; the customer paid part of the opening invoice this year.
    const auto db = books();
    for (const char *sql : {
             "INSERT INTO client (ClientCode, EName, OpeningBal, CurrentBal) VALUES ('A0001', 'Kowloon Traders', 1000000, 2700000)",
             "INSERT INTO aropen (ClientCode, InvoiceNo, ItemTotal, Paid) VALUES ('A0001', 'OB-1', 1000000, 0)",
             "INSERT INTO Arunpay (ClientCode, InvoiceNo, ItemTotal, Paid, Type) VALUES ('A0001', 'OB-1', 1000000, 300000, 'Opening')",
             "INSERT INTO ARPAID (JnlNo, ItemNo, InvoiceNo, ItemTotal) VALUES ('RV00001', 1, 'OB-1', 300000)",
             "INSERT INTO Arunpay (ClientCode, InvoiceNo, ItemTotal, Paid, Type) VALUES ('A0001', 'I000001', 2000000, 0, 'In')",
             "INSERT INTO vendor (VendorCode, EName, OpeningBal, CurrentBal) VALUES ('V0002', 'Lantau Supplies', 800000, 1300000)",
             "INSERT INTO ApOpen (VendorCode, InvoiceNo, ItemTotal, Paid) VALUES ('V0002', 'VB-1', 800000, 0)",
             "INSERT INTO ApUnpay (VendorCode, InvoiceNo, ItemTotal, Paid, Type) VALUES ('V0002', 'VB-1', 800000, 0, 'Opening')",
             "INSERT INTO ApUnpay (VendorCode, InvoiceNo, ItemTotal, Paid, Type) VALUES ('V0002', 'P-77', 500000, 0, 'In')"})
        db->exec(QString::fromLatin1(sql));
}

QString tablesAsText(Database &db)
{
    QString out;
    QStringList tables = db.presentTables();
    tables.sort(Qt::CaseInsensitive); // a rebuilt table comes last in the file's own order
    for (const QString &name : tables) {
        const TableDef &t = db.table(name);
        out += QStringLiteral("[%1]\n").arg(t.sqlName);
        SqlResult r = db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(Database::quote(t.sqlName), QString::fromLatin1(Database::RowId)));
        while (r.next()) {
            QStringList values;
            for (int i = 0; i < r.record().count(); ++i) // a missing number reads as 0 from PostgreSQL
                values << (r.value(i).isNull() ? QString() : r.value(i).toString());
            out += values.join(u'|') + u'\n';
        }
    }
    return out;
}

QString MaintenanceBooks::everyTable() const
{
    return tablesAsText(*books());
}

std::map<QString, QByteArray> MaintenanceBooks::folderBytes() const
{
    std::map<QString, QByteArray> files;
    QDirIterator it(data, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            files[f.fileName()] = f.readAll();
    }
    return files;
}
