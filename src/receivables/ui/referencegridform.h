// The window of a grid file (classes, payment terms, payment methods, currencies): one grid
// bound to the data module's dataset of the table, so its rules (rights, stamps, checks) hold
// for every row typed, and "E&xit". The table is opened for the window when it was closed and
// closed again with it; the column titles follow a switch of language.
#pragma once

#include "receivables/referencefiles.h"
#include "shell/ui/shellservices.h"

#include <QDialog>

class DatasetGrid;
class QHBoxLayout;
class QPushButton;

class ReferenceGridForm : public QDialog {
    Q_OBJECT
public:
    ~ReferenceGridForm() override;
    [[nodiscard]] DatasetGrid *grid() const { return m_grid; }

public Q_SLOTS:
    // Closing posts the row being entered; a row a rule refuses keeps the window open.
    void reject() override;

protected:
    // The form's name prefixes its language keys: "<form>.Caption", "<form>.<field>" for the
    // column titles, "<form>.BitBtnExit".
    // A column may show its numbers in a format of its own (field -> format).
    ReferenceGridForm(ShellServices services, referencefiles::GridFile file, const char *form, QWidget *parent,
                      const QHash<QString, QString> &formats = {});

    // Whether the window may close once the grid is settled.
    virtual bool mayClose() { return true; }
    // Below the grid, beside "E&xit".
    [[nodiscard]] QHBoxLayout *commands() const { return m_commands; }
    // Opens a table of the data module for as long as the window is open.
    void useTable(Dataset &table);

    ShellServices m_s;

private:
    void fitColumns();

    DatasetGrid *m_grid = nullptr;
    QHBoxLayout *m_commands = nullptr;
    QStringList m_fields; // of the grid's columns, in order
    QList<Dataset *> m_opened;
};
