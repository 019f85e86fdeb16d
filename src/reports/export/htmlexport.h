// A report as one HTML page (UTF-8): the heading, then a table whose rows are the printed lines
// of the report, amounts right-aligned in the report's formats, rules as borders.
#pragma once

#include <QString>

struct ReportModel;
struct ReportOutput;

[[nodiscard]] QString reportToHtml(const ReportModel &model, const ReportOutput &output);
