// The currency file: code, name and rate of each currency in a grid (rates as
// "###,###,##0.0000"), and below it the company's local currency, chosen from the currencies
// (which rebases every rate after "ChangeCur") with its name beside it. A company without a local
// currency gets "HKD" as the window opens, and the window is not left without one ("InputCur")
// unless the user lacks the rights to set it.
#pragma once

#include "receivables/ui/referencegridform.h"

class CodeLookupBox;
class QLineEdit;

class TfmCurrency : public ReferenceGridForm {
    Q_OBJECT
public:
    explicit TfmCurrency(ShellServices services, QWidget *parent = nullptr);

    [[nodiscard]] CodeLookupBox *localCurrency() const { return m_local; }

protected:
    bool mayClose() override;

private:
    void localChosen(const QString &code);
    void showLocalCurrency();
    void listCurrencies();
    [[nodiscard]] Dataset &currenciesTable() const;

    bool m_mayNotSetLocal = false; // a right lacked to make HKD the local currency
    CodeLookupBox *m_local;
    QLineEdit *m_localName;
};
