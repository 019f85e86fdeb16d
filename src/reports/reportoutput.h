// What every output of a report model needs besides the model: the captions in the interface
// language and the moment of printing, and the one place a cell becomes text. The renderer and
// every exporter write cells through cellText(), so a format or a blank zero means the same on
// paper and in a file.
#pragma once

#include "base/language.h"
#include "reports/reportmodel.h"

#include <QDateTime>
#include <functional>

class LanguageFiles;

struct ReportOutput {
    // The text of a caption key; without one, captions print as their keys.
    std::function<QString(const QString &key)> caption;
    QDateTime printedAt = QDateTime::currentDateTime();
    // The interface language: the files that name a language or a code page follow it.
    Language language = Language::English;

    // Captions from the program's language files in the given language.
    static ReportOutput inLanguage(const LanguageFiles &files, Language language);

    // A value as plain text: captions in the interface language, dates in the short date format,
    // money with the column format given (plain decimals with 2 places without one).
    [[nodiscard]] QString valueText(const ReportValue &value, const QString &moneyFormat = {}) const;
    // A cell as the report prints it: the column's format, blank when the zero rule says so.
    [[nodiscard]] QString cellText(const ReportModel &model, const ReportLine &line, int column) const;
    // The same for a line of a list with columns of its own (a nested list, a page footer).
    [[nodiscard]] QString cellText(const QVector<ReportColumn> &columns, const ReportLine &line, int column) const;
    // A column's caption on one line, for files: the band over it, then its heading lines
    // ("Current Period HKD Debit").
    [[nodiscard]] QString columnCaption(const ReportModel &model, int column) const;
    // The heading lines of a column on one line, for a list without bands.
    [[nodiscard]] QString columnCaption(const QVector<ReportColumn> &columns, int column) const;
    // A heading field's text as printed: its words in the interface language, then its text.
    [[nodiscard]] QString fieldText(const HeaderField &field) const;
    // A heading field on one line: "Print Range: 03; 01/03/2026 - 31/03/2026"; a field without a
    // label (a line of the letterhead's address) is its text alone.
    [[nodiscard]] QString fieldLine(const HeaderField &field) const;
    // "dd/MM/yyyy HH:mm" of the printing moment, for page footers.
    [[nodiscard]] QString printedAtText() const;
};

// True when the cell is an amount of zero that the line or its column prints blank.
[[nodiscard]] bool printsBlank(const ReportModel &model, const ReportLine &line, int column);
[[nodiscard]] bool printsBlank(const QVector<ReportColumn> &columns, const ReportLine &line, int column);
