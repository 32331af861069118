// The built sandbox program under hostile clients and tight limits: limits are set on the child
// process only, so no root is needed.
#include "PictureMaker.h"
#include "RawConnection.h"
#include "SandboxProgram.h"
#include "SandboxServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/resource.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using sandbox::test::RawConnection;
using sandbox::test::SandboxProgram;
using sandbox::test::statusOf;

// HTTP/1.1 names its host in every request, once.
TEST(SandboxProgramLimits, ARequestWithoutOneHostIsRefused) {
    SandboxProgram program;
    ASSERT_TRUE(program.start());
    // Each case pairs a raw request with the status line expected; the HTTP/1.0 request without
    // Host is still answered "HTTP/1.1 200", since statusOf compares only the first twelve
    // characters and the server answers as HTTP/1.1.
    const struct {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"no Host", "GET /images/default.png HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},
        {"two", "GET /images/default.png HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", "HTTP/1.1 400"},
        {"one", "GET /images/default.png HTTP/1.1\r\nHost: a\r\n\r\n", "HTTP/1.1 200"},
        {"HTTP/1.0 has none", "GET /images/default.png HTTP/1.0\r\n\r\n", "HTTP/1.1 200"},
    };
    // Each case gets its own connection, so a socket the server closed after a refusal never
    // carries the next case.
    for (const auto& c : cases) {
        RawConnection connection(program.port());
        ASSERT_TRUE(connection.send(c.request)) << c.what;
        const std::string answer = connection.answer();
        EXPECT_EQ(statusOf(answer), c.status) << c.what;
        // Only refusals are checked for closing: the 400 must announce "Connection: close" and the
        // server must then really end the socket, which ended() sees as a zero-length or failed
        // read.
        if (std::string(c.status).ends_with("400")) {
            EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.what;
            EXPECT_TRUE(connection.ended()) << c.what;
        }
    }
}

TEST(SandboxProgramLimits, ConnectionTokensAreReadInAnyCase) {
    SandboxProgram program;
    ASSERT_TRUE(program.start());
    // staysOpen is true where the server must keep the socket for another request: HTTP/1.0 only
    // with a keep-alive token in any case, HTTP/1.1 unless a close token appears, alone or in a
    // list.
    const struct {
        const char* version;
        const char* header;
        bool staysOpen;
    } cases[] = {
        {"HTTP/1.0", "Connection: keep-alive\r\n", true},
        {"HTTP/1.0", "Connection: KEEP-ALIVE\r\n", true},
        {"HTTP/1.0", "Connection: Keep-Alive\r\n", true},
        {"HTTP/1.0", "", false},
        {"HTTP/1.1", "Connection: CLOSE\r\n", false},
        {"HTTP/1.1", "connection: Close\r\n", false},
        {"HTTP/1.1", "Connection: TE, close\r\n", false},
        {"HTTP/1.1", "Connection: keep-alive\r\n", true},
        {"HTTP/1.1", "", true},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.version) + ' ' + c.header;
        RawConnection connection(program.port());
        // An empty header string leaves out the Connection header, so the version's default
        // decides.
        ASSERT_TRUE(connection.send(std::string("GET /images/default.png ") + c.version +
                                    "\r\nHost: a\r\n" + c.header + "\r\n"))
            << what;
        const std::string answer = connection.answer();
        EXPECT_EQ(statusOf(answer), "HTTP/1.1 200") << what;
        // "Connection: close" must appear in the answer exactly when the connection is not to stay
        // open.
        EXPECT_EQ(answer.find("Connection: close") != std::string::npos, !c.staysOpen) << what;
        // Staying open is proved by a second request answered on the same socket, which
        // RawConnection never reopens.
        if (c.staysOpen) {
            ASSERT_TRUE(connection.send("GET /images/default.png HTTP/1.1\r\nHost: a\r\n\r\n"));
            EXPECT_EQ(statusOf(connection.answer()), "HTTP/1.1 200") << what;
        } else {
            EXPECT_TRUE(connection.ended()) << what;
        }
    }
}

// A second sandbox on a port taken says so and ends with status 1, leaving nothing in its data
// folder (nor making it); the first serves on.
TEST(SandboxProgramLimits, ASecondSandboxOnATakenPortExitsWithStatus1) {
    SandboxProgram first;
    ASSERT_TRUE(first.start());
    QTemporaryDir data;
    // Both an existing empty folder and a not-yet-made "new" inside it are tried; the empty
    // listing after the loop shows neither run wrote there nor created "new".
    for (const QString& folder : {data.path(), data.filePath("new")}) {
        SCOPED_TRACE(folder.toStdString());
        QProcess second;
        // Started directly rather than through SandboxProgram so it can be pointed at the first
        // one's port; --quit-after bounds its life should it start anyway.
        second.start(QStringLiteral(QVB_SANDBOX_PROGRAM), {"--port", QString::number(first.port()),
                                                           "--data", folder, "--quit-after", "30"});
        ASSERT_TRUE(second.waitForFinished(15000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 1);
        const QByteArray said = second.readAllStandardError();
        EXPECT_TRUE(said.contains("the port is taken")) << said.toStdString();
    }
    // Hidden is included so that dot files left behind would also fail the check.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    const auto res = first.get("/images/default.png");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

// A write past the file-size limit fails like a full disk: refused, nothing half kept, and the
// server serves on.
TEST(SandboxProgramLimits, AWriteBeyondTheFileSizeLimitIsRefusedAndTheServerServesOn) {
    SandboxProgram program;
    // The limit is set in the child before the program runs, so only the sandbox gets a 1 MB soft
    // and hard file-size limit.
    ASSERT_TRUE(program.start({}, [] {
        const rlimit fileSize{1024 * 1024, 1024 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
    }));
    // 2 MB of varied bytes, twice the limit, so its write must fail partway.
    std::string large;
    for (int i = 0; i < 2 * 1024 * 1024; ++i)
        large += char(i % 251);
    EXPECT_EQ(program.upload("large.jpg", large), 500);
    // A write past RLIMIT_FSIZE raises SIGXFSZ by default, so the process still running shows the
    // failure did not end it.
    EXPECT_EQ(program.process().state(), QProcess::Running);
    // A 404 shows no partial file was left under the key.
    const auto gone = program.get("/files/large.jpg");
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->status, 404);

    // 200 KB stays under the 1 MB limit, so the same server must now store it whole.
    const std::string small = large.substr(0, 200 * 1024);
    EXPECT_EQ(program.upload("small.jpg", small), 200);
    const auto kept = program.get("/files/small.jpg");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->status, 200);
    EXPECT_TRUE(kept->body == small);
}

TEST(SandboxProgramLimits, TheSoftDescriptorLimitIsRaisedToTheHardOne) {
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    // A child cannot be given a hard limit above the one it inherits, so the test needs at least
    // 512 itself.
    if (own.rlim_max < 512)
        GTEST_SKIP() << "a hard descriptor limit under 512";
    SandboxProgram program;
    ASSERT_TRUE(program.start({}, [] {
        // Soft 256, hard 512: the program is expected to raise its soft limit to 512 on its own.
        const rlimit files{256, 512};
        ::setrlimit(RLIMIT_NOFILE, &files);
    }));
    QFile limits(QStringLiteral("/proc/%1/limits").arg(program.process().processId()));
    ASSERT_TRUE(limits.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(limits.readAll());
    // The /proc limits line lists the soft value first, then the hard one.
    const QRegularExpressionMatch files =
        QRegularExpression(QStringLiteral("Max open files +(\\d+) +(\\d+)")).match(text);
    ASSERT_TRUE(files.hasMatch()) << text.toStdString();
    EXPECT_EQ(files.captured(1), "512");
    EXPECT_EQ(files.captured(2), "512");
}

// Out of descriptors, the clients that never finish their requests must not keep new ones out:
// the oldest of them is closed for each new client.
TEST(SandboxProgramLimits, AtTheDescriptorLimitTheOldestWaitingConnectionMakesRoom) {
    SandboxProgram program;
    // With only 128 descriptors, the 200 stalled clients below cannot all be held open at once.
    ASSERT_TRUE(program.start({}, [] {
        const rlimit files{128, 128};
        ::setrlimit(RLIMIT_NOFILE, &files);
    }));
    std::vector<std::unique_ptr<RawConnection>> partial;
    for (int i = 0; i < 200; ++i) {
        partial.push_back(std::make_unique<RawConnection>(program.port()));
        // Each request stops inside its head, so the server never sees it finish and never answers
        // it.
        ASSERT_TRUE(partial.back()->send("GET /images/default.png HTTP/1.1\r\nHo")) << i;
    }
    // Five fresh clients in turn must each be answered within 5 s, though every descriptor is
    // taken by stalled ones.
    for (int probe = 0; probe < 5; ++probe) {
        RawConnection fresh(program.port());
        ASSERT_TRUE(fresh.send("GET /images/default.png HTTP/1.1\r\nHost: a\r\n\r\n"));
        EXPECT_EQ(statusOf(fresh.answer(5000)), "HTTP/1.1 200") << "probe " << probe;
    }
    // The oldest stalled client is the first one evicted, so its socket must be seen to end.
    EXPECT_TRUE(partial.front()->ended(5000));
}

// However many ask at once for a picture not yet drawn, it is drawn once; its name is read as
// the number it holds.
TEST(SandboxPictures, APictureIsDrawnOnceHoweverManyAskAtOnce) {
    sandbox::SandboxConfig config = sandbox::SandboxConfig::defaults();
    // Port 0 lets the system pick a free port; server.port() reports the one chosen.
    config.port = 0;
    QTemporaryDir data;
    config.dataDir = data.path();
    sandbox::SandboxServer server(config);
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();

    // The counter is compared before and after, since other tests in the same process may already
    // have drawn pictures.
    const quint64 before = sandbox::PictureMaker::cardsDrawn();
    constexpr int askers = 24;
    std::atomic<int> ready{0};
    std::vector<std::string> etags(askers);
    std::vector<std::thread> threads;
    for (int i = 0; i < askers; ++i) {
        // Every thread spins until all 24 are ready, so the requests reach the server as close
        // together as possible.
        threads.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(20, 0);
            ++ready;
            while (ready < askers)
                std::this_thread::yield();
            // A failed or non-200 request leaves its ETag empty.
            if (const auto res = client.Get("/images/news-5.png"); res && res->status == 200)
                etags[size_t(i)] = res->get_header_value("ETag");
        });
    }
    for (std::thread& t : threads)
        t.join();
    // One drawing for all 24 requests, and the same ETag on every answer, show they shared one
    // result.
    EXPECT_EQ(sandbox::PictureMaker::cardsDrawn() - before, 1u);
    for (const std::string& etag : etags)
        EXPECT_EQ(etag, etags.front());

    httplib::Client client("127.0.0.1", server.port());
    const auto etagOf = [&](const char* path) {
        const auto res = client.Get(path);
        return res && res->status == 200 ? res->get_header_value("ETag") : std::string();
    };
    const quint64 drawn = sandbox::PictureMaker::cardsDrawn();
    // "1" and "01" name the same number, as do "5" and "005", so these share ETags with earlier
    // answers and together add exactly one drawing.
    const std::string one = etagOf("/images/mch-CD001-1.png");
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(etagOf("/images/mch-CD001-01.png"), one);
    EXPECT_EQ(etagOf("/images/news-005.png"), etags.front());
    EXPECT_EQ(sandbox::PictureMaker::cardsDrawn() - drawn, 1u);
    // An empty ETag means a non-200 answer: picture 3 lies past the pictures CD001 has.
    EXPECT_TRUE(etagOf("/images/mch-CD001-3.png").empty()) << "past its pictures";
}

} // namespace
