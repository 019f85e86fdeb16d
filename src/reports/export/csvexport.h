// A report as CSV (RFC 4180, UTF-8, CRLF): one caption row, then one row per report line with
// every column. Amounts are plain decimals with the column's decimal places ("-1234.50"),
// dates ISO, so a spreadsheet or a script reads them without guessing.
#pragma once

#include <QString>

struct ReportModel;
struct ReportOutput;

[[nodiscard]] QString reportToCsv(const ReportModel &model, const ReportOutput &output);
