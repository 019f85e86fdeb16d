// Password scrambling of the user table. A 16-bit running key (start 827, multiplier 47093,
// addend 20947) is XORed byte by byte with its high byte and advanced with the scrambled byte,
// so decrypting reverses encrypting exactly and the scrambled text is as long as the password.
// Scrambled bytes take any value, zero included, so the PASSWORD field kept them as hex text:
// two upper-case hex digits per byte. New passwords are hashed instead (storedpassword.h).
#pragma once

#include <QByteArray>
#include <QString>

[[nodiscard]] QByteArray EncryptPassword(const QByteArray &password);
[[nodiscard]] QByteArray DecryptPassword(const QByteArray &scrambled);

// The old stored form of a password: the hex of EncryptPassword of its UTF-8 bytes. Only books
// from before hold it; see storedpassword.h.
[[nodiscard]] QString scrambledPassword(const QString &password);
