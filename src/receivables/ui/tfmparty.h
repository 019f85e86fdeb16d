// The customer file (TfmClient, "Customer File") and the vendor file (TfmVendor, "Vendor File"):
// one window for both twins, one record at a time in code order on three pages (contact,
// financial, remark), with Add, Edit, Delete, Cancel and Save through the party procedure of
// the core, the navigator, the search list (while adding: copy from another record), the
// outstanding invoices of the record shown, and the opening invoices window opened from the
// opening balance. Vendors have no salesman, ship-to address or default discount.
#pragma once

#include "receivables/partyfile.h"
#include "shell/ui/recordcommands.h"
#include "shell/ui/shellservices.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

class DbEdit;
class DbReferenceDropDown;
class PartyEntry;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QToolButton;

class TfmParty : public QDialog {
    Q_OBJECT
public:
    TfmParty(ShellServices services, PartyKind kind, QWidget *parent = nullptr);
    ~TfmParty() override;

    [[nodiscard]] PartyEntry &entry() const { return *m_entry; }

public Q_SLOTS:
    void reject() override; // closing while a record is entered runs Cancel first

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildContactPage();
    QWidget *buildFinancialPage();
    QWidget *buildTransactionGrid();
    void BitBtnAddClick();
    void BitBtnEditClick();
    void BitBtnDeleteClick();
    bool BitBtnCancelClick();
    void BitBtnSaveClick();
    void BitBtnSearchClick();
    void codeLeft();
    void nameLeft();
    void editOpeningBalance();
    void loadLists();
    void showTransactions();
    void retranslateTransactions();
    void updateState();
    void toContactPage(QWidget *focus);
    [[nodiscard]] QString chooseFromList();

    ShellServices m_s;
    PartyKind m_kind;
    std::unique_ptr<PartyEntry> m_entry;
    QTabWidget *m_pages;
    DbEdit *m_code, *m_name, *m_opening;
    QToolButton *m_search;
    std::optional<RecordCommands> m_commands; // built after the pages, so Tab and the first focus start on them
    struct ListSource {
        DbReferenceDropDown *box;
        const char16_t *table;
        QStringList fields; // the code first
    };
    QList<ListSource> m_lists;
    QTableView *m_transactions;
    QStandardItemModel *m_items;
    QList<QWidget *> m_entryOrder; // Enter goes down these, from page to page
    QString m_nameChecked;         // the English name last checked against the others
    QString m_shownItemsOf;        // the code whose outstanding invoices are shown
    bool m_checking = false;       // a check's message box is open
};

class TfmClient : public TfmParty {
public:
    explicit TfmClient(ShellServices services, QWidget *parent = nullptr) : TfmParty(services, PartyKind::Customer, parent) {}
};

class TfmVendor : public TfmParty {
public:
    explicit TfmVendor(ShellServices services, QWidget *parent = nullptr) : TfmParty(services, PartyKind::Vendor, parent) {}
};
