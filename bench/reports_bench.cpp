// Report benchmark: a book of a year's journal (1M lines by default) over 300 accounts and 12
// monthly periods, with the balance rows the posting rules would have left, then the ledger
// reports timed twice each: building the model, and drawing it to a PDF file (with its pages a
// second; the target is 400). Prints the figures beside the targets; asserts nothing.
//
// Usage: reports_bench [--lines N] [FOLDER]
// With a FOLDER the books are kept there (a big demo company: open it with tamrik or
// tamrik-cli --data FOLDER); a folder that already holds such books is reused as it is.
#include "peakmemory.h"

#include "ledgerbook.h"

#include "base/languagefile.h"
#include "reports/render/reportlayout.h"
#include "reports/render/reportrenderer.h"
#include "reports/reportoutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

using namespace ledgerbook;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int lines = 1000000;
    QString folder;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lines") && i + 1 < args.size())
            lines = args[++i].toInt();
        else
            folder = args[i];
    }
    std::optional<QTemporaryDir> temp;
    if (folder.isEmpty()) {
        temp.emplace();
        folder = temp->path();
    }
    QDir().mkpath(folder);

    const auto catalogue = Catalogue::load(QStringLiteral(TAMRIK_SOURCE_DATA_DIR "/Createdb.txt"));
    auto db = Database::openFolder(folder, catalogue);
    if (storedLines(*db) < lines) {
        std::printf("Generating %d journal lines over %d accounts and %d periods in %s ...\n", lines, Accounts, Periods,
                    qPrintable(folder));
        QElapsedTimer t;
        t.start();
        generate(*db, catalogue, lines);
        std::printf("  generated in %.1f s\n", t.elapsed() / 1000.0);
    }
    const int stored = storedLines(*db);
    SqlResult busy = db->exec(QStringLiteral(R"(SELECT COUNT(*) FROM "Jnl" WHERE "AccountCode" = ?)"), {BusyAccount});
    const int busyLines = busy.next() ? busy.value(0).toInt() : 0;
    SqlResult day = db->exec(QStringLiteral(R"(SELECT COUNT(*) FROM "Jnl" WHERE "JnlDate" = '2026-06-15')"));
    const int dayLines = day.next() ? day.value(0).toInt() : 0;
    std::printf("Book: %d journal lines; busy account %s: %d lines; 15 June 2026: %d lines\n\n", stored,
                qPrintable(BusyAccount), busyLines, dayLines);

    ReportOutput output = ReportOutput::inLanguage(LanguageFiles::loadFromFolder(QStringLiteral(TAMRIK_SOURCE_DATA_DIR)),
                                                   Language::English);
    std::printf("%-40s %10s %10s %8s %8s %10s %6s %8s %8s\n", "report", "model best", "median", "target", "lines", "PDF",
                "pages", "pages/s", "size");
    for (const ledgerbook::Report &r : ledgerbook::reports(*db)) {
        ReportModel model;
        const Timing m = timed(7, [&] { model = r.make(); });
        const QString pdf = QDir(folder).filePath(model.exportName + QStringLiteral(".pdf"));
        const ReportLayout layout = builtInLayout(model);
        int pages = 0;
        const Timing p = timed(1, [&] { pages = writeReportPdf(model, layout, output, pdf); });
        std::printf("%-40s %8.2fms %8.2fms %6.0fms %8lld %8.0fms %6d %8.0f %7lldK\n", r.name, m.best, m.median, r.target,
                    qlonglong(model.lines().size()), p.best, pages, pages / (p.best / 1000),
                    qlonglong(QFileInfo(pdf).size() / 1024));
    }
    // The floor under the busy account's detail: the same journal rows read and dropped.
    const Timing read = timed(7, [&] {
        SqlResult r = db->exec(QStringLiteral(R"(SELECT "AccountCode", "JnlDate", "JnlNo", "Dr", "Cr", "Remark" FROM "Jnl")"
                                              R"( WHERE "AccountCode" = ? ORDER BY "JnlDate", "JnlNo", "ItemNo")"),
                               {BusyAccount});
        while (r.next()) {
        }
    });
    std::printf("%-40s %8.2fms %8.2fms\n", "  busy account's rows read alone", read.best, read.median);
    std::printf("\nPeak resident memory: %ld MiB\n", peakResidentKiB() / 1024);
    return 0;
}
