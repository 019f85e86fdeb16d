#include "shell/storedpassword.h"

#include "shell/passwordscramble.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <openssl/evp.h>
#include <stdexcept>

namespace {

const QString Method = QStringLiteral("pbkdf2-sha256");
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

// Every byte is looked at whatever the first difference, so the time taken tells nothing.
bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray randomSalt()
{
    QByteArray salt(SaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return salt;
}

QString hashed(const QString &password, const QByteArray &salt, int iterations)
{
    return QStringList{Method, QString::number(iterations), QString::fromLatin1(salt.toHex()),
                       QString::fromLatin1(pbkdf2Sha256(password.toUtf8(), salt, iterations).toHex())}
        .join(u'$');
}

bool hashMatches(const QString &typed, const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != Method)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    if (!ok || iterations < 1 || salt.isEmpty() || expected.size() != HashBytes)
        return false;
    return equalInConstantTime(pbkdf2Sha256(typed.toUtf8(), salt, iterations), expected);
}

} // namespace

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QByteArray out(HashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), HashBytes, reinterpret_cast<unsigned char *>(out.data())) != 1)
        throw std::runtime_error("the password could not be hashed");
    return out;
}

QString storedPassword(const QString &password)
{
    return hashed(password, randomSalt(), PasswordHashIterations);
}

bool passwordMatches(const QString &typed, const QString &stored)
{
    if (stored.startsWith(Method + u'$'))
        return hashMatches(typed, stored);
    if (!isScrambledPassword(stored))
        return false; // not a value this program wrote: nothing matches it
    return equalInConstantTime(DecryptPassword(QByteArray::fromHex(stored.toLatin1())), typed.toUtf8());
}

bool isScrambledPassword(const QString &stored)
{
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    return hex.match(stored).hasMatch();
}
