// A report model as JSON, for scripts (tamrik-cli report --format json): money as exact decimal
// text with 4 decimals, dates ISO, captions in the interface language, empty cells null.
//
//   {"name":"trial-balance","title":"Trial Balance","company":"...","range":"03; ...",
//    "fields":[{"label":"Print Range:","text":"03; ..."}],
//    "columns":[{"name":"TempDr","caption":"Year-To-Date Debit","kind":"money","format":"#,0.00;(#,0.00)",
//                "blank_when_zero":true,"line":0}, ...],
//    "rows":[{"kind":"detail","group":0,"cells":{"AccountCode":"1000","TempDr":"150.0000",...}}, ...],
//    "totals":{"TempDr":"...",...}}
//
// "rows" lists every line in print order (group headers, details, group footers); "totals" holds
// the summary line's cells, null when the report has none.
//
// The JSON is written a line of the report at a time, never held as a document: a long listing
// costs the memory of its model, not of its text.
#pragma once

#include "reports/reportmodel.h"

#include <QJsonObject>

class QIODevice;
struct ReportOutput;

// The report as a JSON file holds it: indented, keys in alphabetical order, ending in a newline.
// Throws std::runtime_error when the device takes no more bytes.
void writeReportJson(QIODevice &device, const ReportModel &model, const ReportOutput &output);
// The same bytes in memory.
[[nodiscard]] QByteArray reportJsonBytes(const ReportModel &model, const ReportOutput &output);
// The report's keys and values on one line for a result line ("name":...,"page_footers":[...]),
// in the order they are meant to be read, without the braces around them.
[[nodiscard]] QByteArray reportJsonMembers(const ReportModel &model, const ReportOutput &output);
// The report's JSON read back as an object.
[[nodiscard]] QJsonObject reportToJson(const ReportModel &model, const ReportOutput &output);
