// Qt and the libraries under it report their own warnings (fonts, platform plug-ins, SQL
// drivers) through Qt's message handler. The program writes its own lines itself, so stderr
// holds only those: library messages are dropped, except a fatal one, which ends the process
// and is worth its one line.
#pragma once

void silenceLibraryMessages();
