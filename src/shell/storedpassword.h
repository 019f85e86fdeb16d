// What the PASSWORD field of the user table holds. New and changed passwords are kept as a
// salted, slow hash in a text that names its method:
//     pbkdf2-sha256$ITERATIONS$SALTHEX$HASHHEX
// (PBKDF2 with HMAC-SHA256, a random 16-byte salt, a 32-byte result), so a stolen user table
// gives nobody the passwords. Books from before hold the reversible scramble (hex of
// EncryptPassword); it is still accepted, and replaced by a hash at the user's next logon.
#pragma once

#include <QByteArray>
#include <QString>

inline constexpr int PasswordHashIterations = 100000;

// The PASSWORD field's value for a new or changed password: a hash with a fresh salt.
[[nodiscard]] QString storedPassword(const QString &password);

// Whether a typed password is the one the field holds, in either form; the hashes are compared
// in constant time. A value in neither form matches nothing.
[[nodiscard]] bool passwordMatches(const QString &typed, const QString &stored);

// A value still in the old scrambled form, to be hashed at the next logon.
[[nodiscard]] bool isScrambledPassword(const QString &stored);

// PBKDF2-HMAC-SHA256 of a password and salt, 32 bytes.
[[nodiscard]] QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations);
