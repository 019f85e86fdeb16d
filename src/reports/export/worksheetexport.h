// A report as a Lotus 1-2-3 (.wk1) or Quattro Pro for DOS (.wq1) worksheet. Both are the same
// little-endian record stream, told apart by the version in the first record:
//
//   record    = type (uint16), body length (uint16), body
//   BOF     0x0000  version (uint16): 0x0406 Lotus 1-2-3 release 2 (.wk1), 0x5120 Quattro Pro (.wq1)
//   RANGE   0x0006  first column, first row, last column, last row (int16 each)
//   COLW1   0x0008  column (int16), width in characters (uint8)
//   NUMBER  0x000E  format (uint8), column (int16), row (int16), value (IEEE double)
//   LABEL   0x000F  format (uint8), column (int16), row (int16), the prefix ' (left-aligned),
//                   Quattro only: the text's length (uint8), then the text (at most 239 bytes), NUL
//   FORMULA 0x0010  format (uint8), column (int16), row (int16), result (IEEE double), the length
//                   of the rest (uint16), Quattro only: two offsets (uint16), counted from the
//                   length's end, to the cell references after the code; then the code: 0x00
//                   and an IEEE double push a constant, 0x03 ends it
//   EOF     0x0001  no body
//
// The format byte: bit 7 protection, bits 6-4 the kind (4 comma: thousands separators and
// negatives in parentheses; 7 special), bits 3-0 the decimal places or the special format
// (2 is the date as DD-MMM-YY, 15 the sheet default). Dates are day numbers with 1 January 1900
// as day 1 (and the phantom 29 February 1900 the sheet programs count).
//
// Amounts are formulas holding the amount as a constant, with a result of 0: LibreOffice keeps
// only 8 significant digits of a stored number or result (459,059,693.97 comes back as
// 459,059,690); a result of 0 it takes for none and works the formula out itself, so the amount
// comes back to the cent. Lotus 1-2-3 itself shows the amounts after a recalculation (F9).
//
// Texts are written in the code page of the interface language (see codepage.h). The formats
// have no record naming a code page: the program that opens the file asks for it (LibreOffice
// offers CP950 for Big5, and nothing for the GBK of Simplified Chinese).
#pragma once

#include <QByteArray>

struct ReportModel;
struct ReportOutput;

enum class WorksheetKind { Lotus, Quattro };

// Throws ExportError when the report has more rows or columns than such a sheet holds
// (8,192 rows, 256 columns).
[[nodiscard]] QByteArray reportToWorksheet(const ReportModel &model, const ReportOutput &output, WorksheetKind kind);
