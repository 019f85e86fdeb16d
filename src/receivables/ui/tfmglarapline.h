// What the four receivable and payable dialogs of the transfer voucher window share: each shows
// the voucher's current line (the data module's taGLItem) for a customer or a vendor, with its
// fields bound to the line, so whatever is typed or chosen goes into the line itself. A dialog
// is editable only while its line is being entered; a voucher only viewed shows it, and OK and
// Cancel just close. OK hands over what is being typed, then the dialog judges the line, a
// refusal keeping it open with the focus on the field concerned. Enter moves from field to field.
#pragma once

#include "receivables/partyfile.h"
#include "shell/ui/shellservices.h"

#include <QDialog>

class Dataset;
class DbEdit;
class QGridLayout;
class QPushButton;

class TfmGlArApLine : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog on the current line; true when it was closed with OK.
    bool showForLine();

public Q_SLOTS:
    void accept() override; // OK
    void reject() override; // Cancel, Escape and closing

protected:
    // The dialog's caption is the text of "<form>.Caption"; its object name is the form's without
    // the leading T.
    TfmGlArApLine(ShellServices services, PartyKind kind, const char *form, QWidget *parent);

    // Before each showing: the lists are read again and what the dialog fills in is filled.
    virtual void prepare() = 0;
    // OK on a line being entered of a voucher being entered: false, after the message and with
    // the focus on the field concerned, keeps the dialog open.
    virtual bool lineAccepted() = 0;
    // Cancel while the voucher is being entered: false keeps the dialog open.
    virtual bool cancelConfirmed() { return true; }

    // A row of the fields: its caption, the field and what is shown beside it.
    void addRow(QStringView captionKey, QWidget *field, QWidget *beside = nullptr);
    // A box of a line field: typed into, or only shown.
    DbEdit *entered(const QString &field);
    DbEdit *shown(const QString &field);
    // Enter in the field moves to the next one.
    void enterMovesOn(QWidget *field);
    // Shows the message of the key and puts the focus on the field; false.
    bool refuse(QStringView key, QWidget *field);
    void setFirstField(QWidget *field) { m_firstField = field; }

    [[nodiscard]] Dataset &line() const;
    [[nodiscard]] bool voucherBeingEntered() const;
    [[nodiscard]] QString partyField() const;
    [[nodiscard]] bool isCustomer() const { return m_kind == PartyKind::Customer; }

    bool eventFilter(QObject *watched, QEvent *event) override;

    ShellServices m_s;
    MasterData &m_md;
    const PartyKind m_kind;

private:
    QGridLayout *m_fields;
    QPushButton *m_ok, *m_cancel;
    QWidget *m_firstField = nullptr;
};
