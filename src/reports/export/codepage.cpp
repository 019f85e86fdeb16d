// Code page conversion through the C library's iconv, one character at a time, so that a
// character without a code is replaced alone and a cut never splits a double-byte character.
#include "reports/export/codepage.h"

#include "reports/export/exporterror.h"

#include <QSysInfo>
#include <iconv.h>

namespace {

const char *codePageName(Language language)
{
    switch (language) {
    case Language::Big5: return "BIG5";
    case Language::GB: return "GBK";
    case Language::English: break;
    }
    return "CP437";
}

iconv_t converter(void *handle)
{
    return static_cast<iconv_t>(handle);
}

} // namespace

CodePage::CodePage(Language language)
{
    const char *from = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
    iconv_t cd = iconv_open(codePageName(language), from);
    if (cd == iconv_t(-1))
        throw ExportError(QStringLiteral("This system cannot write text in the code page %1")
                              .arg(QLatin1String(codePageName(language))));
    m_converter = cd;
}

CodePage::~CodePage()
{
    iconv_close(converter(m_converter));
}

QByteArray CodePage::encode(QStringView text, qsizetype maxBytes) const
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        char *in = reinterpret_cast<char *>(const_cast<QChar *>(text.data() + i));
        size_t inLeft = size_t(units) * sizeof(QChar);
        char coded[8];
        char *to = coded;
        size_t toLeft = sizeof coded;
        const bool known = iconv(converter(m_converter), &in, &inLeft, &to, &toLeft) != size_t(-1);
        const QByteArray character = known ? QByteArray(coded, to - coded) : QByteArray("?");
        if (out.size() + character.size() > maxBytes)
            break;
        out += character;
        i += units;
    }
    return out;
}
