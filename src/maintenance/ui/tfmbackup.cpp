// The backup and restore window (see tfmbackup.h).
#include "maintenance/ui/tfmbackup.h"

#include "base/settings.h"
#include "maintenance/safetycopy.h"
#include "shell/ui/uitexts.h"
#include "store/database.h"
#include "store/prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfmBackup::TfmBackup(ShellServices services, Mode mode, QWidget *parent)
    : QDialog(parent), m_s(services), m_mode(mode), m_folder(new QComboBox(this)), m_volumeKb(new QSpinBox(this)),
      m_file(new QLabel(this)), m_bar(new QProgressBar(this)), m_ok(new QPushButton(this)),
      m_exit(new QPushButton(this)), m_abort(new QPushButton(this))
{
    const bool backup = mode == Mode::Backup;
    setObjectName(QStringLiteral("fmBackup"));
    m_s.texts.caption(backup ? u"Backup" : u"Restore", this);

    auto *folderLabel = new QLabel(this);
    folderLabel->setObjectName(QStringLiteral("LabelDrive"));
    m_s.texts.caption(backup ? u"BackupTo" : u"RestoreFrom", folderLabel);
    if (!backup)
        folderLabel->setStyleSheet(QStringLiteral("color: red"));
    m_folder->setObjectName(QStringLiteral("CBDrive"));
    m_folder->setEditable(true);
    // The folder of the last backup first, so that a restore finds it; then the usual place: a
    // folder beside the data folder, on the same disk as the books; for books on a server, beside
    // the copies kept of them.
    const QString usual = m_s.db.onServer() ? QDir(safetyCopyFolder(m_s.db)).filePath(QStringLiteral("Tamrik Backup"))
                                            : QDir::cleanPath(QDir(m_s.db.location()).filePath(QStringLiteral("../Tamrik Backup")));
    if (const QString last = m_s.settings.backupFolder(); !last.isEmpty() && last != usual)
        m_folder->addItem(last);
    m_folder->addItem(usual);
    folderLabel->setBuddy(m_folder);
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("BitBtnBrowse"));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(this, QString(), m_folder->currentText());
        if (!chosen.isEmpty())
            m_folder->setEditText(chosen);
    });

    auto *volumeLabel = new QLabel(this);
    m_s.texts.caption(u"TfmBackup.LabelVolume", volumeLabel);
    m_volumeKb->setObjectName(QStringLiteral("VolumeSize"));
    m_volumeKb->setRange(0, 2000000);
    m_volumeKb->setSuffix(QStringLiteral(" KB"));
    volumeLabel->setBuddy(m_volumeKb);
    volumeLabel->setVisible(backup);
    m_volumeKb->setVisible(backup);

    m_file->setObjectName(QStringLiteral("LabelFile"));
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_ok->setObjectName(QStringLiteral("BitBtnOk"));
    m_exit->setObjectName(QStringLiteral("BitBtnExit"));
    m_abort->setObjectName(QStringLiteral("BitBtnAbort"));
    m_s.texts.caption(u"TfmBackup.BitBtnOk", m_ok);
    m_s.texts.caption(u"TfmBackup.BitBtnExit", m_exit);
    m_s.texts.caption(u"TfmBackup.BitBtnAbort", m_abort);
    m_ok->setDefault(true);
    m_abort->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, &TfmBackup::BitBtnOkClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_abort, &QPushButton::clicked, this, [this] { m_abortRequested = true; });

    auto *fields = new QGridLayout;
    fields->addWidget(folderLabel, 0, 0);
    fields->addWidget(m_folder, 0, 1);
    fields->addWidget(browse, 0, 2);
    fields->addWidget(volumeLabel, 1, 0);
    fields->addWidget(m_volumeKb, 1, 1);
    fields->setColumnStretch(1, 1);
    auto *commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(m_ok);
    commands->addWidget(m_exit);
    commands->addWidget(m_abort);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_file);
    layout->addWidget(m_bar);
    layout->addLayout(commands);
    resize(480, sizeHint().height());
}

void TfmBackup::working(bool on)
{
    m_ok->setEnabled(!on);
    m_exit->setEnabled(!on);
    m_abort->setEnabled(on);
    m_abortRequested = false;
    m_bar->setValue(0);
    m_file->clear();
}

void TfmBackup::BitBtnOkClick()
{
    const QString folder = m_folder->currentText().trimmed();
    if (folder.isEmpty()) {
        m_s.prompter.show(Message::plain(QStringLiteral("Please Select Drive first!")));
        m_folder->setFocus();
        return;
    }
    const bool backup = m_mode == Mode::Backup;
    ArchiveProgress progress;
    progress.report = [this, backup](const QString &file, int percent) {
        m_file->setText(m_s.texts.text(backup ? u"Backing" : u"Restoring").arg(file));
        m_bar->setValue(percent);
        QApplication::processEvents(); // Abort must be heard while the work goes on
    };
    progress.aborted = [this] {
        QApplication::processEvents();
        return m_abortRequested;
    };
    working(true);
    try {
        m_outcome = backup ? backUpBooks(m_s.db, folder, qint64(m_volumeKb->value()) * 1024, m_s.prompter, progress)
                           : restoreBooks(m_s.db, m_s.session, folder, m_s.prompter, progress);
    } catch (const std::exception &e) {
        // The checked books could not be put in place: the books are as they were.
        m_s.prompter.show(Message::plain(QString::fromStdString(e.what()), Message::Kind::Error));
    }
    working(false);
    if (backup && m_outcome.result == ArchiveResult::Done)
        rememberFolder(folder);
}

void TfmBackup::rememberFolder(const QString &folder)
{
    try {
        m_s.settings.setBackupFolder(QDir(folder).absolutePath());
    } catch (const SettingsError &) {
        // The backup is whole; the window only proposes the usual folder next time.
    }
}
