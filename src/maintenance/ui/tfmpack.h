// The verify and rebuild window: the tables of the books, a log that always shows its last line,
// "&Verify ", "&Rebuild", "&Save" (the log as text) and "E&xit", with the status window TfmStatus
// following each table through its phases. The checks are the core's (maintenance/tablecheck.h).
#pragma once

#include "maintenance/tablecheck.h"
#include "shell/ui/shellservices.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;

// The status window: the table's figures, a gauge per phase and the groups of verifying and
// rebuilding, red while their phase runs.
class TfmStatus : public QDialog {
public:
    TfmStatus(ShellServices services, QWidget *parent);
    void showTable(const QString &name, qint64 records, int fields, int recordSize, int number, int count);
    void showPhase(tablecheck::Phase phase, int done, int count);
    void reset();

private:
    ShellServices m_s;
    QLabel *m_table;
    QGroupBox *m_verifying;
    QGroupBox *m_rebuilding;
    QProgressBar *m_gauges[4];
};

class TfmPack : public QDialog, private tablecheck::Observer {
public:
    TfmPack(ShellServices services, QWidget *parent = nullptr);

    [[nodiscard]] QListWidget *tablesList() const { return m_tables; }
    [[nodiscard]] QListWidget *logList() const { return m_log; }

    void ButtonVerifyOnlyClick();
    void ButtonFixAllClick();
    void ButtonSaveLogClick();

private:
    void log(const Message &line) override;
    void table(const QString &name, qint64 records, int fields, int recordSize, int number, int count) override;
    void phase(tablecheck::Phase phase, int done, int count) override;
    template <typename Run>
    void running(Run run);

    ShellServices m_s;
    QListWidget *m_tables;
    QListWidget *m_log;
    TfmStatus *m_status;
};
