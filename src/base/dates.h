// Calendar helpers of the books: the month advance that lays out accounting periods, dates as the
// ISO text the database stores, and the open ends of a report's date range.
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// The same day of the month, months later (earlier when negative), clamped to the length of the
// target month: 31 January + 1 month is 28 or 29 February. A null date stays null.
[[nodiscard]] QDate addMonthsClamped(QDate date, int months);

// "yyyy-MM-dd"; empty text for a null date.
[[nodiscard]] QString dateToIso(QDate date);
// Exactly "yyyy-MM-dd" naming a real day; anything else (empty text included) gives a null date.
[[nodiscard]] QDate dateFromIso(QStringView text);

// What a report takes for a From or To date the user left empty: 1 January 1900 and
// 1 January 2999, far enough out to hold every voucher.
// The short date shown in windows and report headings: day/month/year, as in Hong Kong.
[[nodiscard]] QString shortDate(QDate date);
// A typed short date: "31/12/2026", "31/12/26", "31122026", "311226" or "2026-12-31"; null when it
// is no date.
[[nodiscard]] QDate dateFromShort(QStringView text);

[[nodiscard]] QDate reportRangeStart();
[[nodiscard]] QDate reportRangeEnd();
