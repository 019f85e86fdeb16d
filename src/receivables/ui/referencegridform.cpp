/*
 * Builds a dialog with one grid over a reference table, taking its columns from the grid file's
 * definition (code first). Each column's texts come from keys built from the form's name. Datasets
 * that the form opened itself are recorded in useTable and closed by the destructor. The dialog
 * closes only when reject() finds that the grid has settled and that mayClose() allows it.
 */
#include "receivables/ui/referencegridform.h"

#include "books/masterdata.h"
#include "shell/ui/uitexts.h"
#include "store/ui/datasetgrid.h"
#include "store/ui/fieldtext.h"
#include "store/ui/windowcontrols.h"

#include <QHeaderView>
#include <QPushButton>
#include <algorithm>

ReferenceGridForm::ReferenceGridForm(ShellServices services, referencefiles::GridFile file, const char *form,
                                     QWidget *parent, const QHash<QString, QString> &formats)
    : QDialog(parent), m_s(services)
{
    // Text keys are the form name, a dot and a name, e.g. "TfmClass.Caption" and
    // "TfmClass.ClassCode".
    const QString prefix = QString::fromLatin1(form) + u'.';
    setObjectName(QString::fromLatin1(form).mid(1)); // TfmClass -> fmClass
    m_s.texts.caption(QString(prefix + QStringLiteral("Caption")), this);

    const referencefiles::GridFileDef &def = referencefiles::gridFile(file);
    Dataset &table = referencefiles::dataset(*m_s.masterData, file);
    // A table that is already open is used as it is and left open when the form goes.
    useTable(table);
    m_fields = QStringList{QString::fromLatin1(def.codeField)} + def.fields;
    QVector<GridColumn> columns;
    for (const QString &field : m_fields)
        columns.append({field, prefix + field, false, formats.value(field)});
    UiTexts &texts = m_s.texts;
    // The lambda holds a reference to the form's texts, which live as long as the grid.
    m_grid = new DatasetGrid(table, columns, [&texts](const QString &key) { return texts.text(key); }, m_s.prompter,
                             this);
    m_grid->setObjectName(QStringLiteral("wwDBGrid1"));
    connect(&m_s.texts, &UiTexts::languageChanged, this, [this] {
        m_grid->records().retranslate();
        fitColumns();
    });

    QPushButton *exit = commandButton("BitBtnExit", this);
    m_s.texts.caption(QString(prefix + QStringLiteral("BitBtnExit")), exit);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    m_commands = gridWindowLayout(this, m_grid, exit);

    fitColumns();
    // The dialog is at least 420 pixels wide and tall, and wider when the columns need it.
    resize(std::max(m_grid->horizontalHeader()->length() + 48, 420), 420);
    table.first();
}

ReferenceGridForm::~ReferenceGridForm()
{
    for (Dataset *d : m_opened) {
        // Signals are cut before cancel and close, so the datasets cannot call back into the form
        // while it is being destroyed.
        disconnect(d, nullptr, this, nullptr); // a derived window is gone already
        if ((*d).isBeingEntered())
            d->cancel();
        d->close();
    }
}

void ReferenceGridForm::useTable(Dataset &table)
{
    if (table.isOpen())
        return;
    table.open();
    m_opened.append(&table);
}

// Each column as wide as its field's text (within reason) and never narrower than its title.
void ReferenceGridForm::fitColumns()
{
    const TableDef &table = m_grid->records().dataset().table();
    QHeaderView *header = m_grid->horizontalHeader();
    const int charWidth = m_grid->fontMetrics().averageCharWidth();
    for (int c = 0; c < m_fields.size(); ++c) {
        const QString title = m_grid->records().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Field lengths are held to 10 to 30 characters: a 4-character code gets 10 × average
        // width + 16, unless its title plus 24 is wider.
        const int chars = std::clamp(fieldtext::maxLength(table.field(m_fields[c])), 10, 30);
        header->resizeSection(c, std::max(chars * charWidth + 16, header->fontMetrics().horizontalAdvance(title) + 24));
    }
    header->setStretchLastSection(true);
}

void ReferenceGridForm::reject()
{
    // Escape and the Exit button's close() both arrive here; a row that cannot be posted, or a
    // refusal from mayClose, keeps the dialog open.
    if (m_grid->settle() && mayClose())
        QDialog::reject();
}
