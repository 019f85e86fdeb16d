// A report as an Excel workbook (.xlsx, through libxlsxwriter): one worksheet named after the
// report's export name, holding the heading rows, the captions and every line, amounts as
// numbers in the report's formats and dates as dates. Rows are streamed, so a long journal
// listing does not build the sheet in memory.
#pragma once

#include <QByteArray>

struct ReportModel;
struct ReportOutput;

// The workbook's bytes; throws ExportError when the library cannot make it.
[[nodiscard]] QByteArray reportToXlsx(const ReportModel &model, const ReportOutput &output);
