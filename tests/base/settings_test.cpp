// The INI file "NUVAR2.INI": section and key names in any case, "LedgerRpt" only for the exact
// "Enable", Set Default Language always writing, Exit writing only when no language is stored,
// and writes that keep the rest of a file the sister product shares.
#include "base/settings.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder, with the INI file path inside it. Members initialise in
// declaration order, so dir must come before path and path before settings. The file itself is not
// created here.
class SettingsFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(Settings::fileName);
    // The tests write the file and then query this same object, so the rows expect each query to
    // reflect the file as it stands at that moment.
    Settings settings{path};

    // ASSERT inside a void helper returns only from the helper, not from the calling test. The
    // text is written as UTF-8 over whatever the file held.
    void write(const QString &text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    // A missing or unreadable file gives an empty string, so "no file" compares equal to "".
    QString read() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

} // namespace

TEST(Settings, DefaultFileIsNuvar2IniInTheConfigurationFolder)
{
    // With no path given, Settings uses defaultPath(), which ends in the fixed file name.
    EXPECT_TRUE(Settings::defaultPath().endsWith(QStringLiteral("/NUVAR2.INI")));
    EXPECT_EQ(Settings().path(), Settings::defaultPath());
}

TEST_F(SettingsFile, ReadsTheStartSectionInAnyCase)
{
    struct Row {
        const char *ini;
        std::optional<Language> language;
    };
    // Section and key names match in any case, with spaces trimmed inside brackets and around '=';
    // a quoted value is accepted. The value itself must match a language name exactly, so
    // "english" and "Chinese" give none. A commented-out key, an empty value, a key outside any
    // section, or a Language key only in another section also give none.
    const Row rows[] = {
        {"[START]\nLanguage=Traditional Chinese (BIG 5)\n", Language::Big5},
        {"[Start]\nLanguage=Simplified Chinese (GB)\n", Language::GB},
        {"[start]\nLANGUAGE = English \n", Language::English},
        {"[ Start ]\r\nlanguage=\"Simplified Chinese (GB)\"\r\n", Language::GB},
        {"[Other]\nLanguage=English\n[Start]\nLedgerRpt=Enable\n", std::nullopt},
        {"[Start]\n;Language=English\n", std::nullopt},
        {"[Start]\nLanguage=\n", std::nullopt},
        {"[Start]\nLanguage=english\n", std::nullopt},
        {"[Start]\nLanguage=Chinese\n", std::nullopt},
        {"Language=English\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row &r : rows) {
        write(QString::fromUtf8(r.ini));
        EXPECT_EQ(settings.defaultLanguage(), r.language) << r.ini;
    }
}

TEST_F(SettingsFile, NoFileMeansNoLanguageAndNoLedgerReport)
{
    // The fixture never creates the file, so both queries read nothing.
    EXPECT_EQ(settings.defaultLanguage(), std::nullopt);
    EXPECT_FALSE(settings.ledgerReportEnabled());
}

TEST_F(SettingsFile, LedgerReportOnlyForTheExactWordEnable)
{
    struct Row {
        const char *value;
        bool enabled;
    };
    // After surrounding spaces are trimmed, the value is compared case-sensitively with "Enable":
    // " Enable " counts, while "enable", "ENABLE" and "Enabled" do not.
    const Row rows[] = {
        {"Enable", true}, {" Enable ", true}, {"enable", false}, {"ENABLE", false},
        {"Enabled", false}, {"Yes", false}, {"", false},
    };
    for (const Row &r : rows) {
        write(QStringLiteral("[START]\nLedgerRpt=%1\n").arg(QString::fromUtf8(r.value)));
        EXPECT_EQ(settings.ledgerReportEnabled(), r.enabled) << '"' << r.value << '"';
    }
}

TEST_F(SettingsFile, SetDefaultLanguageAlwaysWrites)
{
    // Starting with no file, the first write creates an upper-case [START] section holding one
    // Language line ending in "\n".
    settings.setDefaultLanguage(Language::Big5);
    EXPECT_EQ(read(), QStringLiteral("[START]\nLanguage=Traditional Chinese (BIG 5)\n"));
    settings.setDefaultLanguage(Language::GB);
    // The same object reads back the value it just wrote.
    EXPECT_EQ(settings.defaultLanguage(), Language::GB);
    EXPECT_EQ(read(), QStringLiteral("[START]\nLanguage=Simplified Chinese (GB)\n"));
}

TEST_F(SettingsFile, ExitWritesOnlyWhenNoLanguageIsStored)
{
    struct Row {
        const char *before;
        const char *after;
    };
    // keepLanguageAtExit writes only when the Language key is missing or empty. An empty
    // "Language=" line is filled in place, and a missing key is appended at the end of the
    // existing section. An unrecognised stored value such as "Klingon" still counts as stored and
    // is left unchanged.
    const Row rows[] = {
        {"", "[START]\nLanguage=Simplified Chinese (GB)\n"},
        {"[Start]\nLanguage=\n", "[Start]\nLanguage=Simplified Chinese (GB)\n"},
        {"[Start]\nLedgerRpt=Enable\n", "[Start]\nLedgerRpt=Enable\nLanguage=Simplified Chinese (GB)\n"},
        {"[Start]\nLanguage=English\n", "[Start]\nLanguage=English\n"},
        {"[Start]\nLanguage=Klingon\n", "[Start]\nLanguage=Klingon\n"},
    };
    for (const Row &r : rows) {
        // Each row starts with no file; an empty "before" text means the file stays absent.
        QFile::remove(path);
        // Any non-empty "before" text is written as the file's starting contents.
        if (*r.before)
            write(QString::fromUtf8(r.before));
        settings.keepLanguageAtExit(Language::GB);
        EXPECT_EQ(read(), QString::fromUtf8(r.after)) << r.before;
    }
}

TEST_F(SettingsFile, WritingKeepsTheRestOfTheFile)
{
    // The file mixes CRLF endings, a comment line, a Language key in another section, blank lines
    // and a lower-case [start] section.
    write(QStringLiteral("; shared with the inventory program\r\n"
                         "[Nuvar]\r\n"
                         "Language=Other Setting\r\n"
                         "\r\n"
                         "[start]\r\n"
                         "LANGUAGE=English\r\n"
                         "LedgerRpt=Enable\r\n"
                         "\r\n"
                         "[Printer]\r\n"
                         "Name=LPT1\r\n"));
    settings.setDefaultLanguage(Language::Big5);
    // Only the Language line of [start] is rewritten, in its old position and with the key in its
    // canonical case. The section header's case, the CRLF endings, the comment and every other
    // section are kept byte for byte.
    EXPECT_EQ(read(), QStringLiteral("; shared with the inventory program\r\n"
                                     "[Nuvar]\r\n"
                                     "Language=Other Setting\r\n"
                                     "\r\n"
                                     "[start]\r\n"
                                     "Language=Traditional Chinese (BIG 5)\r\n"
                                     "LedgerRpt=Enable\r\n"
                                     "\r\n"
                                     "[Printer]\r\n"
                                     "Name=LPT1\r\n"));
    // The LedgerRpt line after the rewritten key is still read.
    EXPECT_TRUE(settings.ledgerReportEnabled());
}

TEST_F(SettingsFile, AddsTheSectionAfterOthersAndCreatesMissingFolders)
{
    // The last line has no newline; the expected output ends it, adds a blank line and appends the
    // new [START] section.
    write(QStringLiteral("[Printer]\nName=LPT1"));
    settings.setDefaultLanguage(Language::English);
    EXPECT_EQ(read(), QStringLiteral("[Printer]\nName=LPT1\n\n[START]\nLanguage=English\n"));

    // The folders "a/b" do not exist yet, and the write creates them.
    Settings nested(dir.filePath(QStringLiteral("a/b/NUVAR2.INI")));
    nested.setDefaultLanguage(Language::GB);
    EXPECT_EQ(nested.defaultLanguage(), Language::GB);
}

TEST_F(SettingsFile, AFailedWriteIsAnError)
{
    Settings onAFolder(dir.path()); // the path names a folder, which cannot be written as a file
    // A write that cannot be done throws SettingsError rather than failing silently.
    EXPECT_THROW(onAFolder.setDefaultLanguage(Language::GB), SettingsError);
}
