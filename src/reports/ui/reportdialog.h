// What every report dialog shares: its criteria in a form, "Pre&view" (the preview window,
// maximised at page width, with page navigation, zoom and print), "&Print" (the print dialog,
// then the printer), "&Cancel", and on the ledger dialogs a pop-up menu "&Save as..." with the
// file formats. Each dialog only lays out its criteria and turns them into a report model; the
// three commands and every save end in that one routine. The buttons are disabled while a
// report runs and enabled again afterwards, also when it failed (the user is told why). The
// dialog is never narrower than its title needs, in whichever language.
#pragma once

#include "reports/export/exportformats.h"
#include "shell/ui/shellservices.h"

#include <QDialog>
#include <functional>

class CodeLookupBox;
struct LookupEntry;
class QCheckBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QPushButton;
struct ReportModel;
struct ReportOutput;

class ReportDialog : public QDialog {
    Q_OBJECT
public:
    // exportName: the file name the save dialog proposes; empty for dialogs without "&Save as...".
    ReportDialog(ShellServices services, QStringView captionKey, const QString &exportName, QWidget *parent = nullptr);

    void BitBtnPreviewClick();
    void BitBtnPrintClick();
    // Writes the report into the file (what a "&Save as..." item does once a file is chosen);
    // false when it failed and the user was told.
    bool saveReportAs(ExportFormat format, const QString &path);

protected:
    // Reads the criteria and prepares the report.
    [[nodiscard]] virtual ReportModel prepare() = 0;

    // Criteria controls, added to the form in order, each under its caption key.
    CodeLookupBox *addAccountBox(const char *name, QStringView captionKey);
    CodeLookupBox *addLookupBox(const char *name, QStringView captionKey, const QList<LookupEntry> &entries);
    CodeLookupBox *addPeriodBox(const char *name, QStringView captionKey);
    QDateEdit *addDateBox(const char *name, QStringView captionKey, QDate date);
    QCheckBox *addCheckBox(const char *name, QStringView captionKey, bool checked);
    QLineEdit *addTextBox(const char *name, QStringView captionKey, int maxLength);
    // Any other control, under its caption key.
    void addRow(QStringView captionKey, QWidget *control);
    // Choosing a code in the "from" box copies it into the "to" box.
    static void linkRange(CodeLookupBox *from, CodeLookupBox *to);
    // The first and the last entry of the boxes: the defaults of a range over the whole list.
    static void spanWholeList(CodeLookupBox *from, CodeLookupBox *to);

    void changeEvent(QEvent *event) override;

    ShellServices m_s;

private:
    // Disables the buttons, prepares the report and hands it on; false after a failure.
    bool run(const std::function<void(const ReportModel &, const ReportOutput &)> &use);
    void chooseFileAndSave(const ExportFormatInfo &format);
    void addSaveAsMenu();

    QString m_exportName;
    QFormLayout *m_criteria;
    QPushButton *m_preview, *m_print, *m_cancel;
};
