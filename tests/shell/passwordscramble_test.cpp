// Password scrambling of books from before: the running-key algorithm byte for byte, and a
// stored form that keeps every byte value, zero included.
#include "shell/passwordscramble.h"

#include "shell/storedpassword.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

TEST(PasswordScramble, MatchesTheRunningKeyWorkedByHand)
{
    // Key 827 = 0x033B: 'Q' 0x51 ^ 0x03 = 0x52; key = (0x52 + 827) * 47093 + 20947 = 42828484,
    // kept to 16 bits 0x82C4: 'U' 0x55 ^ 0x82 = 0xD7; key = (0xD7 + 0x82C4) * 47093 + 20947
    // = 1586631210, 16 bits 0x122A: 'I' 0x49 ^ 0x12 = 0x5B; and so on.
    const QByteArray scrambled = EncryptPassword("QUINTELA");
    EXPECT_EQ(scrambled.toHex().toUpper(), "52D75B50F7D11653");
    EXPECT_EQ(DecryptPassword(scrambled), "QUINTELA");
    EXPECT_EQ(scrambledPassword(QStringLiteral("QUINTELA")), "52D75B50F7D11653");
}

TEST(PasswordScramble, EveryByteValueRoundTrips)
{
    QByteArray all, reversed;
    for (int b = 0; b < 256; ++b) {
        all.append(char(b));
        reversed.prepend(char(b));
    }
    for (const QByteArray &text : {all, reversed, QByteArray(1, '\0'), QByteArray()}) {
        const QByteArray scrambled = EncryptPassword(text);
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_EQ(DecryptPassword(scrambled), text);
        EXPECT_EQ(EncryptPassword(DecryptPassword(text)), text); // and the other way round
    }
}

TEST(PasswordScramble, StoredFormKeepsAZeroByte)
{
    // "ABAA" scrambles to 42 41 00 67: text cut at the zero would lose the last byte.
    ASSERT_EQ(EncryptPassword("ABAA").toHex(), "42410067");
    const QString stored = scrambledPassword(QStringLiteral("ABAA"));
    EXPECT_EQ(stored, "42410067");
    EXPECT_TRUE(passwordMatches(QStringLiteral("ABAA"), stored));
    EXPECT_FALSE(passwordMatches(QStringLiteral("ABA"), stored));
    EXPECT_FALSE(passwordMatches(QStringLiteral("abaa"), stored)); // exact, case-sensitive
}

TEST(PasswordScramble, NonAsciiPasswordsAndForeignStoredValues)
{
    const QString password = QStringLiteral("密碼É");
    EXPECT_TRUE(passwordMatches(password, scrambledPassword(password)));
    EXPECT_TRUE(passwordMatches(QString(), QString())); // an empty password
    EXPECT_FALSE(passwordMatches(QStringLiteral("QUINTELA"), QStringLiteral("QUINTELA"))); // plain text is no scramble
    EXPECT_FALSE(passwordMatches(QString(), QStringLiteral("4")));
}
