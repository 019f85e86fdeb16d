// The report renderer: one routine that lays a report model out on pages with a layout, for any
// paged device (a PDF file, the preview window, the printer).
// Every page carries the heading (company, title, heading fields, column headings, a rule) and
// the footer (the layout's signature captions on lines to sign, a rule, the footer caption with
// the printing time, "Page:" with the number or "Page n of m"). A line that does not fit goes to
// the next page whole; a heading line goes with the line after it and a group's last row with
// the group's totals. A group continued on a new page repeats its heading there, marked as
// continued, with a running balance brought forward, or opens with its brought-forward line.
// A group's lines above the column headings (a statement's "To:" block) head each of its pages,
// and a group may number its pages from 1. Figures are never cut: a money column grows to its
// widest figure in the font it is printed in, and a figure that still does not fit is printed
// smaller. A text wider than its column wraps in it, running on only over the cells its line
// leaves out.
// A line's nested lists print under it, indented, going on on the next page under their headings
// where a page ends, and a group's page footer band stands above the page footer of every page
// the group starts or goes on on, clear of the lines above it (groups with one start on a page
// of their own). A model with a form prints each detail row as that block, a rule under each.
// A layout with labels or placed items prints no heading or footer: only the rows, as labels
// across a sheet or one a page with each text in its box.
#pragma once

class QPagedPaintDevice;
class QString;
struct ReportLayout;
struct ReportModel;
struct ReportOutput;

// Paints the report and answers the number of pages. Throws ExportError when the device cannot
// be painted on.
int renderReport(const ReportModel &model, const ReportLayout &layout, const ReportOutput &output,
                 QPagedPaintDevice &device);

// Draws the report into a PDF file titled with the report's title and answers the number of
// pages; throws ExportError.
int writeReportPdf(const ReportModel &model, const ReportLayout &layout, const ReportOutput &output,
                    const QString &path);
