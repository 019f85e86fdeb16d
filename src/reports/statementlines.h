// Lines of the two financial statements: both have a name column and two amount columns,
// "Current Period" and "Year-To-Date", and build their sections of the same pieces.
#pragma once

#include "reports/reportmodel.h"
#include "reports/statementfigures.h"

// The heading, company and the three columns of a statement; zero amounts of account lines
// print blank when blankZeroAccounts is set.
[[nodiscard]] ReportModel statementModel(Database &db, const StatementPeriod &period, bool blankZeroAccounts);

// A caption alone on its line ("INCOME").
[[nodiscard]] ReportLine headingLine(const ReportModel &m, const QString &captionKey);
// A figure line: an optional caption and the two amounts.
[[nodiscard]] ReportLine figureLine(const ReportModel &m, const QString &captionKey, const Amounts &amounts,
                                    Rule above = Rule::None, Rule below = Rule::None);
// One line per listed account: its name and the two amounts.
[[nodiscard]] QVector<ReportLine> accountLines(const ReportModel &m, const Section &section);
