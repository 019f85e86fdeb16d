#include "support/postingbooks.h"

#include "ledger/accountingyear.h"
#include "support/ledgerinvariants.h"

#include <QSqlRecord>

Money whole(qint64 n)
{
    return Money::fromWhole(n);
}

Money amount(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

PostingBooks::PostingBooks(int periodCount)
{
    session.currentUserId = QStringLiteral("TESTER");
    session.today = QDate(2026, 3, 15);
    session.periodCount = accountingyear::setUp(db(), QDate(2026, 1, 1), periodCount);
    md = std::make_unique<MasterData>(db(), session, prompter);
    addAccount(QString::fromLatin1(Cash), QStringLiteral("15"), {}, true);
    addAccount(QString::fromLatin1(Bank), QStringLiteral("15"), {}, true);
    addAccount(QString::fromLatin1(Payable), QStringLiteral("35"));
    addAccount(QString::fromLatin1(Sales), QStringLiteral("50"));
    addAccount(QString::fromLatin1(OtherIncome), QStringLiteral("55"));
    addAccount(QString::fromLatin1(Rent), QStringLiteral("80"));
    addAccount(QString::fromLatin1(Wages), QStringLiteral("80"));
}

void PostingBooks::addAccount(const QString &code, const QString &type, Money opening, bool bank)
{
    Dataset &chart = md->taACChart();
    chart.append();
    chart.setValue(u"AccountCode", code);
    chart.setValue(u"AccountName", QStringLiteral("Account ") + code);
    chart.setValue(u"Type", type);
    chart.setValue(u"Bank", bank);
    chart.setMoney(u"Opening", opening);
    chart.post();
}

namespace {

Money storedMoney(Database &db, const QString &sql, const QVariantList &params)
{
    SqlResult q = db.exec(sql, params);
    return q.next() ? Money::fromUnits(q.value(0).toLongLong()) : Money();
}

} // namespace

Money PostingBooks::movement(const QString &account, const QString &period)
{
    return storedMoney(db(), QStringLiteral("SELECT CurrentBal FROM ACBal WHERE AccountCode = ? AND Period = ?"),
                       {account, period});
}

Money PostingBooks::yearToDate(const QString &account, const QString &period)
{
    return storedMoney(db(), QStringLiteral("SELECT YTDBal FROM ACBal WHERE AccountCode = ? AND Period = ?"),
                       {account, period});
}

Money PostingBooks::runningBalance(const QString &account)
{
    return storedMoney(db(), QStringLiteral("SELECT CurrentBal FROM acchart WHERE AccountCode = ?"), {account});
}

bool PostingBooks::hasBalanceRow(const QString &account, const QString &period)
{
    SqlResult q = db().exec(QStringLiteral("SELECT 1 FROM ACBal WHERE AccountCode = ? AND Period = ?"), {account, period});
    return q.next();
}

int PostingBooks::journalRows(const QString &jnlNo)
{
    SqlResult q = db().exec(QStringLiteral("SELECT COUNT(*) FROM Jnl WHERE JnlNo = ?"), {jnlNo});
    return q.next() ? q.value(0).toInt() : 0;
}

QString PostingBooks::snapshot()
{
    QString out;
    for (const char *t : {"gl", "glitem", "IV", "IVItem", "EV", "EVItem", "ACBal", "acchart", "Jnl", "Arunpay", "ARPAID",
                          "ARJNL", "client", "ApUnpay", "ApPaid", "ApJnl", "vendor"}) {
        out += QString::fromLatin1(t) + u'\n';
        SqlResult q = db().exec(QStringLiteral("SELECT * FROM %1 ORDER BY _rid").arg(QString::fromLatin1(t)));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                out += q.value(i).toString() + u'|';
            out += u'\n';
        }
    }
    return out;
}

::testing::AssertionResult PostingBooks::consistent()
{
    return ledgerIsConsistent(db(), session.periodCount);
}
