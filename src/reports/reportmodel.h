// The report model: what a printed report says, as typed values, before any page or file.
// Every report is a function from its criteria and the books to one of these; the renderer lays
// it out on pages, the exporters write it to files, tests read it directly.
//
// A model has a heading (company, title, fields such as "Print Range:"), columns, groups of
// lines (group header lines, detail rows, group footer lines) and an optional summary line.
// Every line holds one cell per column; a detail row may spread over several printed lines
// (a column says on which one it prints). Texts of the program itself are captions, named by
// their language-file key and put into the interface language only when the model is output.
//
// Besides lines across the columns a model may carry: lists with columns of their own under a
// line (the invoices a payment paid) and at the foot of every page of a group (a statement's
// aging boxes), and a form that prints each detail row as a free-form block of captioned fields
// (a customer's address and contacts). Where a row lands on paper (down a page, on labels across
// a sheet, as items at fixed places of a cheque) is the layout's business, not the model's.
#pragma once

#include "base/money.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>
#include <variant>
#include <vector>

// A text of the program's own ("Account Code", "GROSS PROFIT"), by its language-file key.
struct Caption {
    QString key;
    friend bool operator==(const Caption &, const Caption &) = default;
};

// One cell: empty, a text from the books, an exact amount, a date, a number, or a caption.
using ReportValue = std::variant<std::monostate, QString, Money, QDate, double, Caption>;

enum class ColumnKind { Text, Money, Date, Number };

struct ReportColumn {
    QString name;                 // the field it shows: "AccountCode", "TempCurDr"
    QVector<ReportValue> heading; // heading lines from the top: a caption, the currency, a range
    ColumnKind kind = ColumnKind::Text;
    QString format;               // display format of money and numbers: "#,0.00;(#,0.00)"
    bool blankWhenZero = false;   // a zero amount of a detail row prints nothing
    int line = 0;                 // the printed line of a detail row it is on: 0 first
    bool runningBalance = false;  // a group continued on a new page brings its last value forward
};

// A heading over adjacent columns, such as "Current Period" over "Debit" and "Credit".
struct ColumnBand {
    int firstColumn = 0;
    int columnCount = 0;
    QVector<ReportValue> heading;
};

enum class LineKind { Detail, Heading, Total };
enum class Rule { None, Single, Double };

struct ReportList;

struct ReportLine {
    LineKind kind = LineKind::Detail;
    QVector<ReportValue> cells; // one per column of the model (of its list, in a list)
    Rule ruleAbove = Rule::None;
    Rule ruleBelow = Rule::None;
    // Detail rows follow their columns; other lines print zero amounts unless this is set.
    bool blankWhenZero = false;
    // Printed under the line, indented, each list under its own column headings.
    std::vector<ReportList> lists;

    // Typed reads for tests and outputs; an empty cell or one of another type reads as empty.
    [[nodiscard]] Money money(int column) const;
    [[nodiscard]] QString text(int column) const;
    [[nodiscard]] QDate date(int column) const;
    [[nodiscard]] bool isEmpty(int column) const;
};

// A list with columns of its own: a nested list under a line, or a page footer band.
struct ReportList {
    QVector<ReportColumn> columns;
    QVector<ReportLine> lines; // one cell per column of the list
};

struct ReportGroup {
    QVector<ReportLine> header;
    QVector<ReportLine> rows;
    QVector<ReportLine> footer;
    bool newPage = false; // starts on a page of its own, as a printed voucher does
    // Printed at the foot of every page the group starts or goes on on.
    std::optional<ReportList> pageFooter = {};
    // The first this many header lines stand above the column headings on every page of the
    // group (a statement's "To:" block); such a group starts on a page of its own.
    int aboveHeadings = 0;
    // Opens every page the group goes on on, in place of its heading again, with the running
    // balance of the last row printed (a statement's balance brought forward).
    std::optional<ReportLine> broughtForward = {};
    // Its pages are numbered from 1, not through the report (each customer's statement).
    bool ownPageNumbers = false;
};

// A field of a free-form block: its caption (none for a plain text such as an address line)
// and the cell of a column, starting at a share of the width (0 at the left, 0.6 further right).
struct FormField {
    Caption label;
    QString column;
    double at = 0;
    // Its text stands where the texts of the captioned fields of its share start, under them
    // (a customer's name in line with its address and contacts).
    bool underTexts = false;
};
using FormLine = QVector<FormField>;

// A heading field: a caption and its text ("Print Range:" and "03; 01/03/2026 - 31/03/2026").
// Dates in heading texts are in the short date format.
struct HeaderField {
    Caption label;
    QString text;
    // Words of the program's own that open the text where the criteria alone would print as
    // nothing ("All accounts" before "; 01 - 12"); ReportOutput::fieldText() joins them.
    Caption words = {};
};

// A row of the report as a file writes it: a line across the model's columns, or the column
// headings or a line of a list (one under a line, indented a step deeper; a group's page footer
// band, written once after the group's lines since a file has no pages).
struct OutputRow {
    const ReportList *list = nullptr; // none: the model's own columns
    const ReportLine *line = nullptr; // none: the list's column headings
    int depth = 0;
};

struct ReportModel {
    QString name;         // as the command line names it: "trial-balance"
    QString templateName; // layout template without the language letter: "TB" for "ETB.RTM"
    QString exportName;   // proposed file name when saved: "TB"
    Caption title;
    Caption documentName; // the printed document's name when not the title ("Transfer Voucher")
    QString company;      // EName of the company record
    QVector<HeaderField> fields;
    QVector<ReportColumn> columns;
    QVector<ColumnBand> bands;
    QVector<ReportGroup> groups;
    std::optional<ReportLine> summary;
    // When set, every detail row prints as this block, line by line, instead of across the
    // columns; a line whose fields are all empty still takes its place.
    QVector<FormLine> form;

    // Column position by name; -1 when the model has none.
    [[nodiscard]] int column(QStringView name) const;
    // A line of the given kind with one empty cell per column.
    [[nodiscard]] ReportLine newLine(LineKind kind = LineKind::Detail) const;
    // Sets a cell by column name; throws std::out_of_range for a name the model does not have.
    void set(ReportLine &line, QStringView column, ReportValue value) const;
    // Every line in print order, group by group, then the summary.
    [[nodiscard]] QVector<const ReportLine *> lines() const;
    // Every line in print order with the lists it carries, for files.
    [[nodiscard]] QVector<OutputRow> outputRows() const;
    // Detail rows over all groups.
    [[nodiscard]] QVector<const ReportLine *> details() const;
    // How many printed lines a row spreads over, and the columns on one of them, left to right.
    [[nodiscard]] int printedLines() const;
    [[nodiscard]] QVector<int> columnsOn(int printedLine) const;
};

// The money format of every amount column of the ledger reports: parentheses for negatives.
inline const QString ReportMoneyFormat = QStringLiteral("#,0.00;(#,0.00)");

// Columns as the ledger reports use them; a heading is a caption key, marked with uiKey where written.
[[nodiscard]] ReportColumn textColumn(const QString &name, const QString &captionKey, int line = 0);
[[nodiscard]] ReportColumn dateColumn(const QString &name, const QString &captionKey, int line = 0);
[[nodiscard]] ReportColumn moneyColumn(const QString &name, QVector<ReportValue> heading, bool blankWhenZero,
                                       int line = 0);
