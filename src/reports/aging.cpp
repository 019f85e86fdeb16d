// Aging buckets by due date.
#include "reports/aging.h"

#include "base/languagefile.h"

int agingBucket(QDate asAt, QDate due)
{
    // daysTo counts from due forward to asAt, so an item aged 30 days past due falls in bucket 1
    // and one aged 31 days in bucket 2; a later due date gives a negative age and bucket 0.
    const qint64 age = due.daysTo(asAt);
    if (age <= 0)
        return 0;
    if (age <= 30)
        return 1;
    if (age <= 60)
        return 2;
    return age <= 90 ? 3 : 4;
}

QString agingCaptionKey(int bucket)
{
    static const QString keys[AgingBucketCount] = {uiKey(u"Report.CurrentAmount"), uiKey(u"Report.Over1To30"),
                                                   uiKey(u"Report.Over31To60"), uiKey(u"Report.Over61To90"),
                                                   uiKey(u"Report.Over91")};
    return keys[bucket];
}

QString agingColumn(int bucket)
{
    static const QString names[AgingBucketCount] = {QStringLiteral("Current"), QStringLiteral("Over1To30"),
                                                    QStringLiteral("Over31To60"), QStringLiteral("Over61To90"),
                                                    QStringLiteral("Over91")};
    return names[bucket];
}

void Aging::add(QDate asAt, QDate due, Money outstanding)
{
    // The bucket stays empty until its first item, and value_or starts that item from zero, so an
    // empty bucket differs from one whose items sum to zero.
    std::optional<Money> &bucket = buckets[agingBucket(asAt, due)];
    bucket = bucket.value_or(Money()) + outstanding;
}
