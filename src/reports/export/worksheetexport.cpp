// The Lotus and Quattro record stream, written from the report grid; see the header for the layout.
#include "reports/export/worksheetexport.h"

#include "reports/export/codepage.h"
#include "reports/export/exporterror.h"
#include "reports/export/reportgrid.h"
#include "reports/reportoutput.h"

#include <QtEndian>

namespace {

constexpr int MaxRows = 8192;
constexpr int MaxColumns = 256;
constexpr int MaxLabelBytes = 239;

enum Record : quint16 {
    Bof = 0x0000,
    Eof = 0x0001,
    Range = 0x0006,
    ColumnWidth = 0x0008,
    Number = 0x000E,
    Label = 0x000F,
    Formula = 0x0010
};

enum FormulaCode : char { Constant = 0x00, End = 0x03 };

constexpr quint8 Protected = 0x80;
constexpr quint8 CommaFormat = 0x40;
constexpr quint8 SpecialFormat = 0x70;
constexpr quint8 DayMonthYear = 0x02;
constexpr quint8 DefaultFormat = 0x0F;

class RecordWriter {
public:
    void record(Record type, const QByteArray &body)
    {
        u16(type, m_out);
        u16(quint16(body.size()), m_out);
        m_out += body;
    }

    static void u16(quint16 v, QByteArray &to)
    {
        char b[2];
        qToLittleEndian(v, b);
        to.append(b, 2);
    }

    static void f64(double v, QByteArray &to)
    {
        char b[8];
        qToLittleEndian(v, b);
        to.append(b, 8);
    }

    static QByteArray cell(quint8 format, int column, int row)
    {
        QByteArray body;
        body.append(char(format));
        u16(quint16(column), body);
        u16(quint16(row), body);
        return body;
    }

    [[nodiscard]] QByteArray bytes() const { return m_out; }

private:
    QByteArray m_out;
};

// Day 1 is 1 January 1900; the sheet programs also count a 29 February 1900, so later days are
// one higher than a plain count.
double sheetDay(QDate d)
{
    const qint64 days = QDate(1899, 12, 31).daysTo(d);
    return double(d < QDate(1900, 3, 1) ? days : days + 1);
}

QByteArray number(int column, int row, quint8 format, double value)
{
    QByteArray body = RecordWriter::cell(format, column, row);
    RecordWriter::f64(value, body);
    return body;
}

// An amount as a formula of one constant with 0 for its result (see the header for why).
QByteArray amount(int column, int row, quint8 format, double value, WorksheetKind kind)
{
    QByteArray code(1, Constant);
    RecordWriter::f64(value, code);
    code.append(End);
    QByteArray body = RecordWriter::cell(format, column, row);
    RecordWriter::f64(0.0, body);
    if (kind == WorksheetKind::Quattro) {
        // The length counts the two offsets; no cell references follow the code, so both point
        // at its end.
        const auto length = quint16(4 + code.size());
        for (int i = 0; i < 3; ++i)
            RecordWriter::u16(length, body);
    } else {
        RecordWriter::u16(quint16(code.size()), body);
    }
    return body + code;
}

QByteArray label(int column, int row, const QString &text, const CodePage &codePage, WorksheetKind kind)
{
    QByteArray body = RecordWriter::cell(Protected | SpecialFormat | DefaultFormat, column, row);
    const QByteArray coded = codePage.encode(text, MaxLabelBytes);
    body.append('\'');
    if (kind == WorksheetKind::Quattro)
        body.append(char(coded.size()));
    body.append(coded);
    body.append('\0');
    return body;
}

quint8 numberFormat(const QString &format)
{
    return Protected | CommaFormat | quint8(std::min(formatDecimals(format), 15));
}

} // namespace

QByteArray reportToWorksheet(const ReportModel &model, const ReportOutput &output, WorksheetKind kind)
{
    const ReportGrid grid = reportGrid(model, output, GridHeading::Full);
    if (grid.rows.size() > MaxRows || grid.widths.size() > MaxColumns)
        throw ExportError(QStringLiteral("The report needs %1 rows and %2 columns; a Lotus or Quattro sheet holds"
                                         " %3 rows and %4 columns")
                              .arg(grid.rows.size())
                              .arg(grid.widths.size())
                              .arg(MaxRows)
                              .arg(MaxColumns));

    const CodePage codePage(output.language);
    RecordWriter w;
    QByteArray version;
    RecordWriter::u16(kind == WorksheetKind::Lotus ? 0x0406 : 0x5120, version);
    w.record(Bof, version);

    QByteArray range;
    for (int v : {0, 0, int(grid.widths.size()) - 1, int(grid.rows.size()) - 1})
        RecordWriter::u16(quint16(std::max(v, 0)), range);
    w.record(Range, range);

    for (int c = 0; c < grid.widths.size(); ++c) {
        QByteArray body;
        RecordWriter::u16(quint16(c), body);
        body.append(char(std::min(grid.widths[c] + 1, 240)));
        w.record(ColumnWidth, body);
    }

    for (int r = 0; r < grid.rows.size(); ++r) {
        for (int c = 0; c < grid.rows[r].size(); ++c) {
            const GridCell &cell = grid.rows[r][c];
            if (const auto *m = std::get_if<Money>(&cell.value))
                w.record(Formula, amount(c, r, numberFormat(cell.format), m->toDouble(), kind));
            else if (const auto *n = std::get_if<double>(&cell.value))
                w.record(Formula, amount(c, r, numberFormat(cell.format), *n, kind));
            else if (const auto *d = std::get_if<QDate>(&cell.value))
                w.record(Number, number(c, r, Protected | SpecialFormat | DayMonthYear, sheetDay(*d)));
            else if (const auto *s = std::get_if<QString>(&cell.value))
                w.record(Label, label(c, r, *s, codePage, kind));
        }
    }
    w.record(Eof, {});
    return w.bytes();
}
