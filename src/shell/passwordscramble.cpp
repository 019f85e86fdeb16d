#include "shell/passwordscramble.h"

namespace {

constexpr quint16 StartKey = 827;
constexpr quint16 Multiplier = 47093;
constexpr quint16 Addend = 20947;

// The key always advances with the scrambled byte: the output when encrypting, the input when
// decrypting. That is what makes the one undo the other.
enum class Direction { Encrypt, Decrypt };

QByteArray scramble(const QByteArray &in, Direction direction)
{
    QByteArray out(in.size(), '\0');
    quint16 key = StartKey;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const quint8 c = quint8(in[i]);
        const quint8 o = c ^ quint8(key >> 8);
        out[i] = char(o);
        const quint8 scrambled = direction == Direction::Encrypt ? o : c;
        key = quint16((unsigned(scrambled) + key) * Multiplier + Addend);
    }
    return out;
}

} // namespace

QByteArray EncryptPassword(const QByteArray &password)
{
    return scramble(password, Direction::Encrypt);
}

QByteArray DecryptPassword(const QByteArray &scrambled)
{
    return scramble(scrambled, Direction::Decrypt);
}

QString scrambledPassword(const QString &password)
{
    return QString::fromLatin1(EncryptPassword(password.toUtf8()).toHex().toUpper());
}
