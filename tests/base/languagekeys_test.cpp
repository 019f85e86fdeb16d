// The shipped language files against the program: every key the source names (as
// Message::byKey(u"...") or .text(u"...")) is in a language file with all three texts; every
// entry is complete, no key is in both files, Traditional and Simplified Chinese are written in
// their own scripts, and the accelerators and placeholders of an entry agree across languages.
#include "base/languagefile.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString dataDir = QStringLiteral(TAMRIK_SOURCE_DATA_DIR);

LanguageFile shipped(const QString &name)
{
    const auto file = LanguageFile::load(QDir(dataDir).filePath(name));
    if (!file)
        throw LanguageFileError(name.toStdString() + " is missing");
    return *file;
}

struct ShippedFile {
    QString name;
    LanguageFile file;
};

std::vector<ShippedFile> shippedFiles()
{
    return {{LanguageFile::zorvoFileName, shipped(LanguageFile::zorvoFileName)},
            {LanguageFile::nuvarFileName, shipped(LanguageFile::nuvarFileName)}};
}

QString where(const ShippedFile &f, const LanguageEntry &e) { return f.name + u' ' + e.key; }

// Characters whose Traditional and Simplified forms differ, in pairs: a Traditional text holds
// none of the second row, a Simplified text none of the first.
const QString traditionalForms = QStringLiteral(
    "記錄會計請輸戶碼確認這個無權數據統開關單證額報結轉庫資檔錯誤號設選擇語體簡員為與時間貸務"
    "憑項頁錢銀發應歸檢匯幣價貨銷購廠稅說讀寫儲刪實際處損產負債總該將從當麼嗎繼續換經過鎖沒還"
    "賬類條編護備還調餘齡郵標籤細藍舊礎載電腦試場");
const QString simplifiedForms = QStringLiteral(
    "记录会计请输户码确认这个无权数据统开关单证额报结转库资档错误号设选择语体简员为与时间贷务"
    "凭项页钱银发应归检汇币价货销购厂税说读写储删实际处损产负债总该将从当么吗继续换经过锁没还"
    "账类条编护备还调余龄邮标签细蓝旧础载电脑试场");

bool hasHan(const QString &s)
{
    for (const QChar c : s)
        if (c.script() == QChar::Script_Han)
            return true;
    return false;
}

// The letter after the first single "&", upper-cased; empty when the text has none.
QString accelerator(const QString &s)
{
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != u'&')
            continue;
        if (s[i + 1] == u'&') {
            ++i;
            continue;
        }
        return QString(s[i + 1].toUpper());
    }
    return {};
}

QSet<QString> placeholders(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("%[1-9]"));
    QSet<QString> found;
    for (auto it = re.globalMatch(s); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

} // namespace

TEST(LanguageKeys, ShippedFilesAreCompleteAndEachKeyLivesInOneFile)
{
    QHash<QString, QString> fileOfKey;
    for (const ShippedFile &f : shippedFiles()) {
        EXPECT_GT(f.file.entries().size(), 0) << f.name.toStdString();
        for (const LanguageEntry &e : f.file.entries()) {
            for (Language l : allLanguages)
                EXPECT_FALSE(e.text(l).trimmed().isEmpty())
                    << where(f, e).toStdString() << " has no " << languageTag(l).toStdString() << " text";
            const QString other = fileOfKey.value(e.key);
            EXPECT_TRUE(other.isEmpty()) << e.key.toStdString() << " is in " << other.toStdString() << " and "
                                         << f.name.toStdString();
            fileOfKey.insert(e.key, f.name);
        }
    }
}

TEST(LanguageKeys, ShippedFilesAreWrittenAsTheEditorWritesThem)
{
    // Saving from the translation editor then changes only what was edited.
    for (const ShippedFile &f : shippedFiles()) {
        QFile raw(QDir(dataDir).filePath(f.name));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.file.toText(), QString::fromUtf8(raw.readAll())) << f.name.toStdString();
    }
}

TEST(LanguageKeys, TheLanguageEntryNamesEachLanguage)
{
    // The default chart's second-language name is chosen by this entry.
    const LanguageFiles files = LanguageFiles::loadFromFolder(dataDir);
    EXPECT_EQ(files.text(u"Language", Language::English), QStringLiteral("English"));
    EXPECT_EQ(files.text(u"Language", Language::Big5), QStringLiteral("BIG5"));
    EXPECT_EQ(files.text(u"Language", Language::GB), QStringLiteral("GB"));
}

TEST(LanguageKeys, TraditionalAndSimplifiedUseTheirOwnScripts)
{
    ASSERT_EQ(traditionalForms.size(), simplifiedForms.size());
    int chinese = 0;
    int differing = 0;
    for (const ShippedFile &f : shippedFiles()) {
        for (const LanguageEntry &e : f.file.entries()) {
            const QString &big5 = e.text(Language::Big5);
            const QString &gb = e.text(Language::GB);
            for (qsizetype i = 0; i < traditionalForms.size(); ++i) {
                EXPECT_FALSE(big5.contains(simplifiedForms[i]))
                    << where(f, e).toStdString() << ": simplified " << QString(simplifiedForms[i]).toStdString()
                    << " in the Traditional text";
                EXPECT_FALSE(gb.contains(traditionalForms[i]))
                    << where(f, e).toStdString() << ": traditional " << QString(traditionalForms[i]).toStdString()
                    << " in the Simplified text";
            }
            if (hasHan(big5)) {
                ++chinese;
                differing += big5 != gb;
            }
        }
    }
    ASSERT_GT(chinese, 0);
    // Short words such as 取消 or 警告 are written alike; most texts are not.
    EXPECT_GE(differing * 10, chinese * 8) << differing << " of " << chinese << " differ";
}

TEST(LanguageKeys, AcceleratorsAndPlaceholdersAgreeAcrossLanguages)
{
    for (const ShippedFile &f : shippedFiles()) {
        for (const LanguageEntry &e : f.file.entries()) {
            const QString &en = e.text(Language::English);
            for (Language l : {Language::Big5, Language::GB}) {
                EXPECT_EQ(accelerator(e.text(l)), accelerator(en))
                    << where(f, e).toStdString() << " " << languageTag(l).toStdString();
                EXPECT_EQ(placeholders(e.text(l)), placeholders(en))
                    << where(f, e).toStdString() << " " << languageTag(l).toStdString();
            }
        }
    }
}

TEST(LanguageKeys, EveryKeyTheSourceNamesIsShipped)
{
    const LanguageFiles files = LanguageFiles::loadFromFolder(dataDir);
    static const QRegularExpression call(
        QStringLiteral(R"re(\b(?:byKey|text|uiKey|caption|hint)\(\s*(?:QStringLiteral\(\s*)?u?"((?:[^"\\]|\\.)*)")re"));

    const QString sourceDir = QDir(dataDir).filePath(QStringLiteral("../src"));
    int sources = 0;
    int uses = 0;
    QDirIterator it(sourceDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile source(path);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << path.toStdString();
        ++sources;
        const QString text = QString::fromUtf8(source.readAll());
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            const QString key = match.captured(1);
            const int line = int(text.left(match.capturedStart()).count(u'\n')) + 1;
            const QString place = QDir(sourceDir).relativeFilePath(path) + u':' + QString::number(line);
            ++uses;
            const LanguageEntry *e = files.find(key);
            if (!e) {
                ADD_FAILURE() << place.toStdString() << ": key \"" << key.toStdString() << "\" is in no language file";
                continue;
            }
            for (Language l : allLanguages)
                EXPECT_FALSE(e->text(l).isEmpty())
                    << place.toStdString() << ": key \"" << key.toStdString() << "\" has no "
                    << languageTag(l).toStdString() << " text";
        }
    }
    EXPECT_GT(sources, 0) << "no sources under " << sourceDir.toStdString();
    EXPECT_GT(uses, 0) << "no key found: the scan no longer matches how code names keys";
}
