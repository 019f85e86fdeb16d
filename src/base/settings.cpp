// The INI file "NUVAR2.INI": a small profile reader and writer that matches section and key
// names without regard to case and rewrites only the line it changes.
#include "base/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace {

const QString startSection = QStringLiteral("Start");
const QString languageKey = QStringLiteral("Language");
const QString ledgerReportKey = QStringLiteral("LedgerRpt");
const QString backupFolderKey = QStringLiteral("BackupFolder");

struct IniText {
    QStringList lines;
    QString lineEnd = QStringLiteral("\n");
};

IniText readIni(const QString &path)
{
    IniText ini;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ini; // a missing file reads as empty
    const QString text = QString::fromUtf8(f.readAll());
    if (text.contains(QStringLiteral("\r\n")))
        ini.lineEnd = QStringLiteral("\r\n");
    ini.lines = text.split(u'\n');
    for (QString &l : ini.lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (!ini.lines.isEmpty() && ini.lines.back().isEmpty())
        ini.lines.removeLast();
    return ini;
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<QStringView> sectionName(const QString &line)
{
    const QStringView t = QStringView(line).trimmed();
    if (t.size() < 2 || t.front() != u'[' || t.back() != u']')
        return std::nullopt;
    return t.sliced(1, t.size() - 2).trimmed();
}

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Line range [begin, end) of the first section of that name; begin is the header line.
std::optional<std::pair<int, int>> findSection(const QStringList &lines, QStringView section)
{
    for (int i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (!name || !sameName(*name, section))
            continue;
        int end = i + 1;
        while (end < lines.size() && !sectionName(lines[end]))
            ++end;
        return std::pair{i, end};
    }
    return std::nullopt;
}

// Index of the key's line within the section, and its value.
std::optional<std::pair<int, QString>> findKey(const QStringList &lines, std::pair<int, int> range, QStringView key)
{
    for (int i = range.first + 1; i < range.second; ++i) {
        const QString &line = lines[i];
        if (line.trimmed().startsWith(u';'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || !sameName(QStringView(line).first(eq).trimmed(), key))
            continue;
        QStringView value = QStringView(line).sliced(eq + 1).trimmed();
        if (value.size() >= 2 && ((value.front() == u'"' && value.back() == u'"') || (value.front() == u'\'' && value.back() == u'\'')))
            value = value.sliced(1, value.size() - 2);
        return std::pair{i, value.toString()};
    }
    return std::nullopt;
}

} // namespace

QString Settings::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(fileName);
}

QString Settings::startValue(const QString &key) const
{
    const IniText ini = readIni(m_path);
    const auto range = findSection(ini.lines, startSection);
    if (!range)
        return {};
    const auto found = findKey(ini.lines, *range, key);
    return found ? found->second : QString();
}

void Settings::setStartValue(const QString &key, const QString &value)
{
    IniText ini = readIni(m_path);
    const QString line = key + u'=' + value;
    if (const auto range = findSection(ini.lines, startSection)) {
        if (const auto found = findKey(ini.lines, *range, key)) {
            ini.lines[found->first] = line;
        } else {
            int at = range->second; // after the section's last non-blank line
            while (at > range->first + 1 && ini.lines[at - 1].trimmed().isEmpty())
                --at;
            ini.lines.insert(at, line);
        }
    } else {
        if (!ini.lines.isEmpty() && !ini.lines.back().trimmed().isEmpty())
            ini.lines << QString();
        ini.lines << QStringLiteral("[START]") << line;
    }

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write((ini.lines.join(ini.lineEnd) + ini.lineEnd).toUtf8()) < 0 || !f.commit())
        throw SettingsError(QStringLiteral("%1: %2").arg(m_path, f.errorString()).toStdString());
}

std::optional<Language> Settings::defaultLanguage() const
{
    return languageFromName(startValue(languageKey));
}

bool Settings::ledgerReportEnabled() const
{
    return startValue(ledgerReportKey) == QStringLiteral("Enable");
}

void Settings::setDefaultLanguage(Language language)
{
    setStartValue(languageKey, languageName(language));
}

void Settings::keepLanguageAtExit(Language language)
{
    if (startValue(languageKey).isEmpty())
        setStartValue(languageKey, languageName(language));
}

QString Settings::backupFolder() const
{
    return startValue(backupFolderKey);
}

void Settings::setBackupFolder(const QString &folder)
{
    setStartValue(backupFolderKey, folder);
}
