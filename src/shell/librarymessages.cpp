#include "shell/librarymessages.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace {

void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

void silenceLibraryMessages()
{
    qInstallMessageHandler(handle);
}
