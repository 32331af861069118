/*
 * Serves stored uploads at /files/KEY. The key must pass AccountApi::isSafeKey before anything is
 * opened. Only regular files are sent, with a content type chosen from the key's extension, and
 * the open descriptor is handed to RequestStream::answerFile.
 */
#include "FileApi.h"

#include "AccountApi.h"
#include "DemoStore.h"
#include "HttpReply.h"
#include "HttpServer.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace sandbox {

namespace {

void answer(const DemoStore& store, const httplib::Request& req, httplib::Response& res) {
    const QString key = HttpReply::text(req.matches[1]);
    const int fd = AccountApi::isSafeKey(key)
                       ? ::open(QFile::encodeName(store.filesDir() + '/' + key).constData(),
                                O_RDONLY | O_CLOEXEC)
                       : -1;
    auto file = std::make_shared<const OpenFile>(fd);
    struct stat info {};
    // A refused key, a failed open or a non-regular file all get the same 404.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        HttpReply::json(res, {{"error", "not found"}}, 404);
        return;
    }
    // Takes the text after the last dot, lower-cased: "a.B.PNG" gives "png". A key without a dot
    // is taken whole, so it gets octet-stream.
    const QString suffix = key.section('.', -1).toLower();
    const char* type = suffix == "png"                       ? "image/png"
                       : suffix == "jpg" || suffix == "jpeg" ? "image/jpeg"
                                                             : "application/octet-stream";
    res.set_header("Cache-Control", "public, max-age=600");
    RequestStream::answerFile(req, res, std::move(file), size_t(info.st_size), type);
}

} // namespace

void FileApi::install(HttpServer& http, const DemoStore& store) {
    // The pattern matches a single path segment. The handler keeps a reference to store, so the
    // store must outlive the server.
    http.Get(R"(/files/([^/]+))", [&store](const httplib::Request& req, httplib::Response& res) {
        answer(store, req, res);
    });
}

} // namespace sandbox
