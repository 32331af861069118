// How the sandbox takes request bodies: an API form within one limit, refused in the envelope past
// it; an upload's file written out as it is read, whatever the order of the form's parts.
#include "RawConnection.h"
#include "SandboxCalls.h"
#include "SandboxServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

namespace {

using sandbox::test::bodyOf;
using sandbox::test::RawConnection;

class SandboxRequestBodiesTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    void start() {
        server.reset();
        sandbox::SandboxConfig config = sandbox::SandboxConfig::defaults();
        config.port = 0;
        config.logRequests = false;
        config.dataDir = dataDir.path();
        server = std::make_unique<sandbox::SandboxServer>(config);
        QString error;
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
    }

    std::string uploadToken() { return sandbox::test::uploadToken(server->port()); }

    // A multipart body of the given parts, "name", then the part's own header lines and content.
    static std::string multipart(const std::vector<std::pair<std::string, std::string>>& parts) {
        std::string body;
        for (const auto& [disposition, content] : parts)
            body += "--b\r\nContent-Disposition: form-data; " + disposition + "\r\n\r\n" + content +
                    "\r\n";
        return body + "--b--\r\n";
    }

    httplib::Result upload(const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        client.set_read_timeout(10, 0);
        return client.Post("/upload", body, "multipart/form-data; boundary=b");
    }

    QTemporaryDir dataDir;
    std::unique_ptr<sandbox::SandboxServer> server;
};

// One limit for an API form, 8 KB: a longer body is refused before it is read, with 413 and the
// envelope the app reads, and the connection closed. A form up to the limit is read.
TEST_F(SandboxRequestBodiesTest, AnApiFormPastItsLimitIsRefusedInTheEnvelope) {
    const std::string head = "POST /qvb-api/1.1.1/user/login HTTP/1.1\r\nHost: x\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::string atLimit = "phone=" + std::string(8192 - 6, '1');
    const struct {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"at the limit", head + "Content-Length: 8192\r\n\r\n" + atLimit, "200"},
        {"a byte past it", head + "Content-Length: 8193\r\n\r\n" + atLimit + "1", "413"},
        {"declared past it, waiting for leave to send",
         head + "Expect: 100-continue\r\nContent-Length: 9000\r\n\r\n", "413"},
        {"chunked past it",
         head + "Transfer-Encoding: chunked\r\n\r\n2001\r\n" + atLimit + "1\r\n0\r\n\r\n", "413"},
    };
    for (const auto& c : cases) {
        RawConnection connection(server->port());
        ASSERT_TRUE(connection.send(c.request)) << c.what;
        const std::string answer = connection.answer();
        EXPECT_EQ(answer.substr(0, 12), std::string("HTTP/1.1 ") + c.status) << c.what;
        const QJsonObject envelope =
            QJsonDocument::fromJson(QByteArray::fromStdString(bodyOf(answer))).object();
        if (std::string(c.status) == "200") {
            EXPECT_EQ(envelope.value("code").toString(), "-1") << c.what << ": signed wrong";
            continue;
        }
        EXPECT_NE(answer.find("Content-Type: application/json"), std::string::npos) << c.what;
        EXPECT_EQ(envelope.value("code").toString(), "413") << c.what;
        EXPECT_EQ(envelope.value("message").toString(),
                  QStringLiteral("请求内容过长：最多 8192 字节"))
            << c.what;
        EXPECT_TRUE(envelope.contains("data")) << c.what;
        EXPECT_TRUE(connection.ended()) << c.what;
    }
}

// The file part is written out as it is read: it is kept whole wherever it stands among the
// parts, the boundary's letters inside it (not after a line end) are no boundary, and the first
// part of a name counts.
TEST_F(SandboxRequestBodiesTest, AnUploadIsKeptWhateverTheOrderOfItsParts) {
    std::string photo;
    for (int i = 0; i < 300'000; ++i)
        photo += char(i % 253);
    photo += "--b--\r\n-b\r\n";
    const std::string token = uploadToken();
    const auto res = upload(multipart({
        {R"(name="file"; filename="a.jpg")", photo},
        {R"(name="key")", "ordered.jpg"},
        {R"(name="file"; filename="b.jpg")", "a second file"},
        {R"(name="token")", token},
        {R"(name="key")", "second.jpg"},
    }));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    const QJsonObject answer =
        QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
    EXPECT_EQ(answer.value("key").toString(), "ordered.jpg");
    EXPECT_EQ(answer.value("hash").toString(),
              QCryptographicHash::hash(QByteArray::fromStdString(photo), QCryptographicHash::Md5)
                  .toHex());
    httplib::Client client("127.0.0.1", server->port());
    const auto kept = client.Get("/files/ordered.jpg");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->body == photo);
    // Nothing but the kept file is left in the folder.
    EXPECT_EQ(QDir(dataDir.filePath("files")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"ordered.jpg"});
}

// A form field is never a second copy of a large body: a key longer than any key is refused as
// one, and an upload without a file says so.
TEST_F(SandboxRequestBodiesTest, AnUploadsFieldsAreRefusedAlikeWhateverTheirLength) {
    const std::string token = uploadToken();
    const struct {
        const char* what;
        std::string body;
        int status;
        const char* error;
    } cases[] = {
        {"a long key",
         multipart({{R"(name="token")", token},
                    {R"(name="key")", std::string(1'000'000, 'k')},
                    {R"(name="file"; filename="a.jpg")", "bytes"}}),
         400, "invalid key"},
        {"a long token",
         multipart({{R"(name="token")", std::string(1'000'000, 't')},
                    {R"(name="key")", "k.jpg"},
                    {R"(name="file"; filename="a.jpg")", "bytes"}}),
         401, "invalid upload token"},
        {"no file", multipart({{R"(name="token")", token}, {R"(name="key")", "k.jpg"}}), 400,
         "the part \"file\" is missing"},
        {"an empty file",
         multipart({{R"(name="token")", token}, {R"(name="file"; filename="a.jpg")", ""}}), 400,
         "empty file"},
    };
    for (const auto& c : cases) {
        const auto res = upload(c.body);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what;
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(res->body))
                      .object()
                      .value("error")
                      .toString(),
                  c.error)
            << c.what;
    }
    EXPECT_EQ(QDir(dataDir.filePath("files")).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// An upload cut off by a stop leaves its temporary file; the next start removes it, and keeps the
// files that were kept.
TEST_F(SandboxRequestBodiesTest, WhatAnUploadCutOffLeftIsRemovedAtTheNextStart) {
    ASSERT_EQ(upload(multipart({{R"(name="token")", uploadToken()},
                                {R"(name="key")", "kept.jpg"},
                                {R"(name="file"; filename="a.jpg")", "kept"}}))
                  ->status,
              200);
    server.reset();
    const QString left = dataDir.filePath("files/.incoming-AbC123");
    {
        QFile file(left);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half of a file");
    }
    start();
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(QFile::exists(dataDir.filePath("files/kept.jpg")));
}

} // namespace
