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
#pragma once

#include "reports/reportmodel.h"

#include <QJsonObject>

struct ReportOutput;

[[nodiscard]] QJsonObject reportToJson(const ReportModel &model, const ReportOutput &output);
// The order in which the object's keys are meant to be read.
[[nodiscard]] QStringList reportJsonKeys();
