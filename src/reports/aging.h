// Aging of open items by due date: five buckets by the days between the due date and the day
// aged at ("Current Amount" up to due, then 1-30, 31-60, 61-90 and over 91 days overdue).
#pragma once

#include "base/money.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

inline constexpr int AgingBucketCount = 5;

// The bucket of an item due on the day, aged at asAt: 0 not yet due or due that day, 1 for 1-30
// days overdue, 2 for 31-60, 3 for 61-90, 4 for 91 and more.
[[nodiscard]] int agingBucket(QDate asAt, QDate due);

// The caption key and column name of each bucket.
[[nodiscard]] QString agingCaptionKey(int bucket);
[[nodiscard]] QString agingColumn(int bucket);

// The outstanding amounts (ItemTotal - Paid) summed per bucket; a bucket no item fell in is empty.
struct Aging {
    std::array<std::optional<Money>, AgingBucketCount> buckets;
    void add(QDate asAt, QDate due, Money outstanding);
};
