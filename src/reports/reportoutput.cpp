// Cells to text, the same for pages and files.
#include "reports/reportoutput.h"

#include "base/dates.h"
#include "base/languagefile.h"
#include "base/numberformat.h"

ReportOutput ReportOutput::inLanguage(const LanguageFiles &files, Language language)
{
    ReportOutput out;
    // The lambda captures files and language by value, so the caption function keeps its own copy
    // of the language files and stays usable after the caller's object is gone.
    out.caption = [files, language](const QString &key) { return files.text(key, language); };
    out.language = language;
    return out;
}

QString ReportOutput::valueText(const ReportValue &value, const QString &moneyFormat) const
{
    // The visitor picks the branch for whichever alternative the value holds; the format applies
    // only to Money and double, so dates, captions and strings ignore it.
    struct Visitor {
        const ReportOutput &out;
        const QString &format;
        QString operator()(std::monostate) const { return {}; }
        QString operator()(const QString &s) const { return s; }
        // With no format, money prints with two decimals (toString(2)); with one, formatNumber
        // applies it.
        QString operator()(Money m) const { return format.isEmpty() ? m.toString(2) : formatNumber(m, format); }
        QString operator()(QDate d) const { return shortDate(d); }
        QString operator()(double d) const { return format.isEmpty() ? QString::number(d) : formatNumber(d, format); }
        // An empty std::function means no language files were given, so the caption prints as its
        // raw key.
        QString operator()(const Caption &c) const { return out.caption ? out.caption(c.key) : c.key; }
    };
    // The visitor holds references to this output and to the format, which is fine because it
    // lives only for this call.
    return std::visit(Visitor{*this, moneyFormat}, value);
}

bool printsBlank(const ReportModel &model, const ReportLine &line, int column)
{
    return printsBlank(model.columns, line, column);
}

bool printsBlank(const QVector<ReportColumn> &columns, const ReportLine &line, int column)
{
    // QVector::value returns a default-constructed ReportValue for a column past the end of the
    // line, rather than failing.
    const ReportValue &v = line.cells.value(column);
    // Only a zero Money or a double exactly equal to 0.0 counts; strings, dates, captions and
    // empty cells never take the blank rule.
    const bool zero = (std::holds_alternative<Money>(v) && std::get<Money>(v).isZero())
                      || (std::holds_alternative<double>(v) && std::get<double>(v) == 0.0);
    if (!zero)
        return false;
    // Detail lines follow their column's blankWhenZero flag; every other kind (heading, total)
    // follows the line's own flag, so a column can blank account amounts while still printing a
    // zero total.
    return line.kind == LineKind::Detail ? columns[column].blankWhenZero : line.blankWhenZero;
}

QString ReportOutput::cellText(const ReportModel &model, const ReportLine &line, int column) const
{
    return cellText(model.columns, line, column);
}

QString ReportOutput::cellText(const QVector<ReportColumn> &columns, const ReportLine &line, int column) const
{
    // The blank test runs first, so a blanked zero is never formatted.
    if (printsBlank(columns, line, column))
        return {};
    const ReportValue &v = line.cells.value(column);
    const ReportColumn &c = columns[column];
    // An amount in a text column (a heading line's figure) still prints as money.
    const QString format = c.format.isEmpty() && std::holds_alternative<Money>(v) ? ReportMoneyFormat : c.format;
    return valueText(v, format);
}

QString ReportOutput::columnCaption(const ReportModel &model, int column) const
{
    QStringList parts;
    // Every band whose half-open range [firstColumn, firstColumn + columnCount) contains the
    // column adds its heading first. For example, in the trial balance, column 3 falls in the band
    // starting at 2 with 2 columns, giving "Current Period", the currency, then "Credit".
    for (const ColumnBand &b : model.bands)
        if (column >= b.firstColumn && column < b.firstColumn + b.columnCount)
            for (const ReportValue &v : b.heading)
                parts << valueText(v);
    parts << columnCaption(model.columns, column);
    // Empty pieces, such as an empty currency or an empty cell, are dropped so the join leaves no
    // double spaces.
    parts.removeAll(QString());
    return parts.join(u' ');
}

QString ReportOutput::columnCaption(const QVector<ReportColumn> &columns, int column) const
{
    QStringList parts;
    for (const ReportValue &v : columns[column].heading)
        parts << valueText(v);
    parts.removeAll(QString());
    return parts.join(u' ');
}

QString ReportOutput::fieldText(const HeaderField &field) const
{
    // Without a words key the field is its text alone; otherwise the translated words are joined
    // directly to the text with no separator.
    return field.words.key.isEmpty() ? field.text : valueText(field.words) + field.text;
}

QString ReportOutput::fieldLine(const HeaderField &field) const
{
    const QString label = valueText(field.label);
    // The space is added only when there is a label, so unlabelled fields have no leading space.
    return label.isEmpty() ? fieldText(field) : label + u' ' + fieldText(field);
}

QString ReportOutput::printedAtText() const
{
    // printedAt is set when the output is constructed, so every page built from one ReportOutput
    // shows the same moment; the time uses the 24-hour HH:mm form.
    return shortDate(printedAt.date()) + u' ' + printedAt.time().toString(QStringLiteral("HH:mm"));
}
