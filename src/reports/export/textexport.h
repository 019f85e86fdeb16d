// A report as plain text in fixed-width columns, as it would print on a line printer: company,
// title and heading fields, the column headings, then every line with its rules ("-" single,
// "=" double). Amounts are right-aligned in the report's formats; Chinese characters count two
// columns wide.
#pragma once

#include <QString>

struct ReportModel;
struct ReportOutput;

[[nodiscard]] QString reportToText(const ReportModel &model, const ReportOutput &output);
