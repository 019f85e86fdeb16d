/*
 * Command files register a group function through static CommandGroup objects, and build runs
 * those functions to fill a CommandTable. match picks a command from the first one or two words.
 * parse turns the remaining words into a JSON object of fields, and check, also used on each batch
 * line, rejects unknown and missing fields. Args then reads typed values from that object. Every
 * usage error goes through badUsage, which throws CliError with BadInvocation.
 */
#include "cli/command.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <vector>

namespace {

// The group functions registered by the command files, kept until the table is built.
std::vector<CommandGroup::Add> &registeredGroups()
{
    // This is a function-local static so the list exists before any CommandGroup in another file
    // registers into it, whatever order static initialisation takes.
    static std::vector<CommandGroup::Add> groups;
    return groups;
}

QString optionName(const Param &p)
{
    // Underscores become hyphens: a parameter named due_date is the option --due-date.
    return QStringLiteral("--") + QString(p.name).replace(u'_', u'-');
}

QString words(const QString &op)
{
    // "account.add" reads "account add".
    return QString(op).replace(u'.', u' ');
}

} // namespace

void badUsage(const QString &text)
{
    throw CliError(ExitCode::BadInvocation, QStringLiteral("BadUsage"), text);
}

// --- Args ---

bool Args::has(const QString &name) const
{
    const QJsonValue v = m_fields.value(name);
    // An absent field and a JSON null both count as not given.
    return !v.isUndefined() && !v.isNull();
}

QString Args::string(const QString &name, const QString &fallback) const
{
    const QJsonValue v = m_fields.value(name);
    if (v.isString())
        return v.toString();
    // Numbers and booleans are accepted as text through QVariant, so a batch field 12.5 reads
    // "12.5". Arrays and objects reach badUsage, which throws.
    if (v.isDouble() || v.isBool())
        return v.toVariant().toString();
    if (v.isUndefined() || v.isNull())
        return fallback;
    badUsage(QStringLiteral("\"%1\" must be text").arg(name));
}

QString Args::required(const QString &name) const
{
    if (!has(name))
        badUsage(QStringLiteral("\"%1\" is missing").arg(name));
    return string(name);
}

std::optional<int> Args::integer(const QString &name) const
{
    if (!has(name))
        return std::nullopt;
    bool ok = false;
    // The integer is read through string, so "42" and 42 are both accepted, while "4.5" fails
    // toInt and is refused.
    const int n = string(name).toInt(&ok);
    if (!ok)
        badUsage(QStringLiteral("\"%1\" must be a whole number").arg(name));
    return n;
}

bool Args::flag(const QString &name) const
{
    const QJsonValue v = m_fields.value(name);
    if (v.isUndefined() || v.isNull())
        return false;
    // Only a JSON boolean passes. A command-line flag is stored as true by parse, and the text
    // "true" is refused.
    if (!v.isBool())
        badUsage(QStringLiteral("\"%1\" must be true or false").arg(name));
    return v.toBool();
}

QJsonObject Args::object(const QString &name) const
{
    const QJsonValue v = m_fields.value(name);
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isObject())
        badUsage(QStringLiteral("\"%1\" must be an object of fields").arg(name));
    return v.toObject();
}

QJsonArray Args::objects(const QString &name, const QString &what) const
{
    const QJsonValue v = m_fields.value(name);
    if (v.isUndefined() || v.isNull())
        return {};
    QJsonArray array;
    // A batch line can give the array itself; a command line gives it as text that is parsed here.
    // Each element must be an object, and errors count elements from 1.
    if (v.isArray()) {
        array = v.toArray();
    } else {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(v.toString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isArray())
            badUsage(QStringLiteral("--%1 takes a JSON array of %2 objects").arg(QString(name).replace(u'_', u'-'), what));
        array = doc.array();
    }
    for (int i = 0; i < array.size(); ++i)
        if (!array[i].isObject())
            badUsage(QStringLiteral("%1 %2 is not an object").arg(what).arg(i + 1));
    return array;
}

QStringList Args::list(const QString &name) const
{
    const QJsonValue v = m_fields.value(name);
    QStringList out;
    // The value is either an array of strings or comma-separated text: "a, b" gives "a" and "b".
    // An absent field gives an empty list.
    if (v.isArray()) {
        for (const QJsonValue &item : v.toArray()) {
            if (!item.isString())
                badUsage(QStringLiteral("\"%1\" must be a list of words").arg(name));
            out << item.toString().trimmed();
        }
    } else {
        for (const QString &item : string(name).split(u',', Qt::SkipEmptyParts))
            out << item.trimmed();
    }
    return out;
}

// --- Command ---

QString Command::usage() const
{
    QStringList parts{words(op)};
    for (const Param &p : params) {
        QString part;
        switch (p.kind) {
        case Param::Kind::Positional:
            part = p.placeholder;
            break;
        case Param::Kind::Value:
        case Param::Kind::Pairs:
            part = optionName(p) + u' ' + p.placeholder;
            break;
        case Param::Kind::Flag:
            part = optionName(p);
            break;
        }
        // Optional parts are bracketed, for example "account edit CODE [--bank true|false] [--name
        // NAME]".
        parts << (p.required ? part : u'[' + part + u']');
    }
    return parts.join(u' ');
}

Args Command::parse(const QStringList &argv) const
{
    QJsonObject fields;
    // Bare words fill the positional parameters in the order they are declared; a word beyond them
    // is refused.
    QVector<const Param *> positional;
    for (const Param &p : params)
        if (p.kind == Param::Kind::Positional)
            positional << &p;

    bool optionsEnded = false;
    for (int i = 0; i < argv.size(); ++i) {
        const QString &word = argv[i];
        // After "--" every word is positional, even one that starts with "--".
        if (!optionsEnded && word == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !word.startsWith(QLatin1String("--"))) {
            if (positional.isEmpty())
                badUsage(QStringLiteral("Unexpected \"%1\"; usage: %2").arg(word, usage()));
            fields.insert(positional.takeFirst()->name, word);
            continue;
        }
        const qsizetype eq = word.indexOf(u'=');
        // An option is written --name=value or --name value; a flag given with "=" is refused.
        const QString option = eq < 0 ? word : word.left(eq);
        const auto p = std::find_if(params.begin(), params.end(), [&](const Param &q) {
            return q.kind != Param::Kind::Positional && optionName(q) == option;
        });
        if (p == params.end())
            badUsage(QStringLiteral("Unknown option %1; usage: %2").arg(option, usage()));
        if (p->kind == Param::Kind::Flag) {
            if (eq >= 0)
                badUsage(QStringLiteral("%1 takes no value").arg(option));
            fields.insert(p->name, true);
            continue;
        }
        QString value;
        if (eq >= 0)
            value = word.mid(eq + 1);
        else if (i + 1 < argv.size())
            value = argv[++i];
        else
            badUsage(QStringLiteral("%1 needs a value %2").arg(option, p->placeholder));
        if (p->kind == Param::Kind::Value) {
            fields.insert(p->name, value);
            continue;
        }
        const qsizetype split = value.indexOf(u'=');
        // A pairs value must be key=value with a non-empty key, so "=x" and "x" are refused.
        // Repeated options gather into one object: --set a=1 --set b=2 gives {"a":"1","b":"2"},
        // and a later same key replaces the earlier value.
        if (split <= 0)
            badUsage(QStringLiteral("%1 takes %2").arg(option, p->placeholder));
        QJsonObject pairs = fields.value(p->name).toObject();
        pairs.insert(value.left(split), value.mid(split + 1));
        fields.insert(p->name, pairs);
    }
    // Command-line words end in the same check as batch objects.
    return check(fields);
}

Args Command::check(const QJsonObject &fields) const
{
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // "op" is skipped because batch lines carry it next to the command's own fields.
        if (it.key() == QLatin1String("op"))
            continue;
        if (std::none_of(params.begin(), params.end(), [&](const Param &p) { return p.name == it.key(); }))
            badUsage(QStringLiteral("%1 has no field \"%2\"; usage: %3").arg(op, it.key(), usage()));
    }
    for (const Param &p : params)
        if (p.required && !fields.contains(p.name))
            badUsage(QStringLiteral("%1 needs %2; usage: %3")
                         .arg(op, p.kind == Param::Kind::Positional ? p.placeholder : optionName(p), usage()));
    return Args(fields);
}

// --- CommandTable ---

void CommandTable::add(Command c)
{
    const QString op = c.op;
    // A later add with the same op replaces the earlier command.
    m_commands.insert_or_assign(op, std::move(c));
}

const Command *CommandTable::find(const QString &op) const
{
    const auto it = m_commands.find(op);
    return it == m_commands.end() ? nullptr : &it->second;
}

const Command *CommandTable::match(const QStringList &argv, int *taken) const
{
    // The two-word form is tried first ("account list" finds account.list), then the first word
    // alone ("batch"). taken reports how many words named the command.
    if (argv.size() >= 2)
        if (const Command *c = find(argv[0] + u'.' + argv[1])) {
            *taken = 2;
            return c;
        }
    if (!argv.isEmpty())
        if (const Command *c = find(argv[0])) {
            *taken = 1;
            return c;
        }
    return nullptr;
}

CommandTable CommandTable::build()
{
    CommandTable table;
    // Groups add their commands in registration order, so of two groups with the same op the later
    // one wins.
    for (CommandGroup::Add add : registeredGroups())
        add(table);
    return table;
}

CommandGroup::CommandGroup(Add add)
{
    registeredGroups().push_back(add);
}
