/*
 * Answers POST /upload by reading the multipart body part by part. answer() streams the first
 * "file" part into an IncomingUpload in the store's files folder and keeps the first "token" and
 * "key" parts as short strings. It then checks the form, makes a key when none is given, hands the
 * file to the store and turns the store's verdict into a JSON status. pathRule() has the
 * connection loop pass the body on as it arrives, and install() clears leftover temporary uploads
 * before the route exists.
 */
#include "UploadApi.h"

#include "AccountApi.h"
#include "DemoStore.h"
#include "HttpReply.h"
#include "HttpServer.h"
#include "IncomingUpload.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <memory>
#include <optional>

namespace sandbox {

namespace {

// A token or a key is far shorter: a longer one is kept only as far as it shows that it is
// neither, so that a form field is never a second copy of a large body.
constexpr size_t kMostFieldBytes = 4096;

// The form as its parts are read: the first part of each name counts.
struct UploadForm {
    std::optional<std::string> token;
    std::optional<std::string> key;
    std::unique_ptr<IncomingUpload> file;
    std::string fileName;
    // Points into token or key while that part's bytes arrive; stays null for any other part, so
    // that part's bytes are dropped.
    std::string* field = nullptr; // the token or key being read
    bool inFile = false;
};

void answer(DemoStore& store, const httplib::Request& req, httplib::Response& res,
            const httplib::ContentReader& reader) {
    if (!req.is_multipart_form_data()) {
        HttpReply::json(res, {{"error", "multipart/form-data expected"}}, 400);
        return;
    }
    UploadForm form;
    const bool read = reader(
        [&](const httplib::MultipartFormData& part) {
            // Every new part starts unread. A second "file", "token" or "key" part, or a part with
            // another name, leaves field null and inFile false, so its data is ignored.
            form.field = nullptr;
            form.inFile = false;
            if (part.name == "file" && !form.file) {
                form.file = std::make_unique<IncomingUpload>(store.filesDir());
                form.fileName = part.filename;
                form.inFile = true;
            } else if (part.name == "token" && !form.token) {
                form.field = &form.token.emplace();
            } else if (part.name == "key" && !form.key) {
                form.field = &form.key.emplace();
            }
            return true;
        },
        [&](const char* data, size_t size) {
            // A field grows to at most kMostFieldBytes + 1 bytes and then stops. With 4000 bytes
            // held, a 200-byte chunk appends 97 and reaches 4097, and later chunks are skipped, so
            // the kept length still shows the field was too long.
            if (form.inFile)
                form.file->write(data, size);
            else if (form.field && form.field->size() <= kMostFieldBytes)
                form.field->append(data, std::min(size, kMostFieldBytes + 1 - form.field->size()));
            return true;
        });
    if (!read) {
        HttpReply::json(res, {{"error", "multipart/form-data expected"}}, 400);
        return;
    }
    // A missing token becomes an empty string and is left for the store's verdict, so a missing
    // file is reported before any token problem.
    const QString token = HttpReply::text(form.token.value_or(std::string()));
    if (!form.file) {
        HttpReply::json(res, {{"error", "the part \"file\" is missing"}}, 400);
        return;
    }
    QString why;
    // A file not written whole skips the empty-file check and goes straight to the Failed branch,
    // carrying the reason finish() gave.
    const bool whole = form.file->finish(&why);
    if (whole && form.file->size() == 0) {
        HttpReply::json(res, {{"error", "empty file"}}, 400);
        return;
    }
    QString key = HttpReply::text(form.key.value_or(std::string())).trimmed();
    if (key.isEmpty()) {
        // An absent key is made from 14 digits of local time and six random digits. The upload's
        // name suffix is added when it is a safe key of at most four characters: "a.JPG" adds
        // ".jpg", "b.jpeg" adds ".jpeg", and a name with no dot offers itself whole.
        const QString suffix = HttpReply::text(form.fileName).section('.', -1).toLower();
        key = QDateTime::currentDateTime().toString("yyyyMMddHHmmss") +
              QString::number(QRandomGenerator::global()->bounded(100000, 999999)) +
              (AccountApi::isSafeKey(suffix) && suffix.size() <= 4 ? '.' + suffix : QString());
    }
    if (!AccountApi::isSafeKey(key)) {
        HttpReply::json(res, {{"error", "invalid key"}}, 400);
        return;
    }
    // Refused as a cloud store refuses a scoped token's upload: the status and a reason.
    switch (whole ? store.keepUpload(token, key, *form.file, &why) : UploadShelf::Upload::Failed) {
    case UploadShelf::Upload::Stored:
        // Only a stored upload marks the store changed. The answer carries the file's digest as
        // "hash".
        store.changedBy(QStringLiteral("upload"));
        HttpReply::json(res, {{"key", key}, {"hash", form.file->digest()}});
        return;
    case UploadShelf::Upload::BadToken:
        HttpReply::json(res, {{"error", "invalid upload token"}}, 401);
        return;
    case UploadShelf::Upload::TokenUsed:
        HttpReply::json(res, {{"error", "the upload token has stored its file already"}}, 401);
        return;
    case UploadShelf::Upload::KeyTaken:
        HttpReply::json(res, {{"error", "file exists"}}, 409);
        return;
    case UploadShelf::Upload::OverQuota:
        HttpReply::json(res, {{"error", "the upload space is full"}}, 507);
        return;
    case UploadShelf::Upload::Failed:
        break;
    }
    // Only a file kept whole is answered as stored.
    qWarning("sandbox: upload %s refused, it cannot be kept: %s", qPrintable(key), qPrintable(why));
    HttpReply::json(res, {{"error", "cannot store the file"}}, 500);
}

} // namespace

RequestFramer::PathRule UploadApi::pathRule() {
    RequestFramer::PathRule rule;
    rule.path = "/upload";
    rule.mostBodyBytes = mostBodyBytes;
    rule.readAsItGoes = true;
    return rule;
}

void UploadApi::install(HttpServer& http, DemoStore& store) {
    IncomingUpload::removeLeftovers(store.filesDir());
    http.Post("/upload",
              [&store](const httplib::Request& req, httplib::Response& res,
                       const httplib::ContentReader& reader) { answer(store, req, res, reader); });
}

} // namespace sandbox
