// The workbook through libxlsxwriter, one format object per number format and weight.
#include "reports/export/xlsxexport.h"

#include "reports/export/exporterror.h"
#include "reports/export/reportgrid.h"
#include "reports/reportoutput.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {

class Workbook {
public:
    explicit Workbook(const QString &path)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        const QByteArray file = path.toLocal8Bit();
        m_book = workbook_new_opt(file.constData(), &options);
        if (!m_book)
            throw ExportError(QStringLiteral("Cannot create the workbook %1").arg(path));
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    lxw_workbook *get() const { return m_book; }

    // Closes and writes the file; throws ExportError when that fails.
    void close(const QString &path)
    {
        const lxw_error error = workbook_close(m_book);
        m_book = nullptr;
        if (error != LXW_NO_ERROR)
            throw ExportError(QStringLiteral("Cannot make the workbook %1: %2").arg(path, QString::fromUtf8(lxw_strerror(error))));
    }

    lxw_format *format(const QString &numberFormat, bool bold)
    {
        const QString key = numberFormat + (bold ? u'b' : u'n');
        if (lxw_format *f = m_formats.value(key))
            return f;
        lxw_format *f = workbook_add_format(m_book);
        if (!numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(f);
        m_formats.insert(key, f);
        return f;
    }

    // A band's heading, bold and centred across the columns of the band.
    lxw_format *acrossBand()
    {
        if (!m_across) {
            m_across = workbook_add_format(m_book);
            format_set_bold(m_across);
            format_set_align(m_across, LXW_ALIGN_CENTER_ACROSS);
        }
        return m_across;
    }

private:
    lxw_workbook *m_book = nullptr;
    lxw_format *m_across = nullptr;
    QHash<QString, lxw_format *> m_formats;
};

} // namespace

QByteArray reportToXlsx(const ReportModel &model, const ReportOutput &output)
{
    // The library writes only to a named file: the book is made in a private folder and read
    // back, so that the target is written whole like every other report file.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw ExportError(QStringLiteral("Cannot make a folder for the workbook: %1").arg(folder.errorString()));
    const QString path = folder.filePath(QStringLiteral("report.xlsx"));
    const ReportGrid grid = reportGrid(model, output, GridHeading::Full);
    Workbook book(path);
    const QByteArray sheetName = model.exportName.left(31).toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(book.get(), sheetName.isEmpty() ? nullptr : sheetName.constData());
    for (int c = 0; c < grid.widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), grid.widths[c] + 2, nullptr);

    QSet<std::pair<int, int>> band;
    for (const GridSpan &s : grid.spans)
        for (int c = s.column; c < s.column + s.columns; ++c)
            band.insert({s.row, c});

    for (int r = 0; r < grid.rows.size(); ++r) {
        for (int c = 0; c < grid.rows[r].size(); ++c) {
            const GridCell &cell = grid.rows[r][c];
            const auto row = lxw_row_t(r);
            const auto col = lxw_col_t(c);
            if (band.contains({r, c})) {
                // The cells after the heading stay blank in the same format, so it centres over all.
                if (const auto *s = std::get_if<QString>(&cell.value))
                    worksheet_write_string(sheet, row, col, s->toUtf8().constData(), book.acrossBand());
                else
                    worksheet_write_blank(sheet, row, col, book.acrossBand());
            } else if (const auto *m = std::get_if<Money>(&cell.value)) {
                worksheet_write_number(sheet, row, col, m->toDouble(), book.format(cell.format, cell.emphasis));
            } else if (const auto *n = std::get_if<double>(&cell.value)) {
                worksheet_write_number(sheet, row, col, *n, book.format(cell.format, cell.emphasis));
            } else if (const auto *d = std::get_if<QDate>(&cell.value)) {
                lxw_datetime when{d->year(), d->month(), d->day(), 0, 0, 0};
                worksheet_write_datetime(sheet, row, col, &when, book.format(QStringLiteral("dd/mm/yyyy"), cell.emphasis));
            } else if (const auto *s = std::get_if<QString>(&cell.value)) {
                worksheet_write_string(sheet, row, col, s->toUtf8().constData(),
                                       cell.emphasis ? book.format({}, true) : nullptr);
            }
        }
    }
    book.close(path);
    QFile made(path);
    if (!made.open(QIODevice::ReadOnly))
        throw ExportError(QStringLiteral("Cannot read the workbook %1: %2").arg(path, made.errorString()));
    return made.readAll();
}
