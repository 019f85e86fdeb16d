// The transaction auditor window: the four checks, the log the run writes (kept while the window
// is open, over several runs), a status line and a bar, "&Audit" and "E&xit", which offers to
// save the log as a text file. The run itself is the core's (ledger/auditor.h).
#pragma once

#include "shell/ui/shellservices.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

class TfmAuditor : public QDialog {
public:
    TfmAuditor(ShellServices services, QWidget *parent = nullptr);

    void BitBtnAuditClick();
    void BitBtnExitClick();
    [[nodiscard]] QStringList logLines() const;

private:
    ShellServices m_s;
    QCheckBox *m_customerOpenings;
    QCheckBox *m_vendorOpenings;
    QCheckBox *m_journal;
    QCheckBox *m_stockJournal;
    QListWidget *m_log;
    QLabel *m_status;
    QProgressBar *m_bar;
    QPushButton *m_audit;
    QPushButton *m_exit;
};
