// A report model as the grid of cells a spreadsheet file holds, then one row per line of the
// report with every column, in model order. Above the lines either one caption row (each
// column's band and heading joined: "Current Period HKD Debit"), or the heading as printed:
// company, title, heading fields, a blank row, a row per line of the bands' headings (each over
// the first column of its band, spanning the band) and a row per line of the column headings.
// Columns are as wide as their headings and figures; a band's heading does not widen them.
// Captions are in the interface language, zero amounts the report prints blank are empty,
// amounts and dates stay typed.
#pragma once

#include "reports/reportmodel.h"

struct ReportOutput;

struct GridCell {
    ReportValue value; // never a Caption: captions are resolved to text
    QString format;    // display format of an amount or number
    bool emphasis = false; // headings, captions and totals
};

// A cell that stretches over the columns after it: a band's heading.
struct GridSpan {
    int row = 0;
    int column = 0;
    int columns = 1;
};

struct ReportGrid {
    QVector<QVector<GridCell>> rows;
    QVector<int> widths; // characters each column needs, at least 4
    QVector<GridSpan> spans;
};

enum class GridHeading { CaptionsOnly, Full };

[[nodiscard]] ReportGrid reportGrid(const ReportModel &model, const ReportOutput &output, GridHeading heading);

// Decimal places of a number format's first section: 2 for "#,0.00;(#,0.00)".
[[nodiscard]] int formatDecimals(const QString &format);
