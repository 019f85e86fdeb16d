// Language files: lookup with fallback to English, unknown keys, the text format (quotes,
// escapes, comments), malformed files, saving back in order, and placeholder filling.
#include "base/languagefile.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString sample = QStringLiteral(
    "# header\n"
    "\n"
    "# messages\n"
    "[NoRight]\n"
    "en = You have no right.\n"
    "big5 = 你沒有權限。\n"
    "gb = 你没有权限。\n"
    "\n"
    "[OnlyEnglish]\n"
    "en = Only English\n"
    "\n"
    "[EmptyBig5]\n"
    "en = English text\n"
    "big5 =\n"
    "gb = 简体\n"
    "\n"
    "[NoText]\n");

QString writeFile(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    return path;
}

} // namespace

TEST(LanguageFile, LooksUpTheLanguageThenEnglishThenTheKey)
{
    const LanguageFile file = LanguageFile::parse(sample);
    struct Row {
        const char16_t *key;
        Language language;
        const char16_t *expected;
    };
    const Row rows[] = {
        {u"NoRight", Language::English, u"You have no right."},
        {u"NoRight", Language::Big5, u"你沒有權限。"},
        {u"NoRight", Language::GB, u"你没有权限。"},
        {u"OnlyEnglish", Language::Big5, u"Only English"},
        {u"OnlyEnglish", Language::GB, u"Only English"},
        {u"EmptyBig5", Language::Big5, u"English text"},
        {u"EmptyBig5", Language::GB, u"简体"},
        // a key without any text, an unknown key, a key differing only in case: the key shows
        {u"NoText", Language::GB, u"NoText"},
        {u"Missing", Language::English, u"Missing"},
        {u"noright", Language::English, u"noright"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(file.text(r.key, r.language), QString::fromUtf16(r.expected))
            << QString::fromUtf16(r.key).toStdString() << " " << languageTag(r.language).toStdString();
    EXPECT_EQ(file.find(u"Missing"), nullptr);
}

TEST(LanguageFile, ReadsQuotesEscapesCommentsAndWindowsLineEnds)
{
    const LanguageFile file = LanguageFile::parse(QString::fromUtf8(
        "\xEF\xBB\xBF# saved by an editor with a byte order mark\r\n"
        "[User]\r\n"
        "en = \"User: \"\r\n"
        "big5 =   用戶：   \r\n"
        "[Multi]\n"
        "en = first\\nsecond\\tthird \\\\n C:\\Data\n"
        "gb = \"\"quoted\"\"\n"
        "[Equals]\n"
        "en = a = b\n"
        "big5 = \"\n"));
    EXPECT_EQ(file.text(u"User", Language::English), QStringLiteral("User: "));
    EXPECT_EQ(file.text(u"User", Language::Big5), QStringLiteral("用戶："));
    EXPECT_EQ(file.text(u"Multi", Language::English), QStringLiteral("first\nsecond\tthird \\n C:\\Data"));
    EXPECT_EQ(file.text(u"Multi", Language::GB), QStringLiteral("\"quoted\""));
    EXPECT_EQ(file.text(u"Equals", Language::English), QStringLiteral("a = b"));
    EXPECT_EQ(file.text(u"Equals", Language::Big5), QStringLiteral("\""));
    ASSERT_EQ(file.entries().size(), 3);
    EXPECT_EQ(file.entries()[0].comments, QStringList{QStringLiteral("# saved by an editor with a byte order mark")});
}

TEST(LanguageFile, RefusesMalformedFilesNamingTheLine)
{
    struct Row {
        const char *text;
        const char *where;
    };
    const Row rows[] = {
        {"[A]\nen = a\n[A]\nen = b\n", "line 3"},    // a key twice
        {"[A]\nen = a\nen = b\n", "line 3"},         // a language twice in one entry
        {"[A]\nfr = texte\n", "line 2"},             // unknown language
        {"en = before any key\n", "line 1"},
        {"[A]\njust words\n", "line 2"},
        {"[A\nen = a\n", "line 1"},
        {"[ ]\n", "line 1"},
    };
    for (const Row &r : rows) {
        try {
            (void)LanguageFile::parse(QString::fromUtf8(r.text));
            ADD_FAILURE() << "accepted: " << r.text;
        } catch (const LanguageFileError &e) {
            EXPECT_NE(std::string(e.what()).find(r.where), std::string::npos) << e.what();
        }
    }
}

TEST(LanguageFile, SavesBackInOrderWithCommentsAndAddsNewKeysAtTheEnd)
{
    LanguageFile file = LanguageFile::parse(sample + QStringLiteral("\n# the end\n"));
    file.setText(QStringLiteral("OnlyEnglish"), Language::GB, QStringLiteral("只有英文"));
    file.setText(QStringLiteral("Added"), Language::English, QStringLiteral("  spaced\nand \"quoted\" C:\\x  "));
    file.setText(QStringLiteral("Quoted"), Language::English, QStringLiteral("\"whole\""));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("test.Lan"));
    file.save(path);
    const LanguageFile back = LanguageFile::load(path).value();

    QStringList keys;
    for (const LanguageEntry &e : back.entries())
        keys << e.key;
    EXPECT_EQ(keys, (QStringList{u"NoRight"_qs, u"OnlyEnglish"_qs, u"EmptyBig5"_qs, u"NoText"_qs, u"Added"_qs, u"Quoted"_qs}));
    for (const LanguageEntry &e : file.entries()) {
        const LanguageEntry *b = back.find(e.key);
        ASSERT_NE(b, nullptr) << e.key.toStdString();
        EXPECT_EQ(b->texts, e.texts) << e.key.toStdString();
        EXPECT_EQ(b->comments, e.comments) << e.key.toStdString();
    }
    EXPECT_EQ(back.entries()[0].comments, (QStringList{u"# header"_qs, QString(), u"# messages"_qs}));
    EXPECT_EQ(back.trailingComments, QStringList{u"# the end"_qs});
    // What the editor writes it reads back unchanged, so saving twice changes nothing.
    EXPECT_EQ(back.toText(), file.toText());
}

TEST(LanguageFile, NamesAMissingOrEmptyFileAndReadsFileSetsAsOne)
{
    QTemporaryDir dir;
    EXPECT_FALSE(LanguageFile::load(dir.filePath(u"none.Lan"_qs)).has_value());

    // The program cannot speak without its files: a missing or empty one is named.
    const auto failureOf = [&] {
        try {
            (void)LanguageFiles::loadFromFolder(dir.path());
        } catch (const LanguageFileError &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    EXPECT_TRUE(failureOf().contains(dir.filePath(LanguageFile::zorvoFileName))) << failureOf().toStdString();
    writeFile(dir, LanguageFile::zorvoFileName, u"# nothing but a comment\n"_qs);
    EXPECT_TRUE(failureOf().contains(dir.filePath(LanguageFile::zorvoFileName))) << failureOf().toStdString();

    writeFile(dir, LanguageFile::zorvoFileName, u"[NoRight]\nen = No right\nbig5 = 沒有權限\n"_qs);
    EXPECT_TRUE(failureOf().contains(dir.filePath(LanguageFile::nuvarFileName))) << failureOf().toStdString();
    writeFile(dir, LanguageFile::nuvarFileName, u"[WrongPass]\nen = Wrong password\ngb = 密码错误\n"_qs);
    const LanguageFiles set = LanguageFiles::loadFromFolder(dir.path());
    EXPECT_EQ(set.text(u"NoRight", Language::Big5), u"沒有權限"_qs);
    EXPECT_EQ(set.text(u"WrongPass", Language::GB), u"密码错误"_qs);
    EXPECT_EQ(set.text(u"WrongPass", Language::Big5), u"Wrong password"_qs);
    EXPECT_EQ(set.text(u"Unknown", Language::GB), u"Unknown"_qs);
    EXPECT_NE(set.find(u"WrongPass"), nullptr);

    writeFile(dir, LanguageFile::nuvarFileName, u"[Broken\n"_qs);
    EXPECT_THROW((void)LanguageFiles::loadFromFolder(dir.path()), LanguageFileError);
}

TEST(LanguageFile, FillsPlaceholdersAndDropsThoseWithoutArgument)
{
    struct Row {
        const char16_t *text;
        QStringList args;
        const char16_t *expected;
    };
    const Row rows[] = {
        {u"Delete user %1?", {u"ALICE"_qs}, u"Delete user ALICE?"},
        {u"%2 before %1", {u"one"_qs, u"two"_qs}, u"two before one"},
        {u"Delete this record? %1", {}, u"Delete this record?"},
        {u"是否刪除此記錄？%1", {}, u"是否刪除此記錄？"},
        {u"Delete this record? %1", {u"1000"_qs}, u"Delete this record? 1000"},
        // an argument is put in as it is, even when it looks like a placeholder
        {u"%1 and %2", {u"%2"_qs, u"x"_qs}, u"%2 and x"},
        {u"100% sure, %a, %0, trailing %", {}, u"100% sure, %a, %0, trailing %"},
        {u"no placeholder", {u"extra"_qs}, u"no placeholder"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(fillPlaceholders(QString::fromUtf16(r.text), r.args), QString::fromUtf16(r.expected));
}
