// Language files: every caption and message of the program in English, Traditional Chinese
// (BIG 5) and Simplified Chinese (GB), looked up by key. Two files ship beside the program:
// "zorvo.Lan" for the windows of this program and "nuvar.Lan" for the windows it shares with
// the sister inventory product (the logon form, the password dialog, the data conversion
// window). The program reads them as one set; a key lives in exactly one of them.
//
// File format: UTF-8 text, one entry per key, the key in brackets followed by one line per
// language, tag "en", "big5" or "gb", an equals sign and the text:
//
//     # Main window
//     [TMainForm.GeneralVoucher1]
//     en = &Transfer Voucher Entry
//     big5 = 轉帳傳票輸入(&T)
//     gb = 转账凭证输入(&T)
//
// Lines starting with "#" are comments and stay with the entry below them. Spaces around a
// text are dropped unless the text is written in double quotes (en = "User: "); the quotes
// are not part of the text. In a text, "\n" is a line break, "\t" a tab and "\\" a backslash.
// A language line may be missing or empty: the lookup then falls back to English.
//
// How code names a key. The key is a string literal (u"..." or QStringLiteral("...")) written
// in the call itself, so that the key check (tests/base/languagekeys_test.cpp) finds every key
// the program uses and proves it is in a language file with all three texts. Two calls:
//     Message::byKey(u"NoRight")                a message shown or a question asked
//     <texts>.text(u"TMainForm.GeneralVoucher1") any other text: a caption, a hint, a piece
//                                               of a composed message (prompter.text(...))
//     texts.caption(u"TfmLogon.BitBtn1", button) a window's control labelled for good (also hint)
// A key kept in a table (a menu described as data) is wrapped in uiKey where it stands.
// A key is never built at run time.
//
// Key names:
//     NoRight                          a message: one CamelCase word, as the rules name it
//     TMainForm.Caption                the caption of a window, by its class name
//     TMainForm.GeneralVoucher1        the caption of a control (menu item, button, check box);
//                                      a label is keyed by the control it labels
//     TMainForm.BitBtnTransfer.Hint    the hint of a control
//     TfmUserAdmin.wwDBGrid1.Read      the title of a grid column, by its field name
//     TfmACChart.Type.15               one entry of a list control, by the value it stands for
//     MessageBox.Yes                   message-box buttons and titles
// A text may hold the placeholders %1 to %9, filled by fillPlaceholders().
#pragma once

#include "base/language.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>
#include <stdexcept>

class LanguageFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LanguageEntry {
    QString key;
    std::array<QString, 3> texts;  // by Language: English, Big5, GB
    QStringList comments;          // the comment lines above the entry, blank lines kept inside

    [[nodiscard]] const QString &text(Language l) const { return texts[static_cast<int>(l)]; }
};

class LanguageFile {
public:
    static inline const QString zorvoFileName = QStringLiteral("zorvo.Lan");
    static inline const QString nuvarFileName = QStringLiteral("nuvar.Lan");

    // Parses file text; throws LanguageFileError naming the line of a malformed or repeated entry.
    static LanguageFile parse(const QString &text);
    // Reads the file; nullopt when it does not exist. Throws LanguageFileError as parse().
    static std::optional<LanguageFile> load(const QString &path);

    // The file text: entries in their order, each with its comments; parse(toText()) gives back
    // the same entries.
    [[nodiscard]] QString toText() const;
    // Writes the file in one step (a failed write leaves the old file); throws LanguageFileError.
    void save(const QString &path) const;

    // The text of the key in the language; the English text when that one is empty; the key
    // itself when the key is unknown or has no text at all, so a missing text shows, never fails.
    [[nodiscard]] QString text(QStringView key, Language language) const;
    [[nodiscard]] const LanguageEntry *find(QStringView key) const;
    [[nodiscard]] const QVector<LanguageEntry> &entries() const { return m_entries; }

    // Sets one text; a new key is added at the end of the file.
    void setText(const QString &key, Language language, const QString &text);
    // Comments after the last entry.
    QStringList trailingComments;

private:
    QVector<LanguageEntry> m_entries;
    QHash<QString, int> m_byKey;
};

// The language files of the program folder, looked up as one.
class LanguageFiles {
public:
    // Reads "zorvo.Lan" and "nuvar.Lan" from the folder. Throws LanguageFileError naming the
    // file when one is missing, holds no entry or is malformed.
    static LanguageFiles loadFromFolder(const QString &folder);

    // As LanguageFile::text(), over every file.
    [[nodiscard]] QString text(QStringView key, Language language) const;
    [[nodiscard]] const LanguageEntry *find(QStringView key) const;

    QVector<LanguageFile> files; // zorvo.Lan, then nuvar.Lan
};

// Puts args[0] in place of %1, args[1] in place of %2 and so on, in one pass (a "%2" inside an
// argument stays as it is). A placeholder without an argument is dropped together with the
// spaces before it, so one text serves callers that name a record and callers that do not.
[[nodiscard]] QString fillPlaceholders(const QString &text, const QStringList &args);

// Marks a language-file key written into a table, so the key check finds it.
[[nodiscard]] inline QString uiKey(const char16_t *key) { return QString::fromUtf16(key); }
