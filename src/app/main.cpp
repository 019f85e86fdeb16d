// tamrik: the desktop program.
#include "shell/ui/startup.h"

int main(int argc, char **argv)
{
    return runProgram(argc, argv);
}
