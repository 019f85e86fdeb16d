// Turning a refusal into the operation's failure. The core procedures tell the user why they
// refused through the prompter and answer "refused" or "declined"; the command then fails with
// that message's key and English text (exit code 1), or with "Declined" for a question answered No.
#pragma once

class CliContext;
class WorkstationLock;
struct Message;

// The last message the rules raised becomes the failure; "Refused" when there was none.
[[noreturn]] void throwRefusal(CliContext &ctx);

// A question answered No.
[[noreturn]] void throwDeclined();

// Shows the message through the prompter (so it is among the result's messages), then fails with it.
[[noreturn]] void refuseWith(CliContext &ctx, const Message &m);

// A core procedure's outcome (an enum with Refused and Declined): a refusal fails with the message
// the procedure raised, a No to its question as declined.
template <typename Outcome>
void requireDone(CliContext &ctx, Outcome outcome)
{
    if (outcome == Outcome::Declined)
        throwDeclined();
    if (outcome == Outcome::Refused)
        throwRefusal(ctx);
}

// The gate of the window a command stands for: the Read right of its function ("NoRight").
void requireReadRight(CliContext &ctx, int functionId);

// The books held by this run alone, as the commands that rewrite whole tables need them: refused
// with "MoreUser" while another workstation has them open. Shared again when the guard goes.
class ExclusiveUse {
public:
    explicit ExclusiveUse(WorkstationLock *lock) : m_lock(lock) {}
    ExclusiveUse(ExclusiveUse &&other) noexcept : m_lock(other.m_lock) { other.m_lock = nullptr; }
    ExclusiveUse(const ExclusiveUse &) = delete;
    ExclusiveUse &operator=(const ExclusiveUse &) = delete;
    ExclusiveUse &operator=(ExclusiveUse &&) = delete;
    ~ExclusiveUse();

private:
    WorkstationLock *m_lock;
};
[[nodiscard]] ExclusiveUse requireExclusive(CliContext &ctx);
