// The three interface languages. Each has a name, which the language menu shows and the INI
// file stores ("Language" in section "Start"), and a short tag, which the language files and
// the command line use. The order is that of the language files: English first, and English
// is what a missing translation falls back to.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

enum class Language { English, Big5, GB };

inline constexpr std::array<Language, 3> allLanguages{Language::English, Language::Big5, Language::GB};

[[nodiscard]] inline QString languageName(Language l)
{
    switch (l) {
    case Language::Big5: return QStringLiteral("Traditional Chinese (BIG 5)");
    case Language::GB: return QStringLiteral("Simplified Chinese (GB)");
    case Language::English: break;
    }
    return QStringLiteral("English");
}

[[nodiscard]] inline QString languageTag(Language l)
{
    switch (l) {
    case Language::Big5: return QStringLiteral("big5");
    case Language::GB: return QStringLiteral("gb");
    case Language::English: break;
    }
    return QStringLiteral("en");
}

// Names are matched exactly, as they are written; anything else is no language.
[[nodiscard]] inline std::optional<Language> languageFromName(QStringView name)
{
    for (Language l : allLanguages)
        if (name == languageName(l))
            return l;
    return std::nullopt;
}

[[nodiscard]] inline std::optional<Language> languageFromTag(QStringView tag)
{
    for (Language l : allLanguages)
        if (tag == languageTag(l))
            return l;
    return std::nullopt;
}
