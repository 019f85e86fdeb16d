// Reading PDFs back with pdftotext and pdfinfo (poppler-utils).
#include "pdfpages.h"

#include <QProcess>
#include <QRegularExpression>

QString programOutput(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString &path)
{
    return programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QString pageText(const QString &path, int page)
{
    const QString n = QString::number(page);
    return programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n,
                                                       QStringLiteral("-l"), n, path, QStringLiteral("-")});
}

QVector<PdfWord> pageWords(const QString &path, int page)
{
    const QString n = QString::number(page);
    const QString html = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n,
                                                                     QStringLiteral("-l"), n, path, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QVector<PdfWord> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto w = it.next();
        QString text = w.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        out << PdfWord{text, QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                    QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))};
    }
    return out;
}

namespace {

QString infoField(const QString &path, const QString &field)
{
    const QRegularExpression line(QStringLiteral("^%1:\\s+(.*)$").arg(field), QRegularExpression::MultilineOption);
    return line.match(programOutput(QStringLiteral("pdfinfo"), {path})).captured(1).trimmed();
}

} // namespace

int pdfPageCount(const QString &path)
{
    return infoField(path, QStringLiteral("Pages")).toInt();
}

QString pdfTitle(const QString &path)
{
    return infoField(path, QStringLiteral("Title"));
}
