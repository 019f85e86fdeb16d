// tamrik: the desktop program.
#include "shell/librarymessages.h"
#include "shell/ui/startup.h"

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    silenceLibraryMessages();
    try {
        return runProgram(argc, argv);
    } catch (const std::exception &e) {
        // What stops the program before its windows can say it: a missing or empty language
        // file, named in the text.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
