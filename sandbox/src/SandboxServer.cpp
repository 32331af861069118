#include "SandboxServer.h"

#include "AccountApi.h"
#include "ApiReply.h"
#include "ApiRequest.h"
#include "ApiRoutes.h"
#include "DemoStore.h"
#include "HttpServer.h"
#include "MerchantApi.h"
#include "OrderApi.h"
#include "PictureMaker.h"
#include "RouteMaker.h"
#include "WalletApi.h"
#include "WebPages.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>

#include <httplib.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace sandbox {

namespace {

constexpr const char* jsonType = "application/json; charset=utf-8";
constexpr const char* htmlType = "text/html; charset=utf-8";
constexpr size_t maxUploadBytes = 8 * 1024 * 1024;

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
std::string ss(const QString& s) {
    return s.toUtf8().toStdString();
}

void sendJson(httplib::Response& res, const QJsonObject& body, int status = 200) {
    res.status = status;
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), jsonType);
}

void sendHtml(httplib::Response& res, const QString& html) {
    res.set_content(ss(html), htmlType);
}

struct Picture {
    QByteArray png;
    std::string etag;
};

// What a picture's name asks for, read before anything is drawn.
struct PictureOrder {
    QString key; // the name with its numbers written plainly: one picture, one key
    QString title, caption, seed;
    int width = 0, height = 0;
};

// One picture, drawn by the first to ask for it while the others asking wait for it.
struct PictureSlot {
    std::once_flag drawn;
    Picture picture;
};

} // namespace

struct SandboxServer::Private {
    SandboxConfig config;
    DemoStore store;
    ApiRoutes routes;
    HttpServer http;
    std::thread thread;
    int port = 0;
    std::mutex picturesMutex;
    QHash<QString, std::shared_ptr<PictureSlot>> pictures; // by PictureOrder::key

    explicit Private(const SandboxConfig& c)
        : config(c)
        , store(c)
        , http(httpLimits()) {}

    static HttpServer::Limits httpLimits() {
        HttpServer::Limits limits;
        limits.connections.requests.mostBodyBytes = maxUploadBytes;
        return limits;
    }

    QString baseUrl(const httplib::Request& req) const {
        // The Host header only names where this same client reached us; anything odd in it is
        // replaced rather than echoed into addresses.
        static const QRegularExpression hostPattern(
            QStringLiteral("^[A-Za-z0-9.\\-\\[\\]:]{1,255}$"));
        const QString host = qs(req.get_header_value("Host"));
        if (hostPattern.match(host).hasMatch())
            return "http://" + host;
        return QStringLiteral("http://%1:%2").arg(config.host).arg(port);
    }

    void handleApi(const httplib::Request& req, httplib::Response& res) {
        const QString path = qs(req.matches[1]);
        if (req.method == "GET" && path == "user/activity/list") {
            sendHtml(res, WebPages::activityList());
            return;
        }
        if (!routes.contains(path)) {
            sendJson(res, ApiReply::fail(QStringLiteral("接口不存在：%1").arg(path), "404"), 404);
            return;
        }
        ApiRequest request;
        request.baseUrl = baseUrl(req);
        for (const auto& [key, value] : req.params) {
            const QString k = qs(key);
            // The signature cannot say which of two equal keys it covered.
            if (request.params.contains(k)) {
                sendJson(res, ApiReply::fail(QStringLiteral("参数重复：%1").arg(k)));
                return;
            }
            request.params.insert(k, qs(value));
        }
        const QString expected = sign(request.params, config.appKey, config.appSecret);
        if (qs(req.get_header_value("appkey")) != config.appKey ||
            qs(req.get_header_value("sign")).compare(expected, Qt::CaseInsensitive) != 0) {
            sendJson(res, ApiReply::badSignature());
            return;
        }
        const std::optional<ApiAnswer> answer = routes.call(path, store, request);
        res.status = answer->httpStatus();
        res.set_content(answer->toJson().toStdString(), jsonType);
    }

    // Empty for a name that is no picture of the catalogue.
    std::optional<PictureOrder> readPictureName(const QString& name) const {
        static const QRegularExpression mchPattern(
            QStringLiteral("^mch-([A-Z]{2}\\d{3})-(m?)(\\d{1,6})$"));
        static const QRegularExpression itemPattern(QStringLiteral("^(news|trade)-(\\d{1,6})$"));
        PictureOrder order;
        // The catalogue never changes after loading: no lock.
        if (const auto m = mchPattern.match(name); m.hasMatch()) {
            const DemoMerchant* merchant = store.merchant(m.captured(1));
            if (!merchant)
                return std::nullopt;
            const int index = m.captured(3).toInt();
            const bool more = !m.captured(2).isEmpty();
            const int count = more ? merchant->morePictures : merchant->pictures;
            if (index > count || (index == 0 && more))
                return std::nullopt;
            order.key = QStringLiteral("mch-%1-%2%3").arg(m.captured(1), m.captured(2)).arg(index);
            order.seed = "mch-" + m.captured(1);
            order.title = merchant->name;
            order.caption = index == 0 ? QString() : order.title;
            order.width = more ? 600 : (index == 0 ? 300 : 750);
            order.height = more ? 600 : (index == 0 ? 225 : 394);
        } else if (const auto n = itemPattern.match(name); n.hasMatch()) {
            const QString id = QString::number(n.captured(2).toInt());
            order.key = order.seed = n.captured(1) + '-' + id;
            if (n.captured(1) == "news") {
                const auto item = store.newsItem(id);
                if (!item)
                    return std::nullopt;
                order.title = order.caption = item->value("title").toString();
                order.width = 750;
                order.height = 394;
            } else {
                for (const QJsonValue& v : store.trades()) {
                    if (v.toObject().value("id").toString() == id)
                        order.title = v.toObject().value("name").toString();
                }
                if (order.title.isEmpty())
                    return std::nullopt;
                order.width = order.height = 160;
            }
        } else if (name == QStringLiteral("default")) {
            // The service's stand-in for a merchant without photos.
            order.key = order.seed = name;
            order.title = QStringLiteral("趣V币");
            order.width = 750;
            order.height = 394;
        } else {
            return std::nullopt;
        }
        return order;
    }

    static Picture drawPicture(const PictureOrder& order) {
        Picture picture;
        picture.png =
            PictureMaker::card(order.title, order.caption, order.seed, order.width, order.height);
        picture.etag =
            '"' +
            QCryptographicHash::hash(picture.png, QCryptographicHash::Md5).toHex().toStdString() +
            '"';
        return picture;
    }

    void handleImage(const httplib::Request& req, httplib::Response& res) {
        const std::optional<PictureOrder> order = readPictureName(qs(req.matches[1]));
        if (!order) {
            sendJson(res, ApiReply::fail(QStringLiteral("图片不存在"), "404"), 404);
            return;
        }
        std::shared_ptr<PictureSlot> slot;
        {
            std::lock_guard lock(picturesMutex);
            std::shared_ptr<PictureSlot>& found = pictures[order->key]; // bounded by the catalogue
            if (!found)
                found = std::make_shared<PictureSlot>();
            slot = found;
        }
        std::call_once(slot->drawn, [&] { slot->picture = drawPicture(*order); });
        const Picture& picture = slot->picture;
        res.set_header("ETag", picture.etag);
        res.set_header("Cache-Control", "public, max-age=600");
        const std::string ifNoneMatch = req.get_header_value("If-None-Match");
        if (ifNoneMatch == "*" || ifNoneMatch.find(picture.etag) != std::string::npos) {
            res.status = 304;
            return;
        }
        res.set_content(picture.png.toStdString(), "image/png");
    }

    void handleUpload(const httplib::Request& req, httplib::Response& res) {
        if (!req.is_multipart_form_data()) {
            sendJson(res, {{"error", "multipart/form-data expected"}}, 400);
            return;
        }
        const QString token = qs(req.get_file_value("token").content);
        if (!req.has_file("file")) {
            sendJson(res, {{"error", "the part \"file\" is missing"}}, 400);
            return;
        }
        const httplib::MultipartFormData file = req.get_file_value("file");
        if (file.content.empty()) {
            sendJson(res, {{"error", "empty file"}}, 400);
            return;
        }
        QString key = qs(req.get_file_value("key").content).trimmed();
        if (key.isEmpty()) {
            const QString suffix = qs(file.filename).section('.', -1).toLower();
            key = QDateTime::currentDateTime().toString("yyyyMMddHHmmss") +
                  QString::number(QRandomGenerator::global()->bounded(100000, 999999)) +
                  (AccountApi::isSafeKey(suffix) && suffix.size() <= 4 ? '.' + suffix : QString());
        }
        if (!AccountApi::isSafeKey(key)) {
            sendJson(res, {{"error", "invalid key"}}, 400);
            return;
        }
        const QByteArray bytes = QByteArray::fromStdString(file.content);
        QString why;
        // Refused as a cloud store refuses a scoped token's upload: the status and a reason.
        switch (store.keepUpload(token, key, bytes, &why)) {
        case DemoStore::Upload::Stored:
            store.changedBy(QStringLiteral("upload"));
            sendJson(
                res,
                {{"key", key},
                 {"hash", QString::fromLatin1(
                              QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex())}});
            return;
        case DemoStore::Upload::BadToken:
            sendJson(res, {{"error", "invalid upload token"}}, 401);
            return;
        case DemoStore::Upload::TokenUsed:
            sendJson(res, {{"error", "the upload token has stored its file already"}}, 401);
            return;
        case DemoStore::Upload::KeyTaken:
            sendJson(res, {{"error", "file exists"}}, 409);
            return;
        case DemoStore::Upload::OverQuota:
            sendJson(res, {{"error", "the upload space is full"}}, 507);
            return;
        case DemoStore::Upload::Failed:
            break;
        }
        // Only a file kept whole is answered as stored.
        qWarning("sandbox: upload %s refused, it cannot be kept: %s", qPrintable(key),
                 qPrintable(why));
        sendJson(res, {{"error", "cannot store the file"}}, 500);
    }

    void handleFile(const httplib::Request& req, httplib::Response& res) {
        const QString key = qs(req.matches[1]);
        const int fd = AccountApi::isSafeKey(key)
                           ? ::open(QFile::encodeName(store.filesDir() + '/' + key).constData(),
                                    O_RDONLY | O_CLOEXEC)
                           : -1;
        auto file = std::make_shared<const OpenFile>(fd);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            sendJson(res, {{"error", "not found"}}, 404);
            return;
        }
        const QString suffix = key.section('.', -1).toLower();
        const char* type = suffix == "png"                       ? "image/png"
                           : suffix == "jpg" || suffix == "jpeg" ? "image/jpeg"
                                                                 : "application/octet-stream";
        res.set_header("Cache-Control", "public, max-age=600");
        // Sent from the file as the client takes it, never read whole.
        RequestStream::answerFile(req, res, std::move(file), size_t(info.st_size), type);
    }

    void handleRoute(const httplib::Request& req, httplib::Response& res) {
        const auto origin = RouteMaker::parse(qs(req.get_param_value("origin")));
        const auto destination = RouteMaker::parse(qs(req.get_param_value("destination")));
        if (!origin || !destination) {
            sendJson(
                res,
                {{"status", "0"}, {"info", "INVALID_PARAMS: origin and destination are lon,lat"}},
                400);
            return;
        }
        sendJson(res, RouteMaker::route(*origin, *destination));
    }

    void install() {
        MerchantApi::install(routes);
        AccountApi::install(routes);
        WalletApi::install(routes);
        OrderApi::install(routes);

        auto api = [this](const httplib::Request& req, httplib::Response& res) {
            handleApi(req, res);
        };
        http.Get(R"(/qvb-api/1\.1\.1/(.+))", api);
        http.Post(R"(/qvb-api/1\.1\.1/(.+))", api);
        http.Get(
            R"(/images/([A-Za-z0-9_-]+)\.png)",
            [this](const httplib::Request& req, httplib::Response& res) { handleImage(req, res); });
        http.Post("/upload", [this](const httplib::Request& req, httplib::Response& res) {
            handleUpload(req, res);
        });
        http.Get(R"(/files/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            handleFile(req, res);
        });
        http.Get("/route/driving", [this](const httplib::Request& req, httplib::Response& res) {
            handleRoute(req, res);
        });
        http.Get(R"(/html5/news/(\d{1,6})\.html)",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     const std::optional<QJsonObject> item = store.newsItem(qs(req.matches[1]));
                     if (!item) {
                         res.status = 404;
                         sendHtml(res, QStringLiteral("<p>资讯不存在</p>"));
                         return;
                     }
                     sendHtml(res, WebPages::newsPage(*item, baseUrl(req) + "/images/news-" +
                                                                 qs(req.matches[1]) + ".png"));
                 });
        http.Get("/html5/invite.html", [](const httplib::Request&, httplib::Response& res) {
            sendHtml(res, WebPages::invitePage());
        });
        http.Get(R"(/html5/forapp/[^/]+\.html)",
                 [](const httplib::Request& req, httplib::Response& res) {
                     if (const auto html = WebPages::fixedPage(qs(req.path))) {
                         sendHtml(res, *html);
                     } else {
                         res.status = 404;
                         sendHtml(res, QStringLiteral("<p>页面不存在</p>"));
                     }
                 });
        auto notFound = [](const httplib::Request& req, httplib::Response& res) {
            sendJson(res, ApiReply::fail(QStringLiteral("not found: %1").arg(qs(req.path)), "404"),
                     404);
        };
        http.Get(".*", notFound);
        http.Post(".*", notFound);
        if (config.logRequests) {
            http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
                QTextStream(stdout)
                    << qs(req.method) << ' ' << qs(req.path) << ' ' << res.status << Qt::endl;
            });
        }
    }
};

SandboxServer::SandboxServer(const SandboxConfig& config)
    : d(std::make_unique<Private>(config)) {}

SandboxServer::~SandboxServer() {
    stop();
}

bool SandboxServer::start(QString* error, const QString& demoDir) {
    if (d->thread.joinable()) {
        *error = QStringLiteral("already running");
        return false;
    }
    // The port first: a start refused for a taken port leaves nothing in the data folder.
    const std::string host = ss(d->config.host);
    errno = 0;
    if (d->config.port == 0) {
        d->port = d->http.bindToAnyPort(host);
    } else {
        d->port = d->http.bindToPort(host, d->config.port) ? d->config.port : -1;
    }
    if (d->port <= 0) {
        const int why = errno;
        *error = QStringLiteral("cannot listen on %1:%2: %3")
                     .arg(d->config.host)
                     .arg(d->config.port)
                     .arg(why == EADDRINUSE
                              ? QStringLiteral("the port is taken (is another sandbox running?)")
                              : QString::fromLocal8Bit(std::strerror(why)));
        return false;
    }
    if (!d->store.load(demoDir, error)) {
        d->http.stopServing();
        return false;
    }
    d->install();
    // Bound and listening already: connections queue until the thread accepts them, and a stop
    // before the thread gets going still ends it.
    d->thread = std::thread([this] { d->http.listen_after_bind(); });
    return true;
}

void SandboxServer::stop() {
    if (!d->thread.joinable())
        return;
    d->http.stopServing();
    d->thread.join();
}

int SandboxServer::port() const {
    return d->port;
}

DemoStore& SandboxServer::store() {
    return d->store;
}

QString SandboxServer::sign(const QHash<QString, QString>& params, const QString& appKey,
                            const QString& secret) {
    std::map<QByteArray, QByteArray> sorted; // QByteArray orders by bytes, as the app does
    for (auto it = params.begin(); it != params.end(); ++it)
        sorted[it.key().toUtf8()] = it.value().toUtf8();
    sorted["appkey"] = appKey.toUtf8();
    QByteArray text = secret.toUtf8();
    for (const auto& [key, value] : sorted)
        text += key + value;
    return QString::fromLatin1(
        QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace sandbox
