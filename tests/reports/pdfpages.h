// A PDF read back through poppler's tools, as a user's viewer would: its text, a page's text and
// words with their places, its page count and its title.
#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

// The standard output of a program run to its end.
QString programOutput(const QString &program, const QStringList &arguments);

// The text of the whole file or of one page, laid out as printed.
QString pdfText(const QString &path);
QString pageText(const QString &path, int page);

// A word as printed on a page, with its box in points from the page's top left.
struct PdfWord {
    QString text;
    QRectF box;
};

// The words of one page in reading order.
QVector<PdfWord> pageWords(const QString &path, int page);

int pdfPageCount(const QString &path);
QString pdfTitle(const QString &path);
