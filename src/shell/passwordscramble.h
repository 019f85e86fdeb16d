// Password scrambling of the user table. A 16-bit running key (start 827, multiplier 47093,
// addend 20947) is XORed byte by byte with its high byte and advanced with the scrambled byte,
// so decrypting reverses encrypting exactly and the scrambled text is as long as the password.
// Scrambled bytes take any value, zero included, so the PASSWORD field keeps them as hex text:
// two upper-case hex digits per byte, which any database and any dump carry without loss.
#pragma once

#include <QByteArray>
#include <QString>

[[nodiscard]] QByteArray EncryptPassword(const QByteArray &password);
[[nodiscard]] QByteArray DecryptPassword(const QByteArray &scrambled);

// The PASSWORD field's value for a password: the hex of EncryptPassword of its UTF-8 bytes.
[[nodiscard]] QString storedPassword(const QString &password);
// A typed password is accepted when it equals DecryptPassword of the stored value, exactly.
[[nodiscard]] bool passwordMatches(const QString &typed, const QString &stored);
