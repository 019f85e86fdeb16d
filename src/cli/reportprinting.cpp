// Report output for the command line (see reportprinting.h).
#include "cli/reportprinting.h"

#include "cli/command.h"
#include "cli/context.h"
#include "base/languagefile.h"
#include "reports/render/reportfile.h"
#include "reports/reportoutput.h"
#include "store/programtable.h"

#include <QFileInfo>
#include <QGuiApplication>

ReportOutput commandReportOutput(const CliContext &ctx)
{
    const QString folder = QFileInfo(programFilePath(LanguageFile::zorvoFileName)).path();
    ReportOutput output = ReportOutput::inLanguage(LanguageFiles::loadFromFolder(folder), ctx.options.language);
    output.printedAt = QDateTime(ctx.session.today, QTime::currentTime());
    return output;
}

void writeCommandPdf(const ReportModel &model, const ReportOutput &output, Language language, const QString &path)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw CliError(ExitCode::DataError, QStringLiteral("NoFonts"),
                       QStringLiteral("This tamrik-cli starts without fonts and cannot draw PDF files"));
    saveReport(model, output, ExportFormat::Pdf, language, path);
}
