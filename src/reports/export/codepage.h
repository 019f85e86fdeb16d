// Text in the code page of an interface language, for the file formats of the day that know no
// Unicode (Lotus and Quattro sheets): the DOS code page 437 for English (the one the DOS sheet
// programs used, and the one LibreOffice reads these files in unless told otherwise), Big5 for
// Traditional Chinese, GBK for Simplified Chinese, as the machines of each language read them.
// A character the code page lacks becomes "?".
#pragma once

#include "base/language.h"

#include <QByteArray>
#include <QStringView>

class CodePage {
public:
    // Throws ExportError when the system has no converter for the code page.
    explicit CodePage(Language language);
    ~CodePage();
    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;

    // The text in the code page, at most maxBytes long, never ending in half a character.
    [[nodiscard]] QByteArray encode(QStringView text, qsizetype maxBytes) const;

private:
    void *m_converter;
};
