// A report saved as a file, the same way from the report dialogs and the command line: PDF is
// drawn with the report's layout for the language (its layout file beside the program when
// there is one), every other format is written from the model.
#pragma once

#include "base/language.h"
#include "reports/export/exportformats.h"

class QString;
struct ReportLayout;
struct ReportModel;
struct ReportOutput;

// The layout file of the language beside the program when it exists, else the built-in layout.
// Throws LayoutError for a layout file that cannot be read.
[[nodiscard]] ReportLayout programLayout(const ReportModel &model, Language language);

// Writes the report into the file; throws ExportError (or LayoutError for PDF).
void saveReport(const ReportModel &model, const ReportOutput &output, ExportFormat format, Language language,
                const QString &path);
