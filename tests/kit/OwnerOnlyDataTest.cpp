/*
 * Checks that the app keeps its data folder owner-only: the folder at 0700 and each file in it at
 * 0600, even under a umask of 022 that would otherwise give 0755 folders and 0644 files. The
 * fixture points the application's data directory at a not-yet-made subfolder of a temporary
 * folder, and afterwards puts back both the umask and the old directory. One test drives each
 * writer into the folder and walks every entry below it. One tightens a folder and a file that
 * already exist. One checks the credential store's file and that two stores on one file see each
 * other's changes.
 */
#include "kit/data/CredentialStore.h"
#include "kit/data/OwnerOnlyFiles.h"
#include "kit/data/UserDefaults.h"
#include "kit/network/RemoteImageLoader.h"
#include "kit/screens/Application.h"
#include "kit/services/AnalyticsService.h"
#include "kit/services/DataStore.h"
#include "kit/services/PushService.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Returns the permission bits of path with the file-type bits masked off, or -1 when stat fails,
// so a missing entry fails the comparison instead of matching it.
int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// A fresh data folder under a umask that would leave files readable by everyone.
class OwnerOnlyDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Under 022 a plain create gives 0644 files and 0755 folders, so only the app's own
        // tightening can reach 0600 and 0700; the old umask is kept for TearDown.
        m_umask = ::umask(022);
        m_before = kit::Application::dataDirectory();
        // A subfolder that does not exist yet, so the app has to create it itself.
        data = m_root.filePath("data");
        kit::Application::setDataDirectory(data);
    }
    void TearDown() override {
        // The directory is put back before the shared defaults reload, so they read from it and
        // not from the temporary folder that goes with m_root.
        kit::Application::setDataDirectory(m_before);
        kit::UserDefaults::standardUserDefaults().reload();
        ::umask(m_umask);
    }

    QString data;

private:
    QTemporaryDir m_root;
    QString m_before;
    mode_t m_umask = 0;
};

TEST_F(OwnerOnlyDataTest, TheDataFolderAndEveryFileTheAppWritesThereAreTheUsersAlone) {
    EXPECT_EQ(kit::Application::dataDirectory(), data);
    EXPECT_EQ(modeOf(data), 0700);

    kit::UserDefaults& defaults = kit::UserDefaults::standardUserDefaults();
    defaults.reload();
    defaults.setObject(QStringLiteral("13800138000"), QStringLiteral("LoginUserName"));
    kit::AnalyticsService::shared().signIn(QStringLiteral("7"));
    ASSERT_FALSE(kit::PushService::installToken().isEmpty());
    kit::DataStore store;
    ASSERT_TRUE(store.addSqliteStore(QDir(data).filePath("___.sqlite")));
    ASSERT_TRUE(store.save());
    kit::RemoteImageLoader images(QDir(data).filePath("image-cache"));
    kit::CredentialStore::shared().setSecret(QStringLiteral("D1GEST"), QStringLiteral("pw"));

    // Every file and every folder, down to those that libraries lay out inside ours.
    int files = 0;
    // Hidden takes in dotfiles that libraries may leave, and NoDotAndDotDot keeps out the folder
    // itself and its parent.
    QDirIterator entries(data, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        SCOPED_TRACE(QDir(data).relativeFilePath(path).toStdString());
        const bool folder = entries.fileInfo().isDir();
        files += folder ? 0 : 1;
        EXPECT_EQ(modeOf(path), folder ? 0700 : 0600);
    }
    // Only files are counted here, so the writers above must have left at least five of them.
    EXPECT_GE(files, 5);
    // The loader's cache folder must exist and be closed even if it holds no file yet; a missing
    // folder gives -1 and fails.
    EXPECT_EQ(modeOf(QDir(data).filePath("image-cache")), 0700);
}

TEST_F(OwnerOnlyDataTest, AFolderAndFilesLeftOpenByAnEarlierBuildAreClosed) {
    ASSERT_TRUE(QDir().mkpath(data));
    // These flags leave the folder open to group and others for reading and listing, as an earlier
    // build could have left it.
    QFile::setPermissions(data, QFileDevice::Permissions(0x7755));
    const QString log = QDir(data).filePath("analytics.log");
    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    kit::Application::setDataDirectory(data);
    kit::Application::dataDirectory();
    EXPECT_EQ(modeOf(data), 0700);
    // The log was made under umask 022, so it starts at 0644; looking up the directory closes only
    // the folder, and the file reaches 0600 only after signOff.
    EXPECT_EQ(modeOf(log), 0644);
    kit::AnalyticsService::shared().signOff();
    EXPECT_EQ(modeOf(log), 0600);
}

TEST_F(OwnerOnlyDataTest, TheCredentialStoreKeepsSecretsInItsOwnOwnerOnlyFile) {
    kit::CredentialStore& store = kit::CredentialStore::shared();
    EXPECT_EQ(store.path(), QDir(data).filePath("credentials.json"));
    EXPECT_EQ(store.secretForKey("LoginUserPassword"), "");
    // The secret comes first and the key second.
    ASSERT_TRUE(store.setSecret("0A1B2C", "LoginUserPassword"));
    ASSERT_TRUE(store.setSecret("other", "second"));
    EXPECT_EQ(modeOf(store.path()), 0600);

    // Another store on the same file sees the same secrets: nothing is held back in memory.
    kit::CredentialStore again(store.path());
    EXPECT_EQ(again.secretForKey("LoginUserPassword"), "0A1B2C");
    ASSERT_TRUE(again.removeSecretForKey("LoginUserPassword"));
    EXPECT_EQ(store.secretForKey("LoginUserPassword"), "");
    EXPECT_EQ(store.secretForKey("second"), "other");
    // Removing a key that was never stored still reports success.
    EXPECT_TRUE(store.removeSecretForKey("never there"));

    // Written whole, through a file that replaces the old one: nothing else is left beside it.
    EXPECT_EQ(QDir(data).entryList({"credentials*"}, QDir::Files | QDir::Hidden),
              QStringList{"credentials.json"});
    // A folder that cannot be written keeps the old secrets and says so.
    kit::CredentialStore nowhere(QStringLiteral("/dev/null/qvb/credentials.json"));
    EXPECT_FALSE(nowhere.setSecret("x", "y"));
    EXPECT_EQ(nowhere.secretForKey("y"), "");
}

} // namespace
