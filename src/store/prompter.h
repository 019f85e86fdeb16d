// How rules talk to the user: a message or a yes/no question, by message key (translated by
// the front end, with its %1.. arguments) or, for the few plain-English texts, as ready text.
// The windows answer with message boxes, the command line and tests with scripts.
#pragma once

#include <QString>
#include <QStringList>

struct Message {
    enum class Kind { Information, Warning, Error };
    QString key;      // language-file key; empty for ready text
    QString text;     // ready text; empty when the key says it all
    Kind kind = Kind::Information;
    QStringList args; // fill %1, %2, ... of the key's text

    static Message byKey(QStringView key, Kind kind = Kind::Information) { return {key.toString(), {}, kind, {}}; }
    static Message plain(const QString &text, Kind kind = Kind::Information) { return {{}, text, kind, {}}; }
    [[nodiscard]] bool isEmpty() const { return key.isEmpty() && text.isEmpty(); }
    [[nodiscard]] Message with(const QString &arg) const
    {
        Message m = *this;
        m.args << arg;
        return m;
    }
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void show(const Message &m) = 0;
    // Yes answers true.
    virtual bool confirm(const Message &m) = 0;
    // The text of a key in the current language, for rules that compose a message of pieces.
    [[nodiscard]] virtual QString text(const QString &key) const = 0;
};
