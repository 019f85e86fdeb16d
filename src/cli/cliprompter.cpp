/*
 * Records every message and question the rules raise, with its text in the session's language, and
 * answers each question from the assume-no setting. The record builds up until takeMessages hands
 * it over and empties it; m_last keeps the latest message for the refusal report.
 */
#include "cli/cliprompter.h"

#include <utility>

JsonWriter RaisedMessage::json() const
{
    JsonWriter o;
    o.set(QStringLiteral("key"), key.isEmpty() ? QJsonValue() : QJsonValue(key));
    o.set(QStringLiteral("text"), text);
    o.set(QStringLiteral("answer"), answer ? QJsonValue(*answer) : QJsonValue());
    return o;
}

QString CliPrompter::text(const QString &key) const
{
    return m_texts.text(key, m_language);
}

QString CliPrompter::englishText(const QString &key) const
{
    return m_texts.text(key, Language::English);
}

QString CliPrompter::englishText(const Message &m) const
{
    if (!m.text.isEmpty()) // composed by the rule already
        return m.text;
    return fillPlaceholders(englishText(m.key), m.args);
}

void CliPrompter::record(const Message &m, std::optional<bool> answer)
{
    // A message whose text the rule composed is kept as it is; otherwise the key's text gets its
    // placeholders filled from the message's arguments.
    m_messages << RaisedMessage{m.key, m.text.isEmpty() ? fillPlaceholders(text(m.key), m.args) : m.text, answer};
    m_last = m;
}

void CliPrompter::show(const Message &m)
{
    record(m, std::nullopt);
}

bool CliPrompter::confirm(const Message &m)
{
    // Every question gets the same answer: true unless assume-no was set.
    record(m, !m_assumeNo);
    return !m_assumeNo;
}

QList<RaisedMessage> CliPrompter::takeMessages()
{
    m_last.reset();
    return std::exchange(m_messages, {});
}
