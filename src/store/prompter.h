// How rules talk to the user: a message or a yes/no question, by message key (translated by
// the front end) or, for the few plain-English texts and texts composed of several pieces, as
// ready text. The windows answer with message boxes, the command line and tests with scripts.
#pragma once

#include <QString>

struct Message {
    enum class Kind { Information, Warning, Error };
    QString key;  // language-file key; empty for ready text
    QString text; // ready text; empty when the key says it all
    Kind kind = Kind::Information;

    static Message byKey(const QString &key, Kind kind = Kind::Information) { return {key, {}, kind}; }
    static Message plain(const QString &text, Kind kind = Kind::Information) { return {{}, text, kind}; }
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
