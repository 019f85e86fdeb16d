// Saving a report as a file (see reportfile.h).
#include "reports/render/reportfile.h"

#include "reports/render/reportlayout.h"
#include "reports/render/reportrenderer.h"
#include "reports/reportmodel.h"
#include "store/programtable.h"

#include <QFileInfo>

ReportLayout programLayout(const ReportModel &model, Language language)
{
    const QString folder = QFileInfo(programFilePath(layoutFileName(model.templateName, language))).path();
    return layoutFor(model, folder, language);
}

void saveReport(const ReportModel &model, const ReportOutput &output, ExportFormat format, Language language,
                const QString &path)
{
    if (format == ExportFormat::Pdf)
        writeReportPdf(model, programLayout(model, language), output, path);
    else
        writeReportFile(model, output, format, path);
}
