// The command line's prompter: questions are answered Yes, or No with --assume-no, and every
// message and question the rules raise is kept, with its text and answer, for the operation's
// result. Texts come from the language files beside the program.
#pragma once

#include "base/languagefile.h"
#include "cli/jsonwriter.h"
#include "store/prompter.h"

#include <QList>
#include <optional>

struct RaisedMessage {
    QString key;                // empty for a plain-text message
    QString text;
    std::optional<bool> answer; // for a question
    [[nodiscard]] JsonWriter json() const;
};

class CliPrompter : public Prompter {
public:
    CliPrompter(LanguageFiles texts, Language language, bool assumeNo)
        : m_texts(std::move(texts)), m_language(language), m_assumeNo(assumeNo)
    {
    }

    void show(const Message &m) override;
    bool confirm(const Message &m) override;
    [[nodiscard]] QString text(const QString &key) const override;

    // English, as failures are reported: the text of a key, and of a message (the text a rule
    // composed itself stays as it is).
    [[nodiscard]] QString englishText(const QString &key) const;
    [[nodiscard]] QString englishText(const Message &m) const;

    // The messages raised since the last call.
    QList<RaisedMessage> takeMessages();
    // The last message raised by the current operation: the reason a rule gave for a refusal.
    [[nodiscard]] const std::optional<Message> &lastMessage() const { return m_last; }

private:
    void record(const Message &m, std::optional<bool> answer);

    LanguageFiles m_texts;
    Language m_language;
    bool m_assumeNo;
    QList<RaisedMessage> m_messages;
    std::optional<Message> m_last;
};
