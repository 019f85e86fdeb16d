/*
 * Turns user-administration outcomes into the warnings shown for them. warningOf maps each refusal
 * that has a message key to a keyed warning, and every other outcome to an empty Message.
 * messageKey reads the key of that Message, and the two refuse overloads show it (one fills in an
 * ID) and return the outcome unchanged.
 */
#include "shell/useroutcome.h"

namespace {

// The warning of each refusal; the keys are written out so the language check finds them.
Message warningOf(UserOutcome outcome)
{
    constexpr auto warning = Message::Kind::Warning;
    switch (outcome) {
    case UserOutcome::NoUser:
        return Message::byKey(QStringLiteral("NoUser"), warning);
    case UserOutcome::WrongPass:
        return Message::byKey(QStringLiteral("WrongPass"), warning);
    case UserOutcome::WrongVer:
        return Message::byKey(QStringLiteral("WrongVer"), warning);
    case UserOutcome::InputUser:
        return Message::byKey(QStringLiteral("InputUser"), warning);
    case UserOutcome::UsedBy:
        return Message::byKey(QStringLiteral("UsedBy"), warning);
    case UserOutcome::CurUser:
        return Message::byKey(QStringLiteral("CurUser"), warning);
    case UserOutcome::SuperUser:
        return Message::byKey(QStringLiteral("SuperUser"), warning);
    case UserOutcome::NoRight:
        return Message::byKey(QStringLiteral("NoRight"), warning);
    // No keyed text for these: Done and Declined refuse nothing, while TooLong and NoFunction are
    // shown in plain text by their own functions, so the empty Message below has an empty key.
    case UserOutcome::Done:
    case UserOutcome::Declined:
    case UserOutcome::TooLong:
    case UserOutcome::NoFunction:
        break;
    }
    return {};
}

} // namespace

QString messageKey(UserOutcome outcome)
{
    return warningOf(outcome).key;
}

UserOutcome refuse(Prompter &prompter, UserOutcome outcome)
{
    prompter.show(warningOf(outcome));
    return outcome;
}

UserOutcome refuse(Prompter &prompter, UserOutcome outcome, const QString &id)
{
    prompter.show(warningOf(outcome).with(id));
    return outcome;
}

UserOutcome refuseTooLong(Prompter &prompter, const QString &what, int limit)
{
    prompter.show(Message::plain(QStringLiteral("A %1 has at most %2 characters.").arg(what).arg(limit),
                                 Message::Kind::Warning));
    return UserOutcome::TooLong;
}
