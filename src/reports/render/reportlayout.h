// How a report is laid out on paper: paper size and orientation, margins, fonts, column widths,
// the footer caption and captions changed by the user. Each report has a built-in layout; a
// layout file beside the program replaces it for one language: "E" (English), "C" (Traditional
// Chinese) or "S" (Simplified Chinese) + the report's template name + ".RTM", e.g. "ETB.RTM".
//
// Layout files are JSON text of ours; every key is optional and falls back to the built-in value:
//
//   {"format": "tamrik-layout", "version": 1,
//    "paper": "Letter", "orientation": "portrait", "margins_mm": [6.35, 6.35, 6.35, 6.35],
//    "fonts": ["DejaVu Sans", "Noto Sans CJK TC"], "font_size": 9, "title_size": 14,
//    "footer": "Report.PrintAt", "signatures": ["VoucherPrint.Account"], "page_count": true,
//    "columns_mm": {"AccountCode": 25, "AccountName": 55},
//    "captions": {"Report.AccountCode": "A/C"},
//    "paper_mm": [172, 89],
//    "labels": {"size_mm": [88.9, 38], "across": 2, "gap_mm": [0, 0], "margins_mm": [5, 1.2, 1, 1.2]},
//    "items_mm": {"Payee": {"top": 20.1, "left": 9, "width": 103.7, "height": 4.2, "size": 12, "wrap": false}}}
//
// paper is a page size name as Qt knows it ("Letter", "A4", "Legal", ...); paper_mm a paper of
// its own size, width and height, in place of it; margins are left, top, right, bottom; a column
// without a width shares the room left on its printed line. The signatures are caption keys
// printed in the page footer, each on a line to sign on; page_count prints "Page n of m" instead
// of "Page: n".
//
// Two layouts leave the report's heading and footer out. With "labels" every detail row is a
// label of the given size, filled row by row across the sheet from the top left of the printable
// area (the margins inside each label). With "items_mm" every detail row is a page (a cheque) on
// which each named column's text stands in its box, in millimetres from the top left of the
// printable area, at its size in points, on one line unless it wraps.
#pragma once

#include "base/language.h"

#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

struct ReportModel;

class LayoutError : public std::runtime_error {
public:
    explicit LayoutError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// Labels across a sheet.
struct LabelSheet {
    QSizeF sizeMm{88.9, 38};
    int across = 1;
    QSizeF gapMm{0, 0};                    // between labels, across and down
    QMarginsF marginsMm{5, 1.2, 1, 1.2};   // inside each label: left, top, right, bottom
};

// A column's text at a fixed place of the page.
struct PlacedItem {
    QRectF mm;
    double size = 12;
    bool wrap = false;
};

struct ReportLayout {
    QPageSize::PageSizeId paper = QPageSize::Letter;
    QSizeF paperMm;                    // a paper of its own size (a half sheet); replaces paper when set
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{6.35, 6.35, 6.35, 6.35};
    // Latin digits from the first family so that they stay text in a PDF; Chinese from the second,
    // the font of the report's language (see cjkFamily).
    QStringList fonts{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK TC")};
    double fontSize = 9;
    double titleSize = 14;
    QString footerKey;                 // "Report.PrintAt" or "Report.PrintedAt"
    QStringList signatures;            // caption keys signed under in the page footer
    bool pageCount = false;            // "Page n of m"
    QHash<QString, double> columnsMm;  // column name -> width
    QHash<QString, QString> captions;  // caption key -> text used instead of the language file's
    std::optional<LabelSheet> labels;  // labels across a sheet in place of pages of lines
    QHash<QString, PlacedItem> items;  // column name -> its place, in place of pages of lines

    // Reads a layout file over this one; throws LayoutError naming what is wrong.
    [[nodiscard]] ReportLayout withFile(const QByteArray &json) const;
    [[nodiscard]] QByteArray toJson() const;
};

// The Chinese font of a language: Noto Sans CJK SC for Simplified Chinese, TC otherwise.
[[nodiscard]] QString cjkFamily(Language language);

// The layout a report prints with in a language when no file replaces it.
[[nodiscard]] ReportLayout builtInLayout(const ReportModel &model, Language language = Language::English);

// "ETB.RTM", "CTB.RTM" or "STB.RTM" for the template "TB".
[[nodiscard]] QString layoutFileName(const QString &templateName, Language language);

// The layout file of the language in the folder when it exists, else the built-in layout.
// Throws LayoutError for a file that exists but cannot be read.
[[nodiscard]] ReportLayout layoutFor(const ReportModel &model, const QString &programFolder, Language language);

// Writes the layout file, as the designer saves it; throws LayoutError.
void saveLayout(const ReportLayout &layout, const QString &path);
