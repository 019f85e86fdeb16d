// The font families a report is drawn with. Noto CJK maps each Kangxi radical (U+2F00 up) to the
// very glyph of the ideograph it looks like, and a PDF's ToUnicode map is built back from the
// font's character map by taking the lowest character of each glyph: 目 then reads back as the
// radical U+2F6C, and searching or copying the text fails. Such a family is replaced by a copy of
// the same font registered under a name of its own whose character map leaves the radicals out,
// so every glyph reads back as the character printed.
#pragma once

#include <QStringList>

// The families as given, each one whose character map gives radicals the glyphs of ideographs
// replaced by its copy. A family that cannot be copied stays as it is.
[[nodiscard]] QStringList printableFamilies(const QStringList &families);
