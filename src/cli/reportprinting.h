// What the commands that print share: the report captions in the --lang language, printed on the
// --today day, and a PDF drawn with the report's layout, which needs the fonts the program loads
// at start.
#pragma once

#include "base/language.h"

class QString;
struct CliContext;
struct ReportModel;
struct ReportOutput;

[[nodiscard]] ReportOutput commandReportOutput(const CliContext &ctx);

// Throws CliError (DataError, "NoFonts") when the program started without fonts, or the errors
// of the layout and the file.
void writeCommandPdf(const ReportModel &model, const ReportOutput &output, Language language, const QString &path);
