/*
 * Parses the text of table definitions into a Catalogue. parse reads line by line, skipping blank
 * and "#" lines; a "table" line starts a TableDef and makes it current, and the "field", "key" and
 * "index" lines that follow add to it. Any fault throws CatalogueError naming the 1-based line.
 * Tables sit in one vector indexed by two maps keyed by normalised name: program-folder tables in
 * one, all others in the other. find and table search only the second map, findInProgramFolder
 * only the first.
 */
#include "store/catalogue.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Splits a definition line into tokens; a double-quoted token may hold spaces ("" is a quote).
QStringList tokenize(const QString &line, int lineNo)
{
    QStringList tokens;
    int i = 0;
    const int n = line.size();
    while (i < n) {
        while (i < n && line[i].isSpace())
            ++i;
        if (i >= n)
            break;
        QString tok;
        if (line[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == u'"') {
                    // A doubled quote inside a quoted token is one literal quote: "Unit ""A"""
                    // gives the token "Unit "A".
                    if (i + 1 < n && line[i + 1] == u'"') {
                        tok += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                tok += line[i++];
            }
            if (!closed)
                throw CatalogueError(QStringLiteral("line %1: unterminated quoted text").arg(lineNo).toStdString());
            // isQuoted and unquote rely on this mark, which is how a quoted label is told from a
            // flag.
            tokens << QStringLiteral("\"") + tok; // leading quote marks a quoted token
        } else {
            while (i < n && !line[i].isSpace()) {
                // The quoted part is taken without its quotes, spaces kept: default="a b" gives
                // the token default=a b, which carries no quote mark and so is read as a flag.
                if (line[i] == u'"') { // key=value with a quoted value
                    ++i;
                    while (i < n && !(line[i] == u'"' && (i + 1 >= n || line[i + 1] != u'"'))) {
                        if (line[i] == u'"')
                            ++i;
                        tok += line[i++];
                    }
                    ++i;
                    continue;
                }
                tok += line[i++];
            }
            tokens << tok;
        }
    }
    return tokens;
}

bool isQuoted(const QString &tok) { return tok.startsWith(u'"'); }
QString unquote(const QString &tok) { return isQuoted(tok) ? tok.mid(1) : tok; }

FieldType parseType(const QString &tok, int &size, int lineNo)
{
    // A letters-only type name, optionally followed by a size in parentheses; "String(30)" gives
    // String with size 30, and the name is compared in lower case.
    static const QRegularExpression re(QStringLiteral("^([A-Za-z]+)(?:\\((\\d+)\\))?$"));
    const auto m = re.match(tok);
    if (!m.hasMatch())
        throw CatalogueError(QStringLiteral("line %1: bad field type \"%2\"").arg(lineNo).arg(tok).toStdString());
    const QString name = m.captured(1).toLower();
    size = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    static const QHash<QString, FieldType> types = {
        {QStringLiteral("string"), FieldType::String},     {QStringLiteral("money"), FieldType::Money},
        {QStringLiteral("float"), FieldType::Float},       {QStringLiteral("integer"), FieldType::Integer},
        {QStringLiteral("smallint"), FieldType::SmallInt}, {QStringLiteral("autoinc"), FieldType::AutoInc},
        {QStringLiteral("date"), FieldType::Date},         {QStringLiteral("time"), FieldType::Time},
        {QStringLiteral("datetime"), FieldType::DateTime}, {QStringLiteral("logical"), FieldType::Logical},
        {QStringLiteral("memo"), FieldType::Memo},         {QStringLiteral("blob"), FieldType::Blob},
    };
    const auto it = types.find(name);
    if (it == types.end())
        throw CatalogueError(QStringLiteral("line %1: unknown field type \"%2\"").arg(lineNo).arg(tok).toStdString());
    // A string without a size gets 20; other types without one keep size 0.
    if (*it == FieldType::String && size == 0)
        size = 20;
    return *it;
}

// Joins the tokens from "from" on and splits them at commas, dropping empty parts, so "key A, B"
// and "key A,B" both give A and B.
QStringList fieldList(const QStringList &tokens, int from)
{
    QStringList out;
    for (int i = from; i < tokens.size(); ++i)
        for (const QString &part : tokens[i].split(u',', Qt::SkipEmptyParts))
            out << part.trimmed();
    return out;
}

void checkFields(const TableDef &t, const QStringList &fields, int lineNo)
{
    if (fields.isEmpty())
        throw CatalogueError(QStringLiteral("line %1: no fields given").arg(lineNo).toStdString());
    // Each name must resolve through fieldIndex, so a case-insensitive match is accepted.
    for (const QString &f : fields)
        if (t.fieldIndex(f) < 0)
            throw CatalogueError(
                QStringLiteral("line %1: %2 has no field %3").arg(lineNo).arg(t.fileName, f).toStdString());
}

} // namespace

// Embedded quotes are doubled before wrapping: a"b becomes "a""b".
QString sqlIdentifier(const QString &name)
{
    QString s = name;
    s.replace(u'"', QLatin1String("\"\""));
    return u'"' + s + u'"';
}

int TableDef::fieldIndex(QStringView name) const
{
    // Rules name fields many times per posted line: compare in place, spelling as declared first.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name == name)
            return i;
    // The second pass finds a field whose spelling differs only in case.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const FieldDef &TableDef::field(QStringView name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw CatalogueError(QStringLiteral("%1 has no field %2").arg(fileName, name).toStdString());
    return fields[i];
}

bool TableDef::hasDeltaFields() const
{
    return std::any_of(fields.begin(), fields.end(), [](const FieldDef &f) { return f.delta; });
}

// True when any field is a delta or AutoInc field.
bool TableDef::storeMayChangeRows() const
{
    return std::any_of(fields.begin(), fields.end(),
                       [](const FieldDef &f) { return f.delta || f.type == FieldType::AutoInc; });
}

QString Catalogue::normalisedName(QStringView name)
{
    // Trimmed, lower-cased, with one ".db" dropped: " Stock.DB " gives "stock".
    QString n = name.trimmed().toString().toLower();
    if (n.endsWith(QLatin1String(".db")))
        n.chop(3);
    return n;
}

const TableDef *Catalogue::find(QStringView name) const
{
    const auto it = m_byName.find(normalisedName(name));
    // Looks only at tables not in the program folder.
    return it == m_byName.end() ? nullptr : &m_tables[*it];
}

const TableDef *Catalogue::findInProgramFolder(QStringView name) const
{
    const auto it = m_programByName.find(normalisedName(name));
    return it == m_programByName.end() ? nullptr : &m_tables[*it];
}

const TableDef &Catalogue::table(QStringView name) const
{
    if (const TableDef *t = find(name))
        return *t;
    throw CatalogueError(QStringLiteral("unknown table %1").arg(name).toStdString());
}

std::shared_ptr<const Catalogue> Catalogue::load(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives a null catalogue; a parse fault throws instead.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return nullptr;
    return parse(QString::fromUtf8(f.readAll()));
}

std::shared_ptr<const Catalogue> Catalogue::parse(const QString &text)
{
    auto cat = std::make_shared<Catalogue>();
    TableDef *cur = nullptr;
    const QStringList lines = text.split(u'\n');
    for (int li = 0; li < lines.size(); ++li) {
        const int lineNo = li + 1;
        const QString line = lines[li].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList tok = tokenize(line, lineNo);
        // Keywords are compared in lower case, so "Table" and "TABLE" also start a table.
        const QString word = tok[0].toLower();
        auto need = [&](int n) {
            if (tok.size() < n)
                throw CatalogueError(QStringLiteral("line %1: incomplete \"%2\"").arg(lineNo).arg(line).toStdString());
        };
        if (word == QLatin1String("table")) {
            need(2);
            TableDef t;
            t.fileName = unquote(tok[1]);
            t.sqlName = t.fileName;
            // The SQL name drops the last extension only when the dot is not the first character:
            // "NUser.db" gives NUser.
            if (const int dot = t.sqlName.lastIndexOf(u'.'); dot > 0)
                t.sqlName.truncate(dot);
            t.quotedName = sqlIdentifier(t.sqlName);
            // Only a third token of "program" (any case) marks the program folder; any other third
            // token is ignored.
            t.inProgramFolder = tok.size() > 2 && tok[2].toLower() == QLatin1String("program");
            const QString key = normalisedName(t.fileName);
            auto &names = t.inProgramFolder ? cat->m_programByName : cat->m_byName;
            // A repeated name is an error only within the same map, so one name may appear once in
            // each.
            if (names.contains(key))
                throw CatalogueError(QStringLiteral("line %1: table %2 defined twice").arg(lineNo).arg(t.fileName).toStdString());
            names.insert(key, cat->m_tables.size());
            cat->m_tables.push_back(t);
            cur = &cat->m_tables.back();
            continue;
        }
        // Every other word needs a current table, so a line before the first "table" throws.
        if (!cur)
            throw CatalogueError(QStringLiteral("line %1: \"%2\" outside a table").arg(lineNo).arg(line).toStdString());
        if (word == QLatin1String("field")) {
            need(3);
            FieldDef f;
            f.name = tok[1];
            f.type = parseType(tok[2], f.size, lineNo);
            // The label defaults to the name; each quoted token after the type replaces it, so the
            // last one wins.
            f.label = f.name;
            f.quoted = sqlIdentifier(f.name);
            for (int i = 3; i < tok.size(); ++i) {
                const QString &t = tok[i];
                if (isQuoted(t)) {
                    f.label = unquote(t);
                    continue;
                }
                const int eq = t.indexOf(u'=');
                const QString flag = (eq < 0 ? t : t.left(eq)).toLower();
                const QString value = eq < 0 ? QString() : t.mid(eq + 1);
                // Flag names are compared in lower case and values kept as written; "required" and
                // "delta" ignore any value given with "=".
                if (flag == QLatin1String("required")) f.required = true;
                else if (flag == QLatin1String("delta")) f.delta = true;
                else if (flag == QLatin1String("default")) f.defaultValue = value;
                else if (flag == QLatin1String("min")) f.minValue = value;
                else if (flag == QLatin1String("max")) f.maxValue = value;
                else
                    throw CatalogueError(QStringLiteral("line %1: unknown flag \"%2\"").arg(lineNo).arg(t).toStdString());
            }
            // fieldIndex falls back to a case-insensitive match, so a field differing only in case
            // from an earlier one counts as repeated.
            if (cur->fieldIndex(f.name) >= 0)
                throw CatalogueError(QStringLiteral("line %1: field %2 repeated").arg(lineNo).arg(f.name).toStdString());
            cur->fields.push_back(f);
        } else if (word == QLatin1String("key")) {
            need(2);
            // A later "key" line replaces the earlier key.
            cur->key = fieldList(tok, 1);
            checkFields(*cur, cur->key, lineNo);
        } else if (word == QLatin1String("index")) {
            need(3);
            IndexDef ix;
            ix.name = tok[1];
            QStringList rest = tok.mid(2);
            // A trailing "unique" marks the index unique; if it was the only token after the name,
            // the empty list throws in checkFields.
            if (!rest.isEmpty() && rest.last().toLower() == QLatin1String("unique")) {
                ix.unique = true;
                rest.removeLast();
            }
            ix.fields = fieldList(rest, 0);
            checkFields(*cur, ix.fields, lineNo);
            cur->indexes.push_back(ix);
        } else {
            throw CatalogueError(QStringLiteral("line %1: unknown word \"%2\"").arg(lineNo).arg(tok[0]).toStdString());
        }
    }
    return cat;
}
