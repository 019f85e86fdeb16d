// Language files: reading, writing and looking up keyed texts in three languages. The file
// format and the key naming rules are described in languagefile.h.
#include "base/languagefile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <utility>

namespace {

[[noreturn]] void fail(int lineNo, const QString &why)
{
    throw LanguageFileError(QStringLiteral("line %1: %2").arg(lineNo).arg(why).toStdString());
}

QString unescape(QStringView raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != u'\\' || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const QChar next = raw[i + 1];
        if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'\\')
            out += u'\\';
        else { // not an escape: the backslash is text, as typed
            out += c;
            continue;
        }
        ++i;
    }
    return out;
}

QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    // Quotes keep spaces at either end, and protect a text that is itself in quotes.
    const bool needsQuotes = !out.isEmpty()
                             && (out.front().isSpace() || out.back().isSpace()
                                 || (out.size() >= 2 && out.front() == u'"' && out.back() == u'"'));
    return needsQuotes ? QStringLiteral("\"") + out + u'"' : out;
}

QString readValue(QStringView raw)
{
    QStringView v = raw.trimmed();
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"')
        v = v.sliced(1, v.size() - 2);
    return unescape(v);
}

// Comment blocks keep their inner blank lines, not those around them.
void trimBlankLines(QStringList &lines)
{
    while (!lines.isEmpty() && lines.front().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
}

} // namespace

LanguageFile LanguageFile::parse(const QString &text)
{
    LanguageFile file;
    QStringList pending; // comments waiting for the entry below them
    QHash<QString, int> keyLine;
    std::array<bool, 3> seen{};
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QStringView line = QStringView(lines[i]).trimmed();
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line = line.sliced(1).trimmed();
        if (line.isEmpty()) {
            if (!pending.isEmpty())
                pending << QString();
            continue;
        }
        if (line.front() == u'#') {
            pending << line.toString();
            continue;
        }
        if (line.front() == u'[') {
            if (line.back() != u']')
                fail(lineNo, QStringLiteral("a key line ends with \"]\""));
            const QString key = line.sliced(1, line.size() - 2).trimmed().toString();
            if (key.isEmpty())
                fail(lineNo, QStringLiteral("empty key"));
            if (keyLine.contains(key))
                fail(lineNo, QStringLiteral("key \"%1\" repeated (first at line %2)").arg(key).arg(keyLine[key]));
            keyLine.insert(key, lineNo);
            LanguageEntry e;
            e.key = key;
            trimBlankLines(pending);
            e.comments = std::exchange(pending, {});
            file.m_byKey.insert(key, int(file.m_entries.size()));
            file.m_entries.push_back(std::move(e));
            seen = {};
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            fail(lineNo, QStringLiteral("expected [Key], a comment or \"tag = text\""));
        const auto language = languageFromTag(line.first(eq).trimmed());
        if (!language)
            fail(lineNo, QStringLiteral("unknown language tag \"%1\"").arg(line.first(eq).trimmed()));
        if (file.m_entries.isEmpty())
            fail(lineNo, QStringLiteral("a text before the first [Key]"));
        const int index = static_cast<int>(*language);
        if (seen[index])
            fail(lineNo, QStringLiteral("\"%1\" given twice for one key").arg(languageTag(*language)));
        seen[index] = true;
        file.m_entries.back().texts[index] = readValue(line.sliced(eq + 1));
    }
    trimBlankLines(pending);
    file.trailingComments = pending;
    return file;
}

std::optional<LanguageFile> LanguageFile::load(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly))
        throw LanguageFileError(QStringLiteral("%1: %2").arg(path, f.errorString()).toStdString());
    try {
        return parse(QString::fromUtf8(f.readAll()));
    } catch (const LanguageFileError &e) {
        throw LanguageFileError(QStringLiteral("%1: %2").arg(path, QString::fromStdString(e.what())).toStdString());
    }
}

QString LanguageFile::toText() const
{
    QString out;
    for (const LanguageEntry &e : m_entries) {
        if (!out.isEmpty())
            out += u'\n';
        for (const QString &c : e.comments)
            out += c + u'\n';
        out += QStringLiteral("[") + e.key + QStringLiteral("]\n");
        for (Language l : allLanguages) {
            const QString value = escape(e.text(l));
            out += languageTag(l) + (value.isEmpty() ? QStringLiteral(" =\n") : QStringLiteral(" = ") + value + u'\n');
        }
    }
    if (!trailingComments.isEmpty()) {
        if (!out.isEmpty())
            out += u'\n';
        out += trailingComments.join(u'\n') + u'\n';
    }
    return out;
}

void LanguageFile::save(const QString &path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(toText().toUtf8()) < 0 || !f.commit())
        throw LanguageFileError(QStringLiteral("%1: %2").arg(path, f.errorString()).toStdString());
}

const LanguageEntry *LanguageFile::find(QStringView key) const
{
    const auto it = m_byKey.constFind(key.toString());
    return it == m_byKey.cend() ? nullptr : &m_entries[*it];
}

QString LanguageFile::text(QStringView key, Language language) const
{
    const LanguageEntry *e = find(key);
    if (!e)
        return key.toString();
    if (!e->text(language).isEmpty())
        return e->text(language);
    if (!e->text(Language::English).isEmpty())
        return e->text(Language::English);
    return key.toString();
}

void LanguageFile::setText(const QString &key, Language language, const QString &text)
{
    auto it = m_byKey.constFind(key);
    if (it == m_byKey.cend()) {
        LanguageEntry e;
        e.key = key;
        it = m_byKey.insert(key, int(m_entries.size()));
        m_entries.push_back(std::move(e));
    }
    m_entries[*it].texts[static_cast<int>(language)] = text;
}

LanguageFiles LanguageFiles::loadFromFolder(const QString &folder)
{
    LanguageFiles set;
    const QDir dir(folder);
    for (const QString &name : {LanguageFile::zorvoFileName, LanguageFile::nuvarFileName}) {
        const QString path = dir.filePath(name);
        std::optional<LanguageFile> file = LanguageFile::load(path);
        // Without its texts every caption and message of the program would show as a bare key.
        if (!file)
            throw LanguageFileError(QStringLiteral("The language file %1 is missing").arg(path).toStdString());
        if (file->entries().isEmpty())
            throw LanguageFileError(QStringLiteral("The language file %1 is empty").arg(path).toStdString());
        set.files.push_back(std::move(*file));
    }
    return set;
}

const LanguageEntry *LanguageFiles::find(QStringView key) const
{
    for (const LanguageFile &f : files)
        if (const LanguageEntry *e = f.find(key))
            return e;
    return nullptr;
}

QString LanguageFiles::text(QStringView key, Language language) const
{
    for (const LanguageFile &f : files)
        if (f.find(key))
            return f.text(key, language);
    return key.toString();
}

QString fillPlaceholders(const QString &text, const QStringList &args)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool placeholder = c == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9';
        if (!placeholder) {
            out += c;
            continue;
        }
        const int n = text[i + 1].unicode() - u'1';
        if (n < args.size()) {
            out += args[n];
        } else {
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
        }
        ++i;
    }
    return out;
}
