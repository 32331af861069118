/*
 * Runs the built sandbox program as a child process and checks it from outside: how it quits,
 * which options it refuses, what its data folder keeps after a kill, how it refuses a store it
 * cannot use, and how it goes on under a file-size limit. Two helpers carry the tests that talk to
 * it over HTTP. startProgram starts it on port 0 and reads the real port from its "listening on"
 * line. callProgram sends a signed form and parses the JSON answer. Each test works on a temporary
 * data folder of its own, and stores made in this process with SandboxServer are closed before the
 * program opens the same folder.
 */
#include "DemoStore.h"
#include "SandboxCalls.h"
#include "SandboxServer.h"
#include "SqliteDb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <sys/resource.h>

namespace {

// The program must end by itself when told to, so test runs and scripts never leave it behind.
TEST(SandboxProgram, QuitsAfterItsTime) {
    // The folder is removed when the test ends, so each run starts with no store in it.
    QTemporaryDir data;
    QProcess program;
    // Port 0 lets the system choose a free port, and a quit-after of 0.3 seconds makes the program
    // end on its own, well inside the 15-second wait below.
    program.start(QStringLiteral(QVB_SANDBOX_PROGRAM),
                  {"--port", "0", "--quit-after", "0.3", "--data", data.path()});
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // Output is read only after the exit, so both lines must have been printed before the program
    // quit; 123456 is the same code the server tests send as verifyCode.
    const QByteArray out = program.readAllStandardOutput();
    EXPECT_TRUE(out.contains("listening")) << out.toStdString();
    EXPECT_TRUE(out.contains("SMS code: 123456")) << out.toStdString();
}

TEST(SandboxProgram, StopsCleanlyOnSigterm) {
    QTemporaryDir data;
    QProcess program;
    // A quit-after of 60 seconds keeps the program running, so the exit below comes from the
    // signal alone.
    program.start(QStringLiteral(QVB_SANDBOX_PROGRAM),
                  {"--port", "0", "--quit-after", "60", "--data", data.path()});
    QByteArray out;
    // Reads in turns until the line appears or 15 seconds pass without output; the signal must
    // only go out once the server is up.
    while (!out.contains("listening") && program.waitForReadyRead(15000))
        out += program.readAllStandardOutput();
    ASSERT_TRUE(out.contains("listening")) << out.toStdString();
    // On Unix terminate() sends SIGTERM, which the program must answer with a normal exit, status
    // 0 and a "stopped" line.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(program.readAllStandardOutput().contains("stopped"));
}

TEST(SandboxProgram, RefusesBadOptions) {
    // Each set must end the program with a non-zero status: a port that is no number, a negative,
    // NaN or infinite time, a settings file that does not exist, and one that is a device of
    // endless zero bytes.
    for (const QStringList& args :
         {QStringList{"--port", "http"}, QStringList{"--quit-after", "-1"},
          QStringList{"--quit-after", "nan"}, QStringList{"--quit-after", "inf"},
          QStringList{"--config", "/nonexistent/settings.json"},
          QStringList{"--config", "/dev/zero"}}) {
        QProcess program;
        program.start(QStringLiteral(QVB_SANDBOX_PROGRAM), args);
        ASSERT_TRUE(program.waitForFinished(15000));
        EXPECT_NE(program.exitCode(), 0) << args.join(' ').toStdString();
    }
}

// The program on a data folder, with its built-in settings; port 0 when it did not start.
// `inChild` runs in the child before the program.
int startProgram(QProcess& program, const QString& dataDir, std::function<void()> inChild = {}) {
    // The modifier runs in the forked child before the program is executed, so a limit it sets
    // holds for the program and not for the test.
    if (inChild)
        program.setChildProcessModifier(inChild);
    program.start(QStringLiteral(QVB_SANDBOX_PROGRAM),
                  {"--port", "0", "--quit-after", "120", "--data", dataDir});
    QByteArray out;
    const QRegularExpression listening(QStringLiteral("listening on http://[^:]*:(\\d+)"));
    QRegularExpressionMatch match;
    // All output so far is matched again after each read, since the line may arrive in pieces;
    // waitForReadyRead fails after 15 s without output or when the program ends, and the loop
    // stops.
    while (!(match = listening.match(QString::fromUtf8(out))).hasMatch() &&
           program.waitForReadyRead(15000))
        out += program.readAllStandardOutput();
    // 0 tells the caller that no listening line came; callers assert a port above 0.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// A body that is no JSON object gives an empty object, whose fields then read as empty strings.
QJsonObject callProgram(int port, const QString& path, const QHash<QString, QString>& params) {
    return QJsonDocument::fromJson(
               QByteArray::fromStdString(sandbox::test::signedPost(port, path, params)))
        .object();
}

// Killed outright, the program keeps every change it answered as done, and its sessions: the
// app's screens stay signed in.
TEST(SandboxProgram, AKilledProgramKeepsWhatItAnsweredAndItsSessions) {
    QTemporaryDir data;
    // startProgram runs the program with its built-in settings, so the password digest is made
    // from defaults() to match their salt.
    const sandbox::SandboxConfig config = sandbox::SandboxConfig::defaults();
    QProcess first;
    const int port = startProgram(first, data.path());
    ASSERT_GT(port, 0);
    // The login writes a session into the store; its token is sent again after the restart.
    const QString token =
        callProgram(
            port, "user/login",
            {{"phone", "13800138000"},
             {"password", sandbox::DemoStore(config).passwordDigest(QStringLiteral("123456"))}})
            .value("data")
            .toObject()
            .value("token")
            .toString();
    ASSERT_FALSE(token.isEmpty());
    // An update answered with code 0 must already be on disk, since the kill below gives the
    // program no chance to save.
    ASSERT_EQ(callProgram(port, "user/userInfo/update", {{"token", token}, {"realName", "留下"}})
                  .value("code")
                  .toString(),
              "0");
    // kill() sends SIGKILL: no handler runs, so only what was written before each answer survives.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(15000));

    QProcess second;
    // The same data folder, on a new port.
    const int again = startProgram(second, data.path());
    ASSERT_GT(again, 0);
    // Code 0 for the old token shows that the session came back from the store; the realName sent
    // before is read back as nickName.
    const QJsonObject profile = callProgram(again, "user/userBaseInfo/get", {{"token", token}});
    EXPECT_EQ(profile.value("code").toString(), "0");
    EXPECT_EQ(profile.value("data").toObject().value("nickName").toString(),
              QStringLiteral("留下"));
    second.terminate();
    second.waitForFinished(15000);
}

TEST(SandboxState, AccountsSurviveARestartWithADataFolder) {
    QTemporaryDir data;
    // Settings are filled in by hand, so the digest below is computed from known values.
    sandbox::SandboxConfig config;
    config.port = 0;
    config.appKey = "20160818";
    config.appSecret = "5fa19aa16714bb4902282ec65e224d7d";
    config.passwordSalt = "QVB2016SA";
    config.dataDir = data.path();
    // The digest the store keeps: MD5 of the password with the salt appended, as 32 upper-case hex
    // digits.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash("newpass1QVB2016SA", QCryptographicHash::Md5).toHex().toUpper());
    QString error;
    {
        // The block closes the first server before the second opens the same folder.
        sandbox::SandboxServer server(config);
        ASSERT_TRUE(server.start(&error)) << error.toStdString();
        // Store fields are changed only with its mutex held; save() writes the change out before
        // the server goes.
        std::lock_guard lock(server.store().mutex());
        server.store().user("13800138000")->passwordDigest = digest;
        server.store().save();
    }
    // A second server on the same folder must read the digest back from disk.
    sandbox::SandboxServer again(config);
    ASSERT_TRUE(again.start(&error)) << error.toStdString();
    std::lock_guard lock(again.store().mutex());
    EXPECT_EQ(again.store().user("13800138000")->passwordDigest, digest);
}

// Every file of a folder, by its path within it, with what it holds.
std::map<QString, QByteArray> filesOf(const QString& folder) {
    std::map<QString, QByteArray> files;
    // Hidden and system entries count too, so a leftover dot-file or a file made beside the store
    // changes the map.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // Keyed by the path relative to the folder, such as "files/a.png"; a file that cannot be
        // opened is kept with a marker, so it still takes part in the comparison.
        files[QDir(folder).relativeFilePath(file.fileName())] =
            file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
    return files;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // An ASSERT here only leaves this function; callers check HasFatalFailure to stop.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A store made and left by a sandbox that stopped cleanly, with accounts added so that it spans
// many pages.
void makeStore(const QString& dataDir) {
    sandbox::SandboxConfig config = sandbox::SandboxConfig::defaults();
    config.port = 0;
    config.dataDir = dataDir;
    // The server lives until the function returns; the lock declared after it is released first,
    // then the server stops, leaving the store of a clean stop.
    sandbox::SandboxServer server(config);
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    std::lock_guard lock(server.store().mutex());
    // 200 accounts, 15100000000 to 15100000199 (i = 7 gives 15100000007), make the store span many
    // pages.
    for (int i = 0; i < 200; ++i)
        server.store().addUser(QStringLiteral("1510000%1").arg(i, 4, 10, QLatin1Char('0')),
                               server.store().passwordDigest(QStringLiteral("123456")));
}

// A store that cannot be used is refused at start, with status 1 and a message that names the
// file and what to do, and the data folder is left as it was: nothing written into another
// program's file, nothing made beside it.
TEST(SandboxProgram, AStoreItCannotUseIsRefusedAtStartAndLeftAsItWas) {
    // Each case names the file that must be refused, a piece of the message, and how the folder is
    // prepared.
    const struct Case {
        const char* what;
        const char* file;   // the file refused
        const char* saying; // part of the message
        std::function<void(const QString& dataDir)> prepare;
    } cases[] = {
        {"a page overwritten in the middle", "store.sqlite", "is damaged",
         [](const QString& dataDir) {
             makeStore(dataDir);
             QFile store(dataDir + "/store.sqlite");
             ASSERT_TRUE(store.open(QIODevice::ReadWrite));
             // Pages are counted in 4096-byte units; with at least 8 of them the overwritten one,
             // such as page 10 of 20 at byte 40960, lies well past the file's start.
             const qint64 pages = store.size() / 4096;
             ASSERT_GE(pages, 8);
             ASSERT_TRUE(store.seek(pages / 2 * 4096));
             store.write(QByteArray(4096, char(0x5a)));
         }},
        {"no database at all", "store.sqlite", "is damaged",
         [](const QString& dataDir) {
             // Text where the store is expected, which no database can open.
             writeFile(dataDir + "/store.sqlite", QByteArray("notes of another program\n"));
         }},
        {"another program's database", "store.sqlite", "was not made by qvb-sandbox",
         [](const QString& dataDir) {
             // A valid SQLite file without the sandbox's own tables.
             sandbox::SqliteDb other(dataDir + "/store.sqlite");
             other.exec("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine')");
         }},
        {"a format it does not know", "store.sqlite", "format 99",
         [](const QString& dataDir) {
             makeStore(dataDir);
             sandbox::SqliteDb store(dataDir + "/store.sqlite");
             // A store made by the sandbox, with its format number raised to one it does not read.
             store.exec("UPDATE meta SET value = 99 WHERE key = 'format'");
         }},
        {"a state file of a list", "state.json", "no state file",
         [](const QString& dataDir) { writeFile(dataDir + "/state.json", "[]"); }},
        {"a state file whose users are no list", "state.json", "\"users\" is no list",
         [](const QString& dataDir) {
             // With no store file the state.json is read instead, and a top-level list, a "users"
             // that is an object, and JSON cut short must each be refused.
             writeFile(dataDir + "/state.json", R"({"nextId": 100, "users": {"a": 1}})");
         }},
        {"a state file of no JSON", "state.json", "state.json",
         [](const QString& dataDir) { writeFile(dataDir + "/state.json", "{\"users\": ["); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir data;
        c.prepare(data.path());
        // An ASSERT inside prepare only returned from the lambda; this stops the test before the
        // program runs on a half-made folder.
        if (testing::Test::HasFatalFailure())
            return;
        // The folder as prepared, compared after the refusal to show that nothing was written,
        // removed or added.
        const std::map<QString, QByteArray> before = filesOf(data.path());
        QProcess program;
        program.start(QStringLiteral(QVB_SANDBOX_PROGRAM),
                      {"--port", "0", "--quit-after", "30", "--data", data.path()});
        QByteArray out;
        // Polls every 100 ms for up to 15 s, collecting output; a "listening" line means the store
        // was taken, and the loop stops early.
        for (int waited = 0; !program.waitForFinished(100) && waited < 15000; waited += 100) {
            out += program.readAllStandardOutput();
            if (out.contains("listening"))
                break;
        }
        // Still running means it started on the bad store: it is killed so it does not outlive the
        // test, and the next case runs.
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(15000);
            ADD_FAILURE() << "it started: " << out.toStdString();
            continue;
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        // Status 1 and a normal exit, not a crash; the message goes to standard error.
        EXPECT_EQ(program.exitCode(), 1);
        const QString said = QString::fromUtf8(program.readAllStandardError());
        // The message must carry the full path of the refused file and one of two pieces of
        // advice.
        EXPECT_TRUE(said.contains(data.filePath(c.file))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.saying))) << said.toStdString();
        EXPECT_TRUE(said.contains("move it out") || said.contains("a data folder of its own"))
            << said.toStdString();
        EXPECT_TRUE(filesOf(data.path()) == before);
    }
}

// At a file-size limit the write-ahead log cannot grow past it: when a write fails for its size
// the log is brought back into the store file and the write tried once more, so writes go on.
TEST(SandboxProgram, AtAFileSizeLimitTheLogIsBroughtBackAndWritesGoOn) {
    QTemporaryDir data;
    QProcess program;
    const int port = startProgram(program, data.path(), [] {
        // Soft and hard limit both 1 MiB, set in the child only, so the store's files cannot grow
        // past it while the test is not limited.
        const rlimit fileSize{1024 * 1024, 1024 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
    });
    ASSERT_GT(port, 0);
    const sandbox::SandboxConfig config = sandbox::SandboxConfig::defaults();
    const QString token =
        callProgram(port, "user/login",
                    {{"phone", "13800138000"},
                     {"password", sandbox::DemoStore(config).passwordDigest("123456")}})
            .value("data")
            .toObject()
            .value("token")
            .toString();
    ASSERT_FALSE(token.isEmpty());
    // 200 updates with different names write enough to press the log against the limit; each must
    // still be answered with code 0.
    for (int i = 0; i < 200; ++i) {
        const QJsonObject answer =
            callProgram(port, "user/userInfo/update",
                        {{"token", token}, {"realName", QStringLiteral("名字%1").arg(i)}});
        ASSERT_EQ(answer.value("code").toString(), "0") << i;
    }
    // The last name, from i = 199, is read back, so no update was lost while the log was brought
    // back.
    EXPECT_EQ(callProgram(port, "user/userBaseInfo/get", {{"token", token}})
                  .value("data")
                  .toObject()
                  .value("nickName")
                  .toString(),
              QStringLiteral("名字199"));
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000));
    // The limit must have been met: the program logged it together with the store's path.
    const QString said = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(said.contains("file too large")) << said.toStdString();
    EXPECT_TRUE(said.contains(data.filePath("store.sqlite"))) << said.toStdString();
}

} // namespace
