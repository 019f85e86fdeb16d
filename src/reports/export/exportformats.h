// The file kinds a report is saved as. The first six are the "&Save as..." items of the ledger
// report dialogs, in their order, with the report engine's device type, the default extension
// and the file dialog filter; CSV and JSON are this program's own, for scripts.
#pragma once

#include <QString>
#include <QVector>

struct ReportModel;
struct ReportOutput;

enum class ExportFormat { Excel, Lotus, Quattro, Pdf, Html, Text, Csv, Json };

struct ExportFormatInfo {
    ExportFormat format;
    QString name;       // as the command line names it: "xlsx", "wk1", "pdf", ...
    QString deviceType; // "ExcelFile", ...; empty for the formats the dialogs do not offer
    QString extension;  // default extension with its dot: ".xlsx"
    QString filter;     // file dialog filter: "Excel files (*.xlsx)|*.xlsx"
};

[[nodiscard]] const QVector<ExportFormatInfo> &exportFormats();
[[nodiscard]] const ExportFormatInfo *exportFormatNamed(QStringView name);

// Writes the report file whole or not at all (see wholefile.h) in any format but PDF, which the
// renderer draws; a CSV file starts with a UTF-8 byte-order mark. Throws ExportError when the
// file cannot be written, std::invalid_argument for PDF.
void writeReportFile(const ReportModel &model, const ReportOutput &output, ExportFormat format, const QString &path);
