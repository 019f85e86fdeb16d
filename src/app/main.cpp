// tamrik: the desktop program.
#include "shell/librarymessages.h"
#include "shell/ui/startup.h"

int main(int argc, char **argv)
{
    silenceLibraryMessages();
    return runProgram(argc, argv);
}
