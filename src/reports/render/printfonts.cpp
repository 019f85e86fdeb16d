// Copies of CJK fonts without their radicals' character map entries (see printfonts.h). A copy
// is the font's own tables put together again as one font file in memory, with two tables made
// afresh: a character map (one format 12 table, all of Unicode) and a name table with the copy's
// family name.
#include "reports/render/printfonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QtEndian>
#include <map>

namespace {

// The Kangxi radicals and the CJK radicals supplement.
constexpr char32_t RadicalsFrom = 0x2E80;
constexpr char32_t RadicalsTo = 0x2FDF;

// Tables a font may have besides its character map and names, copied as they are.
constexpr const char *CopiedTables[] = {"BASE", "CFF ", "CFF2", "GDEF", "GPOS", "GSUB", "OS/2", "VORG",
                                        "head", "hhea", "hmtx", "maxp", "post", "vhea", "vmtx", "glyf",
                                        "loca", "cvt ", "fpgm", "prep", "gasp", "kern"};

quint32 be32(const QByteArray &b, qsizetype at)
{
    return at + 4 <= b.size() ? qFromBigEndian<quint32>(b.constData() + at) : 0;
}

quint16 be16(const QByteArray &b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromBigEndian<quint16>(b.constData() + at) : 0;
}

void put32(QByteArray &b, quint32 v)
{
    char d[4];
    qToBigEndian(v, d);
    b.append(d, 4);
}

void put16(QByteArray &b, quint16 v)
{
    char d[2];
    qToBigEndian(v, d);
    b.append(d, 2);
}

// Character -> glyph from the font's Unicode format 12 table; empty when it has none.
std::map<char32_t, quint32> characterMap(const QByteArray &cmap)
{
    std::map<char32_t, quint32> out;
    const quint16 count = be16(cmap, 2);
    for (quint16 i = 0; i < count; ++i) {
        const quint16 platform = be16(cmap, 4 + 8 * i);
        const quint16 encoding = be16(cmap, 6 + 8 * i);
        const quint32 at = be32(cmap, 8 + 8 * i);
        const bool unicode = platform == 0 || (platform == 3 && encoding == 10);
        if (!unicode || be16(cmap, at) != 12)
            continue;
        const quint32 groups = be32(cmap, at + 12);
        for (quint32 g = 0; g < groups; ++g) {
            const qsizetype group = at + 16 + 12 * qsizetype(g);
            const char32_t first = be32(cmap, group), last = be32(cmap, group + 4);
            const quint32 glyph = be32(cmap, group + 8);
            for (char32_t c = first; c <= last && c <= 0x10FFFF; ++c)
                out[c] = glyph + (c - first);
        }
        return out;
    }
    return out;
}

// The map without a radical whose glyph another character also has.
std::map<char32_t, quint32> withoutAliasedRadicals(std::map<char32_t, quint32> map)
{
    QHash<quint32, int> users;
    for (const auto &[c, glyph] : map)
        ++users[glyph];
    for (auto it = map.lower_bound(RadicalsFrom); it != map.end() && it->first <= RadicalsTo;) {
        if (users.value(it->second) > 1) {
            --users[it->second];
            it = map.erase(it);
        } else {
            ++it;
        }
    }
    return map;
}

QByteArray format12(const std::map<char32_t, quint32> &map)
{
    QByteArray groups;
    quint32 count = 0;
    char32_t first = 0, last = 0;
    quint32 firstGlyph = 0;
    const auto flush = [&] {
        put32(groups, first);
        put32(groups, last);
        put32(groups, firstGlyph);
        ++count;
    };
    bool open = false;
    for (const auto &[c, glyph] : map) {
        if (open && c == last + 1 && glyph == firstGlyph + (c - first)) {
            last = c;
            continue;
        }
        if (open)
            flush();
        first = last = c;
        firstGlyph = glyph;
        open = true;
    }
    if (open)
        flush();
    // One subtable named as Unicode twice, as the font had it: without the Unicode platform's
    // entry FreeType would make up a Latin-only map of its own from the glyph names.
    QByteArray t;
    put16(t, 0); // version
    put16(t, 2);
    for (const auto &[platform, encoding] : {std::pair<quint16, quint16>{0, 4}, {3, 10}}) {
        put16(t, platform);
        put16(t, encoding);
        put32(t, 20);
    }
    put16(t, 12);
    put16(t, 0);
    put32(t, 16 + groups.size());
    put32(t, 0); // language
    put32(t, count);
    return t + groups;
}

QByteArray nameTable(const QString &family, const QString &style)
{
    QString postscript = family + u'-' + style;
    postscript.remove(u' ');
    const QStringList names{family, style, family + u' ' + style, postscript};
    const quint16 ids[] = {1, 2, 4, 6};
    QByteArray strings;
    QByteArray t;
    put16(t, 0);
    put16(t, quint16(names.size()));
    put16(t, quint16(6 + 12 * names.size()));
    for (int i = 0; i < names.size(); ++i) {
        QByteArray utf16;
        for (QChar ch : names[i])
            put16(utf16, ch.unicode());
        put16(t, 3);
        put16(t, 1);
        put16(t, 0x409);
        put16(t, ids[i]);
        put16(t, quint16(utf16.size()));
        put16(t, quint16(strings.size()));
        strings += utf16;
    }
    return t + strings;
}

// The sum of the table's big-endian words, its last word filled out with zeros.
quint32 checksum(const QByteArray &table)
{
    const qsizetype whole = table.size() / 4 * 4;
    quint32 sum = 0;
    for (qsizetype i = 0; i < whole; i += 4)
        sum += be32(table, i);
    for (qsizetype i = whole; i < table.size(); ++i)
        sum += quint32(quint8(table[i])) << (24 - 8 * (i - whole));
    return sum;
}

qsizetype padded(qsizetype size)
{
    return (size + 3) / 4 * 4;
}

// One font file of the tables, in tag order as the format asks. Written into one buffer of the
// file's size: a CJK font's outlines are many megabytes.
QByteArray fontFile(const std::map<QByteArray, QByteArray> &tables)
{
    const quint16 count = quint16(tables.size());
    quint16 power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    qsizetype at = 12 + 16 * qsizetype(count);
    qsizetype size = at;
    for (const auto &[tag, data] : tables)
        size += padded(data.size());
    QByteArray file;
    file.reserve(size);
    put32(file, tables.count("CFF ") ? 0x4F54544F /* OTTO */ : 0x00010000);
    put16(file, count);
    put16(file, quint16(power * 16));
    put16(file, log);
    put16(file, quint16(count * 16 - power * 16));
    for (const auto &[tag, data] : tables) {
        file += tag;
        put32(file, checksum(data));
        put32(file, quint32(at));
        put32(file, quint32(data.size()));
        at += padded(data.size());
    }
    for (const auto &[tag, data] : tables) {
        file += data;
        file.append(padded(data.size()) - data.size(), '\0');
    }
    return file;
}

// The copy's file, or nothing when the font has no full character map or no radical to drop.
QByteArray copyWithoutRadicals(const QRawFont &raw, const QString &family, const QString &style)
{
    const std::map<char32_t, quint32> map = characterMap(raw.fontTable("cmap"));
    const std::map<char32_t, quint32> kept = withoutAliasedRadicals(map);
    if (kept.size() == map.size())
        return {};
    std::map<QByteArray, QByteArray> tables;
    for (const char *tag : CopiedTables)
        if (const QByteArray data = raw.fontTable(tag); !data.isEmpty())
            tables.emplace(QByteArray(tag), data);
    tables.emplace(QByteArrayLiteral("cmap"), format12(kept));
    tables.emplace(QByteArrayLiteral("name"), nameTable(family, style));
    return fontFile(tables);
}

// Registers the copies of the family's regular and bold faces; answers the copy's family name,
// or the family itself when there is nothing to copy.
QString registerCopy(const QString &family)
{
    const QString copyName = family + QStringLiteral(" Print");
    bool registered = false;
    for (const bool bold : {false, true}) {
        QFont font(family);
        font.setBold(bold);
        const QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid() || raw.familyName() != family || (bold && raw.weight() < QFont::DemiBold))
            continue;
        const QByteArray file = copyWithoutRadicals(raw, copyName, bold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
        if (!file.isEmpty() && QFontDatabase::addApplicationFontFromData(file) >= 0)
            registered = true;
    }
    return registered ? copyName : family;
}

} // namespace

QStringList printableFamilies(const QStringList &families)
{
    // Copies are registered once for the whole run: the font database is the application's.
    static QHash<QString, QString> copies;
    QStringList out;
    for (const QString &family : families) {
        auto it = copies.find(family);
        if (it == copies.end())
            it = copies.insert(family, registerCopy(family));
        out << *it;
    }
    return out;
}
