#include "kit/network/HttpTransport.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace {

// Files of this process may not grow beyond a size, as on a disk that is full, until it goes.
class FullDisk {
public:
    explicit FullDisk(rlim_t mostBytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{mostBytes, m_before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

// A download that cannot be written whole fails, and leaves no part of the file behind.
TEST(DownloadTest, AFileThatCannotBeWrittenWholeFailsAndLeavesNothing) {
    support::ApiPeer peer;
    peer.on(QStringLiteral("/big.bin"), [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.body = QByteArray(512 * 1024, 'x');
        reply.contentType = "application/octet-stream";
        return reply;
    });
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("big.bin"));
    bool saved = false;
    bool failed = false;
    QObject owner;
    {
        FullDisk full(64 * 1024);
        kit::HttpTransport().download(
            &owner, peer.url(QStringLiteral("big.bin")), path, {},
            [&](const kit::HttpOperation&, const QString&) { saved = true; },
            [&](const kit::HttpOperation&, const kit::HttpError&) { failed = true; });
        ASSERT_TRUE(support::waitFor([&] { return saved || failed; }));
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
