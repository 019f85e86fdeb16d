// The cheque's printed items.
#include "reports/chequeprint.h"

#include "base/languagefile.h"

ReportModel chequePrint(const ChequeDetails &cheque)
{
    ReportModel m;
    m.name = QStringLiteral("cheque");
    m.templateName = QStringLiteral("Cheque");
    m.title = {uiKey(u"TfmCheque.Caption")};
    ReportColumn amount = moneyColumn(QStringLiteral("Amount"), {Caption{uiKey(u"TfmCheque.Amount")}}, false);
    amount.format = QStringLiteral("#,##0.00");
    m.columns = {textColumn(QStringLiteral("Payee"), uiKey(u"TfmCheque.Pay")),
                 textColumn(QStringLiteral("Bearer"), uiKey(u"TfmCheque.Bearer")),
                 dateColumn(QStringLiteral("Date"), uiKey(u"TfmCheque.Date")), amount,
                 textColumn(QStringLiteral("Words"), uiKey(u"TfmCheque.Dollars"))};
    ReportLine line = m.newLine();
    line.cells = {cheque.payee, cheque.bearer ? QString() : QStringLiteral("*********"), cheque.date, cheque.amount,
                  amountInWords(cheque.amount, cheque.words)};
    ReportGroup group;
    group.rows << line;
    m.groups << group;
    return m;
}

WordsLanguage chequeWordsLanguage(Language interfaceLanguage)
{
    return interfaceLanguage == Language::Big5 ? WordsLanguage::Chinese : WordsLanguage::English;
}
