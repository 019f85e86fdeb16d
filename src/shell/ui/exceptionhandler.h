// The application-wide handler of errors no window handles: a plain message by kind (duplicate
// key, record locked, table locked, other database error, other error) and the program goes on.
// A silent abort of a rule is no error and shows nothing.
#pragma once

#include <exception>

class Prompter;

void HandleException(Prompter &prompter, std::exception_ptr error);
