/*
 * Checks how LoginSettings keeps a password so that its plain text never stays on disk. A plain
 * value left in the user defaults is turned into a digest on the first read. The digest is moved
 * to the credential store and the plain value is erased from the defaults. A password typed on the
 * login screen is only ever written as its digest. Both tests search the raw bytes of the data
 * folder for any copy of the plain text.
 */
#include "LoginFixture.h"

#include "kit/data/CredentialStore.h"
#include "kit/text/TextField.h"

#include <QPushButton>

namespace {

using LoginSettingsTest = LoginScreensTest;

// The plain value is written under kPasswordKey and synchronized before any LoginSettings read, so
// the first call to passwordDigest finds it as an older install left it.
TEST_F(LoginSettingsTest, APlainPasswordLeftByAnOlderVersionIsDigestedOnceAndErased) {
    kit::UserDefaults& defaults = kit::UserDefaults::standardUserDefaults();
    defaults.setObject("13800138000", LoginSettings::kUserNameKey);
    defaults.setObject("plain-Secret-9", LoginSettings::kPasswordKey);
    defaults.synchronize();

    EXPECT_EQ(LoginSettings::userName(), "13800138000");
    EXPECT_EQ(LoginSettings::passwordDigest(), digestOf("plain-Secret-9"));
    // After that first read the defaults no longer hold the key at all, and the credential store
    // holds the digest.
    EXPECT_FALSE(defaults.objectForKey(LoginSettings::kPasswordKey).isValid());
    EXPECT_EQ(kit::CredentialStore::shared().secretForKey(LoginSettings::kPasswordKey),
              digestOf("plain-Secret-9"));
    EXPECT_FALSE(dataFolderBytes().contains("plain-Secret-9"));
    // Read again, the digest is not digested a second time.
    EXPECT_EQ(LoginSettings::passwordDigest(), digestOf("plain-Secret-9"));

    // removePassword clears only the password; the stored user name stays as it was.
    LoginSettings::removePassword();
    EXPECT_FALSE(LoginSettings::hasPassword());
    EXPECT_EQ(LoginSettings::userName(), "13800138000");
}

TEST_F(LoginSettingsTest, TheTypedPasswordNeverReachesTheDataFolder) {
    answer("user/login", user());
    LoginViewController* screen = presentLogin();
    support::type(screen->user_tf, "13800138000");
    support::type(screen->password_tf, "Typed-Pass-77");
    support::tap(screen->loginButton);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(QVBUserInfo::shareUserInfos()->currentLogined());
    const QByteArray files = dataFolderBytes();
    EXPECT_TRUE(files.contains("13800138000"));
    EXPECT_FALSE(files.contains("Typed-Pass-77"));
    EXPECT_EQ(LoginSettings::passwordDigest(), digestOf("Typed-Pass-77"));
    // The digest is a secret too: it lives in the credential store, not in the user defaults.
    QFile credentials(kit::CredentialStore::shared().path());
    ASSERT_TRUE(credentials.open(QIODevice::ReadOnly));
    EXPECT_TRUE(credentials.readAll().contains(digestOf("Typed-Pass-77").toUtf8()));
    EXPECT_FALSE(kit::UserDefaults::standardUserDefaults()
                     .objectForKey(LoginSettings::kPasswordKey)
                     .isValid());
    // The digest appears exactly once across the data folder, so it is not copied into the
    // defaults or any other file as well.
    EXPECT_EQ(files.count(digestOf("Typed-Pass-77").toUtf8()), 1);
}

} // namespace
