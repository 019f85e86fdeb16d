// The window of a table with one record (the company, the document counters): a labelled edit
// box per field and OK, which Enter presses. Typing into a box starts editing the record
// (inserting it when the table is empty), so the table's rules decide whether it may change; OK
// closes, and closing settles the record as the window says (closeRecord). The table is opened
// for the window when it was closed and closed again with it.
#pragma once

#include "shell/ui/shellservices.h"

#include <QDialog>

class Dataset;
class QGridLayout;

class SingleRecordForm : public QDialog {
    Q_OBJECT
public:
    [[nodiscard]] Dataset &record() const { return m_record; }

public Q_SLOTS:
    void reject() override;

protected:
    SingleRecordForm(ShellServices services, Dataset &record, const char *form, QWidget *parent);
    ~SingleRecordForm() override;

    // A field's box beside its caption "<form>.<field>" (none for a further address line), at a
    // cell of the field grid; a span of 2 takes both columns.
    void addField(const QString &field, int row, int column, int span = 1, bool captioned = true);
    // Settles the record being inserted or edited as the window closes; false keeps it open.
    virtual bool closeRecord() = 0;
    bool postRecord();

    ShellServices m_s;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Dataset &m_record;
    QString m_form;
    QGridLayout *m_fields;
    bool m_opened = false;
};
