// The INI file "NUVAR2.INI", shared with the sister inventory product: section "Start" holds
// the default interface language ("Language", a language name), the switch that shows the
// general ledger report ("LedgerRpt") and the folder of this user's last backup ("BackupFolder",
// offered again by the backup and restore window). It lives in the user's configuration folder.
//
// The file is read as the classic profile functions read it: section and key names match
// without regard to case, values lose the spaces around them, every value is empty when
// absent. A write changes one line and keeps the rest of the file, other products' sections
// included; a missing section is added as "[START]".
#pragma once

#include "base/language.h"

#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Settings {
public:
    static inline const QString fileName = QStringLiteral("NUVAR2.INI");

    // "NUVAR2.INI" in the user's configuration folder.
    static QString defaultPath();

    explicit Settings(QString path = defaultPath()) : m_path(std::move(path)) {}
    [[nodiscard]] const QString &path() const { return m_path; }

    // The stored default language; nullopt when none is stored or the name is not one of ours.
    [[nodiscard]] std::optional<Language> defaultLanguage() const;
    // True only for "Enable", spelled exactly so.
    [[nodiscard]] bool ledgerReportEnabled() const;

    // Set Default Language: stores the language, replacing any stored one.
    // Throws SettingsError when the file cannot be written.
    void setDefaultLanguage(Language language);
    // Exit: stores the language only when no default language is stored yet (an unknown
    // name counts as stored). Throws SettingsError when the file cannot be written.
    void keepLanguageAtExit(Language language);

    // The folder the last backup went to; empty when none is stored.
    [[nodiscard]] QString backupFolder() const;
    // Throws SettingsError when the file cannot be written.
    void setBackupFolder(const QString &folder);

private:
    [[nodiscard]] QString startValue(const QString &key) const;
    void setStartValue(const QString &key, const QString &value);

    QString m_path;
};
