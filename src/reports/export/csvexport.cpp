// CSV from the report grid: fields quoted only when they hold a comma, a quote or a line break.
#include "reports/export/csvexport.h"

#include "base/dates.h"
#include "reports/export/reportgrid.h"
#include "reports/reportoutput.h"

namespace {

QString quoted(const QString &text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    for (QChar c : text)
        if (special.contains(c))
            return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
    return text;
}

QString field(const GridCell &c)
{
    if (const auto *m = std::get_if<Money>(&c.value))
        return m->toString(formatDecimals(c.format));
    if (const auto *d = std::get_if<QDate>(&c.value))
        return dateToIso(*d);
    if (const auto *n = std::get_if<double>(&c.value))
        return QString::number(*n, 'f', formatDecimals(c.format));
    if (const auto *s = std::get_if<QString>(&c.value))
        return quoted(*s);
    return {};
}

} // namespace

QString reportToCsv(const ReportModel &model, const ReportOutput &output)
{
    QString csv;
    for (const QVector<GridCell> &row : reportGrid(model, output, GridHeading::CaptionsOnly).rows) {
        QStringList fields;
        for (const GridCell &c : row)
            fields << field(c);
        csv += fields.join(u',') + QStringLiteral("\r\n");
    }
    return csv;
}
