// The silent abort: a rule refuses an operation after showing its own message.
// Callers unwind; nothing reports it as an error.
#pragma once

#include <exception>

class AbortOperation : public std::exception {
public:
    const char *what() const noexcept override { return "operation aborted"; }
};

[[noreturn]] inline void abortOperation()
{
    throw AbortOperation();
}
