// Stored passwords: PBKDF2-HMAC-SHA256 against published vectors, the self-describing hash form
// with its own salt, values that are neither form, and both forms side by side at logon.
#include "shell/storedpassword.h"

#include "shell/passwordscramble.h"
#include "usersfixture.h"

#include <gtest/gtest.h>

TEST(StoredPassword, Pbkdf2MatchesThePublishedVectors)
{
    struct Case {
        const char *password, *salt;
        int iterations;
        const char *hex;
    } const cases[] = {
        {"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwd", "salt", 1, "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.iterations);
        EXPECT_EQ(pbkdf2Sha256(c.password, c.salt, c.iterations).toHex(), QByteArray(c.hex));
    }
}

TEST(StoredPassword, HashNamesItsMethodAndHasItsOwnSalt)
{
    const QString first = storedPassword(QStringLiteral("SECRET"));
    const QString second = storedPassword(QStringLiteral("SECRET"));
    const QStringList parts = first.split(u'$');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], "pbkdf2-sha256");
    EXPECT_EQ(parts[1].toInt(), PasswordHashIterations);
    EXPECT_EQ(parts[2].size(), 32); // 16 bytes of salt
    EXPECT_EQ(parts[3].size(), 64); // 32 bytes of hash
    EXPECT_LE(first.size(), 120);   // the width of NUser.db's PASSWORD
    EXPECT_NE(first, second);       // a fresh salt each time: equal passwords do not show
    EXPECT_FALSE(first.contains(QLatin1String("SECRET")));
    for (const QString &stored : {first, second}) {
        EXPECT_TRUE(passwordMatches(QStringLiteral("SECRET"), stored));
        EXPECT_FALSE(passwordMatches(QStringLiteral("secret"), stored)); // exact, case-sensitive
        EXPECT_FALSE(passwordMatches(QStringLiteral("SECRE"), stored));
        EXPECT_FALSE(isScrambledPassword(stored));
    }
    EXPECT_TRUE(passwordMatches(QString(), storedPassword(QString()))); // an empty password
}

TEST(StoredPassword, ValuesInNeitherFormMatchNothing)
{
    const QString good = storedPassword(QStringLiteral("PW"));
    const QStringList parts = good.split(u'$');
    const QString damaged[] = {
        QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(parts[2], parts[3]),              // no iterations
        QStringLiteral("pbkdf2-sha256$x$%1$%2").arg(parts[2], parts[3]),              // not a count
        QStringLiteral("pbkdf2-sha256$%1$$%2").arg(parts[1], parts[3]),               // no salt
        QStringLiteral("pbkdf2-sha256$%1$%2$%3").arg(parts[1], parts[2], parts[3].left(62)), // short hash
        QStringLiteral("pbkdf2-sha1$%1$%2$%3").arg(parts[1], parts[2], parts[3]),     // another method
        QStringLiteral("PW"),                                                         // plain text
    };
    for (const QString &stored : damaged) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_FALSE(passwordMatches(QStringLiteral("PW"), stored));
    }
}

class StoredPasswordAtLogon : public UsersFixture {
protected:
    QString storedOf(const QString &id) { return books.stored("NUser.db", "PASSWORD", "USERID", id).toString(); }
    void plantScramble(const QString &id, const QString &password)
    {
        db().exec(QStringLiteral("UPDATE \"NUser\" SET \"PASSWORD\" = ? WHERE \"USERID\" = ?"),
                  {scrambledPassword(password), id});
    }
};

TEST_F(StoredPasswordAtLogon, NewAndChangedPasswordsAreHashed)
{
    EXPECT_TRUE(storedOf("SUPERVISOR").startsWith(QLatin1String("pbkdf2-sha256$"))); // the first user's too
    addUserAsSupervisor("CLERK", "PW");
    EXPECT_TRUE(storedOf("CLERK").startsWith(QLatin1String("pbkdf2-sha256$")));
    plantScramble("CLERK", "PW");
    ASSERT_EQ(changePassword(db(), session, prompter, "CLERK", "PW", "NEW", "NEW"), UserOutcome::Done);
    EXPECT_TRUE(storedOf("CLERK").startsWith(QLatin1String("pbkdf2-sha256$")));
    EXPECT_EQ(logOn(db(), session, prompter, "CLERK", "NEW"), UserOutcome::Done);
}

TEST_F(StoredPasswordAtLogon, ScrambleOfOldBooksIsReplacedByAHashAtTheNextLogon)
{
    addUserAsSupervisor("CLERK", "PW");
    plantScramble("CLERK", "PW");

    // A wrong password leaves the old form as it is.
    EXPECT_EQ(logOn(db(), session, prompter, "CLERK", "WRONG"), UserOutcome::WrongPass);
    EXPECT_EQ(storedOf("CLERK"), scrambledPassword("PW"));

    EXPECT_EQ(logOn(db(), session, prompter, "clerk", "pw"), UserOutcome::Done);
    const QString hashed = storedOf("CLERK");
    EXPECT_TRUE(hashed.startsWith(QLatin1String("pbkdf2-sha256$")));
    EXPECT_TRUE(passwordMatches(QStringLiteral("PW"), hashed));
    EXPECT_EQ(books.stored("NUser.db", "ModifiedBy", "USERID", "CLERK"), "CLERK");

    // From now on the hash is what is checked, and it stays as it is.
    EXPECT_EQ(logOn(db(), session, prompter, "CLERK", "PW"), UserOutcome::Done);
    EXPECT_EQ(storedOf("CLERK"), hashed);
    EXPECT_EQ(logOn(db(), session, prompter, "CLERK", "WRONG"), UserOutcome::WrongPass);
}
