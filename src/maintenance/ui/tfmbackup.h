// The backup and restore window, one for both directions: the folder to write to or read from
// (each disk of a split archive is a folder Disk1, Disk2, ... inside it; the folder of the last
// backup is offered first), for a backup the volume size, the file being worked on with its
// progress bar, and "&OK", "E&xit" and "Abort". The work is the core's
// (maintenance/backuprestore.h); the window only collects the folder and follows it.
#pragma once

#include "maintenance/backuprestore.h"
#include "shell/ui/shellservices.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

class TfmBackup : public QDialog {
public:
    enum class Mode { Backup, Restore };
    TfmBackup(ShellServices services, Mode mode, QWidget *parent = nullptr);

    [[nodiscard]] QComboBox *folderBox() const { return m_folder; }
    [[nodiscard]] QSpinBox *volumeBox() const { return m_volumeKb; }
    // How the last OK ended.
    [[nodiscard]] const ArchiveOutcome &outcome() const { return m_outcome; }

    void BitBtnOkClick();

private:
    void working(bool on);
    // Kept in the settings: the next backup and restore windows offer it first.
    void rememberFolder(const QString &folder);

    ShellServices m_s;
    Mode m_mode;
    QComboBox *m_folder;
    QSpinBox *m_volumeKb;
    QLabel *m_file;
    QProgressBar *m_bar;
    QPushButton *m_ok;
    QPushButton *m_exit;
    QPushButton *m_abort;
    bool m_abortRequested = false;
    ArchiveOutcome m_outcome;
};
