// Built-in layouts of the ledger reports and the layout file format.
#include "reports/render/reportlayout.h"

#include "base/languagefile.h"
#include "reports/reportmodel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

struct BuiltIn {
    const char *report;
    QString footerKey;
    QHash<QString, double> columnsMm;
};

QHash<QString, double> widths(std::initializer_list<std::pair<const char *, double>> list)
{
    QHash<QString, double> out;
    for (const auto &[name, mm] : list)
        out.insert(QString::fromLatin1(name), mm);
    return out;
}

QPageSize::PageSizeId paperNamed(const QString &name)
{
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto size = QPageSize::PageSizeId(id);
        if (QPageSize::key(size).compare(name, Qt::CaseInsensitive) == 0)
            return size;
    }
    throw LayoutError(QStringLiteral("Unknown paper \"%1\"").arg(name));
}

double positive(const QJsonValue &v, const QString &what)
{
    if (!v.isDouble() || v.toDouble() <= 0)
        throw LayoutError(QStringLiteral("%1 must be a positive number").arg(what));
    return v.toDouble();
}

} // namespace

QString cjkFamily(Language language)
{
    return language == Language::GB ? QStringLiteral("Noto Sans CJK SC") : QStringLiteral("Noto Sans CJK TC");
}

ReportLayout builtInLayout(const ReportModel &model, Language language)
{
    static const std::vector<BuiltIn> builtIn = {
        {"chart-list", uiKey(u"Report.PrintedAt"), widths({{"AccountCode", 30}, {"AccountName", 65}, {"TypeName", 40}})},
        {"trial-balance", uiKey(u"Report.PrintAt"),
         widths({{"AccountCode", 28}, {"AccountName", 59}, {"TempCurDr", 28}, {"TempCurCr", 28}, {"TempDr", 28}, {"TempCr", 28}})},
        {"profit-and-loss", uiKey(u"Report.PrintAt"), widths({{"Name", 95}, {"CurrentPeriod", 50}, {"YearToDate", 50}})},
        {"balance-sheet", uiKey(u"Report.PrintedAt"), widths({{"Name", 95}, {"CurrentPeriod", 50}, {"YearToDate", 50}})},
        {"daily-transactions", uiKey(u"Report.PrintAt"),
         widths({{"JnlDate", 24}, {"AccountCode", 30}, {"AccountName", 80}, {"Dr", 30}, {"Cr", 30}, {"Period", 24},
                 {"JnlNo", 30}})},
        {"account-detail", uiKey(u"Report.PrintAt"),
         widths({{"AccountCode", 30}, {"JnlDate", 24}, {"JnlNo", 30}, {"InvoiceNo", 34}, {"Dr", 30}, {"Cr", 30},
                 {"Balance", 32}})},
    };
    ReportLayout layout;
    layout.fonts = {QStringLiteral("DejaVu Sans"), cjkFamily(language)};
    layout.footerKey = uiKey(u"Report.PrintAt");
    for (const BuiltIn &b : builtIn) {
        if (model.name == QLatin1String(b.report)) {
            layout.footerKey = b.footerKey;
            layout.columnsMm = b.columnsMm;
        }
    }
    // Vouchers print on a half sheet of A4 width, signed in the page footer.
    if (model.name.endsWith(u"-voucher")) {
        layout.paperMm = QSizeF(210, 139.7);
        layout.columnsMm = widths({{"AccountCode", 30}, {"AccountName", 60}, {"Dr", 30}, {"Cr", 30}});
        layout.signatures = {uiKey(u"VoucherPrint.Account"), uiKey(u"VoucherPrint.Audit"),
                             uiKey(u"VoucherPrint.PreparedBy"), uiKey(u"VoucherPrint.ApprovedBy")};
        layout.pageCount = true;
    }
    return layout;
}

QString layoutFileName(const QString &templateName, Language language)
{
    const QChar letter = language == Language::Big5 ? u'C' : language == Language::GB ? u'S' : u'E';
    return letter + templateName + QStringLiteral(".RTM");
}

ReportLayout layoutFor(const ReportModel &model, const QString &programFolder, Language language)
{
    const ReportLayout builtIn = builtInLayout(model, language);
    QFile file(QDir(programFolder).filePath(layoutFileName(model.templateName, language)));
    if (!file.exists())
        return builtIn;
    if (!file.open(QIODevice::ReadOnly))
        throw LayoutError(QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString()));
    try {
        return builtIn.withFile(file.readAll());
    } catch (const LayoutError &e) {
        throw LayoutError(file.fileName() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

ReportLayout ReportLayout::withFile(const QByteArray &json) const
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (!doc.isObject())
        throw LayoutError(QStringLiteral("not a layout: %1").arg(error.errorString()));
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("format")).toString() != QLatin1String("tamrik-layout"))
        throw LayoutError(QStringLiteral("not a layout: \"format\" is not \"tamrik-layout\""));

    ReportLayout l = *this;
    if (o.contains(QStringLiteral("paper")))
        l.paper = paperNamed(o.value(QStringLiteral("paper")).toString());
    if (o.contains(QStringLiteral("orientation"))) {
        const QString orientation = o.value(QStringLiteral("orientation")).toString();
        if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
            throw LayoutError(QStringLiteral("orientation is portrait or landscape"));
        l.orientation = orientation == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait;
    }
    if (o.contains(QStringLiteral("margins_mm"))) {
        const QJsonArray m = o.value(QStringLiteral("margins_mm")).toArray();
        if (m.size() != 4)
            throw LayoutError(QStringLiteral("margins_mm lists left, top, right and bottom"));
        l.marginsMm = {m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble()};
    }
    if (o.contains(QStringLiteral("fonts"))) {
        l.fonts.clear();
        for (const QJsonValue &f : o.value(QStringLiteral("fonts")).toArray())
            l.fonts << f.toString();
    }
    if (o.contains(QStringLiteral("font_size")))
        l.fontSize = positive(o.value(QStringLiteral("font_size")), QStringLiteral("font_size"));
    if (o.contains(QStringLiteral("title_size")))
        l.titleSize = positive(o.value(QStringLiteral("title_size")), QStringLiteral("title_size"));
    if (o.contains(QStringLiteral("footer")))
        l.footerKey = o.value(QStringLiteral("footer")).toString();
    if (o.contains(QStringLiteral("signatures"))) {
        l.signatures.clear();
        for (const QJsonValue &key : o.value(QStringLiteral("signatures")).toArray())
            l.signatures << key.toString();
    }
    if (o.contains(QStringLiteral("page_count")))
        l.pageCount = o.value(QStringLiteral("page_count")).toBool();
    const QJsonObject columns = o.value(QStringLiteral("columns_mm")).toObject();
    for (auto it = columns.begin(); it != columns.end(); ++it)
        l.columnsMm.insert(it.key(), positive(it.value(), it.key()));
    const QJsonObject captions = o.value(QStringLiteral("captions")).toObject();
    for (auto it = captions.begin(); it != captions.end(); ++it)
        l.captions.insert(it.key(), it.value().toString());
    return l;
}

QByteArray ReportLayout::toJson() const
{
    QJsonObject columns;
    for (auto it = columnsMm.begin(); it != columnsMm.end(); ++it)
        columns.insert(it.key(), it.value());
    QJsonObject texts;
    for (auto it = captions.begin(); it != captions.end(); ++it)
        texts.insert(it.key(), it.value());
    const QJsonObject o{
        {QStringLiteral("format"), QStringLiteral("tamrik-layout")},
        {QStringLiteral("version"), 1},
        {QStringLiteral("paper"), QPageSize::key(paper)},
        {QStringLiteral("orientation"),
         orientation == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")},
        {QStringLiteral("margins_mm"),
         QJsonArray{marginsMm.left(), marginsMm.top(), marginsMm.right(), marginsMm.bottom()}},
        {QStringLiteral("fonts"), QJsonArray::fromStringList(fonts)},
        {QStringLiteral("font_size"), fontSize},
        {QStringLiteral("title_size"), titleSize},
        {QStringLiteral("footer"), footerKey},
        {QStringLiteral("signatures"), QJsonArray::fromStringList(signatures)},
        {QStringLiteral("page_count"), pageCount},
        {QStringLiteral("columns_mm"), columns},
        {QStringLiteral("captions"), texts},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

void saveLayout(const ReportLayout &layout, const QString &path)
{
    QSaveFile file(path);
    const QByteArray bytes = layout.toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw LayoutError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}
