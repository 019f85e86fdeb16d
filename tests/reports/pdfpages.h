// A PDF read back through poppler's tools, as a user's viewer would: its text, a page's text,
// its page count and its title.
#pragma once

#include <QString>
#include <QStringList>

// The standard output of a program run to its end.
QString programOutput(const QString &program, const QStringList &arguments);

// The text of the whole file or of one page, laid out as printed.
QString pdfText(const QString &path);
QString pageText(const QString &path, int page);

int pdfPageCount(const QString &path);
QString pdfTitle(const QString &path);
