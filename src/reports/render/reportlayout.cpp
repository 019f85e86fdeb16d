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

double notNegative(const QJsonValue &v, const QString &what)
{
    if (!v.isDouble() || v.toDouble() < 0)
        throw LayoutError(QStringLiteral("%1 must be a number not below zero").arg(what));
    return v.toDouble();
}

QSizeF sizeOf(const QJsonValue &v, const QString &what, bool mayBeZero = false)
{
    const QJsonArray a = v.toArray();
    if (a.size() != 2)
        throw LayoutError(QStringLiteral("%1 lists a width and a height").arg(what));
    return mayBeZero ? QSizeF(notNegative(a[0], what), notNegative(a[1], what))
                     : QSizeF(positive(a[0], what), positive(a[1], what));
}

QMarginsF marginsOf(const QJsonValue &v, const QString &what)
{
    const QJsonArray m = v.toArray();
    if (m.size() != 4)
        throw LayoutError(QStringLiteral("%1 lists left, top, right and bottom").arg(what));
    return {notNegative(m[0], what), notNegative(m[1], what), notNegative(m[2], what), notNegative(m[3], what)};
}

QJsonArray jsonSize(QSizeF s)
{
    return {s.width(), s.height()};
}

QJsonArray jsonMargins(const QMarginsF &m)
{
    return {m.left(), m.top(), m.right(), m.bottom()};
}

LabelSheet labelsOf(const QJsonObject &o, LabelSheet sheet)
{
    if (o.contains(QStringLiteral("size_mm")))
        sheet.sizeMm = sizeOf(o.value(QStringLiteral("size_mm")), QStringLiteral("labels size_mm"));
    if (o.contains(QStringLiteral("across"))) {
        sheet.across = o.value(QStringLiteral("across")).toInt();
        if (sheet.across < 1)
            throw LayoutError(QStringLiteral("labels across must be 1 or more"));
    }
    if (o.contains(QStringLiteral("gap_mm")))
        sheet.gapMm = sizeOf(o.value(QStringLiteral("gap_mm")), QStringLiteral("labels gap_mm"), true);
    if (o.contains(QStringLiteral("margins_mm")))
        sheet.marginsMm = marginsOf(o.value(QStringLiteral("margins_mm")), QStringLiteral("labels margins_mm"));
    return sheet;
}

PlacedItem itemOf(const QString &name, const QJsonObject &o, PlacedItem item)
{
    auto place = [&](const char *key, auto set) {
        const QString k = QString::fromLatin1(key);
        if (o.contains(k))
            set(notNegative(o.value(k), name + u' ' + k));
    };
    place("top", [&](double v) { item.mm.moveTop(v); });
    place("left", [&](double v) { item.mm.moveLeft(v); });
    place("width", [&](double v) { item.mm.setWidth(v); });
    place("height", [&](double v) { item.mm.setHeight(v); });
    if (o.contains(QStringLiteral("size")))
        item.size = positive(o.value(QStringLiteral("size")), name + QStringLiteral(" size"));
    if (o.contains(QStringLiteral("wrap")))
        item.wrap = o.value(QStringLiteral("wrap")).toBool();
    return item;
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
        // The customer's name wide enough for most names on one line; the memo takes the rest.
        {"customer-payments", uiKey(u"Report.PrintAt"),
         widths({{"ClientCode", 28}, {"EName", 80}, {"Contact1", 50}, {"JnlNo", 28}, {"JnlDate", 26}, {"ChequeNo", 30},
                 {"Pay", 30}})},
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
    // Vouchers print on a half sheet of A4 width, signed in the page footer. The remark takes
    // the rest of the line: a sentence of Chinese stays on one line of it.
    if (model.name.endsWith(u"-voucher")) {
        layout.paperMm = QSizeF(210, 139.7);
        layout.columnsMm = widths({{"AccountCode", 26}, {"AccountName", 55}, {"Dr", 25}, {"Cr", 25}});
        layout.signatures = {uiKey(u"VoucherPrint.Account"), uiKey(u"VoucherPrint.Audit"),
                             uiKey(u"VoucherPrint.PreparedBy"), uiKey(u"VoucherPrint.ApprovedBy")};
        layout.pageCount = true;
        // Their first column also holds "Customer Name:" in bold, on one line.
        if (model.name == u"ar-voucher" || model.name == u"ap-voucher") {
            layout.columnsMm = widths({{"AccountCode", 36}, {"AccountName", 54}, {"Dr", 30}, {"Cr", 30}});
            layout.signatures = {uiKey(u"Report.Prepared"), uiKey(u"Report.Approved"), uiKey(u"Report.Checked"),
                                 uiKey(u"Report.Accountant")};
        }
    }
    if (model.name == u"customer-list" || model.name == u"vendor-list" || model.name == u"vendor-balance"
        || model.name == u"ar-journal")
        layout.footerKey = uiKey(u"Report.PrintedAt");
    // Five aging columns beside the customer need the width of a landscape page.
    if (model.name == u"customer-aging")
        layout.orientation = QPageLayout::Landscape;
    // Mailing labels of 88.9 by 38 mm, two across and seven down a Letter sheet.
    if (model.name == u"customer-labels") {
        layout.marginsMm = {19.05, 6.7, 19.05, 6.7};
        layout.fontSize = 10;
        layout.labels = LabelSheet{{88.9, 38}, 2, {0, 0}, {5, 1.2, 1, 1.2}};
    }
    // The cheque: a page of 172 by 89 mm with its five items where the cheque stock has room.
    if (model.name == u"cheque") {
        layout.paperMm = QSizeF(172, 89);
        layout.items = {{QStringLiteral("Payee"), {QRectF(8.996, 20.108, 103.717, 4.233), 12, false}},
                        {QStringLiteral("Bearer"), {QRectF(123.031, 22.490, 17.727, 4.233), 14, false}},
                        {QStringLiteral("Date"), {QRectF(128.059, 5.027, 27.517, 4.233), 12, false}},
                        {QStringLiteral("Amount"), {QRectF(129.646, 28.046, 24.342, 4.233), 12, false}},
                        {QStringLiteral("Words"), {QRectF(21.696, 29.104, 101.071, 11.377), 12, true}}};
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
    if (o.contains(QStringLiteral("paper_mm")))
        l.paperMm = sizeOf(o.value(QStringLiteral("paper_mm")), QStringLiteral("paper_mm"));
    if (o.contains(QStringLiteral("margins_mm")))
        l.marginsMm = marginsOf(o.value(QStringLiteral("margins_mm")), QStringLiteral("margins_mm"));
    if (o.contains(QStringLiteral("labels")))
        l.labels = labelsOf(o.value(QStringLiteral("labels")).toObject(), l.labels.value_or(LabelSheet{}));
    const QJsonObject items = o.value(QStringLiteral("items_mm")).toObject();
    for (auto it = items.begin(); it != items.end(); ++it)
        l.items.insert(it.key(), itemOf(it.key(), it.value().toObject(), l.items.value(it.key())));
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
    QJsonObject placed;
    for (auto it = items.begin(); it != items.end(); ++it)
        placed.insert(it.key(), QJsonObject{{QStringLiteral("top"), it->mm.top()},
                                            {QStringLiteral("left"), it->mm.left()},
                                            {QStringLiteral("width"), it->mm.width()},
                                            {QStringLiteral("height"), it->mm.height()},
                                            {QStringLiteral("size"), it->size},
                                            {QStringLiteral("wrap"), it->wrap}});
    QJsonObject o{
        {QStringLiteral("format"), QStringLiteral("tamrik-layout")},
        {QStringLiteral("version"), 1},
        {QStringLiteral("paper"), QPageSize::key(paper)},
        {QStringLiteral("orientation"),
         orientation == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")},
        {QStringLiteral("margins_mm"), jsonMargins(marginsMm)},
        {QStringLiteral("fonts"), QJsonArray::fromStringList(fonts)},
        {QStringLiteral("font_size"), fontSize},
        {QStringLiteral("title_size"), titleSize},
        {QStringLiteral("footer"), footerKey},
        {QStringLiteral("signatures"), QJsonArray::fromStringList(signatures)},
        {QStringLiteral("page_count"), pageCount},
        {QStringLiteral("columns_mm"), columns},
        {QStringLiteral("captions"), texts},
    };
    if (paperMm.isValid() && !paperMm.isEmpty())
        o.insert(QStringLiteral("paper_mm"), jsonSize(paperMm));
    if (labels)
        o.insert(QStringLiteral("labels"), QJsonObject{{QStringLiteral("size_mm"), jsonSize(labels->sizeMm)},
                                                       {QStringLiteral("across"), labels->across},
                                                       {QStringLiteral("gap_mm"), jsonSize(labels->gapMm)},
                                                       {QStringLiteral("margins_mm"), jsonMargins(labels->marginsMm)}});
    if (!placed.isEmpty())
        o.insert(QStringLiteral("items_mm"), placed);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

void saveLayout(const ReportLayout &layout, const QString &path)
{
    QSaveFile file(path);
    const QByteArray bytes = layout.toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw LayoutError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}
