// A value a field cannot take, refused with a message for the user: a text longer than its field,
// an amount with more than four decimals. Thrown where no prompter is at hand (setting a field);
// whoever catches it shows the message. It is an invalid argument, so callers that already turn
// bad values into a refusal keep doing so.
#pragma once

#include "store/prompter.h"

#include <stdexcept>

class RefusedValue : public std::invalid_argument {
public:
    explicit RefusedValue(Message message)
        : std::invalid_argument((message.key + QLatin1Char(' ') + message.args.join(QLatin1Char(' '))).toStdString()),
          m_message(std::move(message))
    {
    }
    [[nodiscard]] const Message &message() const { return m_message; }

private:
    Message m_message;
};

// What to tell the user of a value refused by a field: the refusal's own message, or the reason a
// value the field cannot hold at all (a text in a money field) gives.
[[nodiscard]] inline Message refusalOf(const std::invalid_argument &e)
{
    if (const auto *refused = dynamic_cast<const RefusedValue *>(&e))
        return refused->message();
    return Message::plain(QString::fromUtf8(e.what()), Message::Kind::Warning);
}
