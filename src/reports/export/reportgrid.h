// A report model as the grid of cells a spreadsheet file holds: optionally the heading rows
// (company, title, heading fields, a blank row), one caption row, then one row per line of the
// report with every column, in model order. Captions are in the interface language, zero
// amounts the report prints blank are empty, amounts and dates stay typed.
#pragma once

#include "reports/reportmodel.h"

struct ReportOutput;

struct GridCell {
    ReportValue value; // never a Caption: captions are resolved to text
    QString format;    // display format of an amount or number
    bool emphasis = false; // headings, captions and totals
};

struct ReportGrid {
    QVector<QVector<GridCell>> rows;
    QVector<int> widths; // characters each column needs, at least 4
};

enum class GridHeading { CaptionsOnly, Full };

[[nodiscard]] ReportGrid reportGrid(const ReportModel &model, const ReportOutput &output, GridHeading heading);

// Decimal places of a number format's first section: 2 for "#,0.00;(#,0.00)".
[[nodiscard]] int formatDecimals(const QString &format);
