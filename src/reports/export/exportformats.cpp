// The Excel item writes .xlsx workbooks: the old binary .xls is not written any more by the
// spreadsheet library, and every spreadsheet program of the day opens .xlsx.
#include "reports/export/exportformats.h"

#include "reports/export/csvexport.h"
#include "reports/export/htmlexport.h"
#include "reports/export/textexport.h"
#include "reports/export/wholefile.h"
#include "reports/export/worksheetexport.h"
#include "reports/export/xlsxexport.h"
#include "reports/reportjson.h"

#include <stdexcept>

namespace {

QByteArray reportFileBytes(const ReportModel &model, const ReportOutput &output, ExportFormat format)
{
    switch (format) {
    case ExportFormat::Excel: return reportToXlsx(model, output);
    case ExportFormat::Lotus: return reportToWorksheet(model, output, WorksheetKind::Lotus);
    case ExportFormat::Quattro: return reportToWorksheet(model, output, WorksheetKind::Quattro);
    case ExportFormat::Html: return reportToHtml(model, output).toUtf8();
    case ExportFormat::Text: return reportToText(model, output).toUtf8();
    // The byte-order mark tells a spreadsheet program the file is UTF-8, so Chinese names open
    // as they were written and not in the machine's own code page.
    case ExportFormat::Csv: return "\xEF\xBB\xBF" + reportToCsv(model, output).toUtf8();
    case ExportFormat::Json: return reportJsonBytes(model, output);
    case ExportFormat::Pdf: break;
    }
    throw std::invalid_argument("PDF files are drawn by the report renderer");
}

} // namespace

const QVector<ExportFormatInfo> &exportFormats()
{
    static const QVector<ExportFormatInfo> formats = {
        {ExportFormat::Excel, QStringLiteral("xlsx"), QStringLiteral("ExcelFile"), QStringLiteral(".xlsx"),
         QStringLiteral("Excel files (*.xlsx)|*.xlsx")},
        {ExportFormat::Lotus, QStringLiteral("wk1"), QStringLiteral("LotusFile"), QStringLiteral(".wk1"),
         QStringLiteral("Lotus files (*.wk1)|*.wk1")},
        {ExportFormat::Quattro, QStringLiteral("wq1"), QStringLiteral("QuattroFile"), QStringLiteral(".wq1"),
         QStringLiteral("Quattro Pro files (*.wq1)|*.wq1")},
        {ExportFormat::Pdf, QStringLiteral("pdf"), QStringLiteral("PDFFile"), QStringLiteral(".pdf"),
         QStringLiteral("PDF files (*.pdf)|*.PDF")},
        {ExportFormat::Html, QStringLiteral("html"), QStringLiteral("HTMLFile"), QStringLiteral(".HTM"),
         QStringLiteral("HTML files (*.htm)|*.HTM")},
        {ExportFormat::Text, QStringLiteral("txt"), QStringLiteral("ReportTextFile"), QStringLiteral(".Txt"),
         QStringLiteral("Text files (*.txt)|*.TXT")},
        {ExportFormat::Csv, QStringLiteral("csv"), {}, QStringLiteral(".csv"), QStringLiteral("CSV files (*.csv)|*.csv")},
        {ExportFormat::Json, QStringLiteral("json"), {}, QStringLiteral(".json"), QStringLiteral("JSON files (*.json)|*.json")},
    };
    return formats;
}

const ExportFormatInfo *exportFormatNamed(QStringView name)
{
    for (const ExportFormatInfo &f : exportFormats())
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

void writeReportFile(const ReportModel &model, const ReportOutput &output, ExportFormat format, const QString &path)
{
    writeWholeFile(path, reportFileBytes(model, output, format));
}
