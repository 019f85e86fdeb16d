// "Print Cheque": the payee picked from a customer, vendor or employee (Enter takes the code typed)
// or typed, the date, the amount (shown as money once left) and its words, wrapped over lines,
// the bearer mark; printed on the cheque page. The window keeps the language it opened in: its
// captions have texts of their own that the language hot keys of the other windows leave alone,
// and the words follow its own choice of English or Chinese. An amount that is missing or no
// number is refused with a message before anything is printed.
#pragma once

#include "reports/amountwords.h"
#include "reports/ui/reportdialog.h"

class QComboBox;
class QLabel;
class UiTexts;

class TfmCheque : public ReportDialog {
    Q_OBJECT
public:
    explicit TfmCheque(ShellServices services, QWidget *parent = nullptr);

    // Refresh the words from an amount above zero; anything else leaves them as they were.
    // Leaving the amount also says why an amount has no words.
    void EditAmountChange();
    void EditAmountExit();

protected:
    ReportModel prepare() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TfmCheque(ShellServices services, UiTexts *ownTexts, QWidget *parent);
    void choosePayee(CodeLookupBox *chosen, int kind);
    void refreshWords(bool sayWhy);
    [[nodiscard]] WordsLanguage wordsLanguage() const;

    QDateEdit *m_date;
    QVector<CodeLookupBox *> m_payees; // customer, vendor, employee
    QLineEdit *m_pay, *m_amount;
    QLabel *m_words;
    QCheckBox *m_bearer;
    QComboBox *m_wordsLanguage;
};
