/*
 * Assembles and runs the sandbox server. A Private holds the settings, the demo store, the table
 * of signed API routes and the HTTP server, and its install registers the handlers once the store
 * has loaded. start binds the port, loads the store, installs the handlers and then runs the
 * serving loop on its own thread; stop ends the loop and joins the thread. API requests pass
 * through handleApi, which copies the form parameters, checks the appkey and sign headers against
 * sign() and hands the request to the matching route.
 */
#include "SandboxServer.h"

#include "AccountApi.h"
#include "ApiReply.h"
#include "ApiRequest.h"
#include "ApiRoutes.h"
#include "DemoStore.h"
#include "FileApi.h"
#include "HttpReply.h"
#include "HttpServer.h"
#include "MerchantApi.h"
#include "OrderApi.h"
#include "PictureApi.h"
#include "RouteApi.h"
#include "UploadApi.h"
#include "WalletApi.h"
#include "WebPages.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTextStream>

#include <httplib.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <thread>

namespace sandbox {

namespace {

// cpp-httplib answers a longer form itself, with 413 and nothing else; the connection loop
// refuses it first, in the envelope.
static_assert(ApiRequest::mostFormBytes <= CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH);

// Requests under this prefix get the API's body limit and JSON 413 envelope in httpLimits.
const char* const kApiPath = "/qvb-api/1.1.1/";
// The same path as a route pattern: its dots are literal.
const char* const kApiPattern = R"(/qvb-api/1\.1\.1/(.+))";

} // namespace

struct SandboxServer::Private {
    SandboxConfig config;
    DemoStore store;
    ApiRoutes routes;
    HttpServer http;
    // Built from store, so it must stay declared after it.
    PictureApi pictures{store};
    std::thread thread;
    int port = 0;

    explicit Private(const SandboxConfig& c)
        : config(c)
        , store(c)
        , http(httpLimits()) {}

    static HttpServer::Limits httpLimits() {
        HttpServer::Limits limits;
        RequestFramer::Limits& requests = limits.connections.requests;
        // Any path without its own rule may carry a body as large as an upload.
        requests.mostBodyBytes = UploadApi::mostBodyBytes;
        RequestFramer::PathRule api;
        api.path = kApiPath;
        api.mostBodyBytes = ApiRequest::mostFormBytes;
        api.tooLargeType = HttpReply::jsonType;
        // The refusal is built once, as compact JSON in the API's own failure shape with code 413,
        // so a client sees an over-long form like any other API error.
        api.tooLargeBody =
            QJsonDocument(
                ApiReply::fail(
                    QStringLiteral("请求内容过长：最多 %1 字节").arg(ApiRequest::mostFormBytes),
                    "413"))
                .toJson(QJsonDocument::Compact)
                .toStdString();
        requests.paths = {api, UploadApi::pathRule()};
        return limits;
    }

    QString baseUrl(const httplib::Request& req) const {
        // The Host header only names where this same client reached us; anything odd in it is
        // replaced rather than echoed into addresses.
        static const QRegularExpression hostPattern(
            QStringLiteral("^[A-Za-z0-9.\\-\\[\\]:]{1,255}$"));
        const QString host = HttpReply::text(req.get_header_value("Host"));
        // E.g. "localhost:18470" or "[::1]:8080" pass, while a Host holding a slash, space or
        // quote falls back to the configured host and the bound port.
        if (hostPattern.match(host).hasMatch())
            return "http://" + host;
        return QStringLiteral("http://%1:%2").arg(config.host).arg(port);
    }

    void handleApi(const httplib::Request& req, httplib::Response& res) {
        const QString path = HttpReply::text(req.matches[1]);
        // This one page is answered as HTML before any signature check.
        if (req.method == "GET" && path == "user/activity/list") {
            HttpReply::html(res, WebPages::activityList());
            return;
        }
        if (!routes.contains(path)) {
            HttpReply::json(res, ApiReply::fail(QStringLiteral("接口不存在：%1").arg(path), "404"),
                            404);
            return;
        }
        ApiRequest request;
        request.baseUrl = baseUrl(req);
        // params holds the query string and, for a urlencoded POST, the form fields, so both count
        // in the signature.
        for (const auto& [key, value] : req.params) {
            const QString k = HttpReply::text(key);
            // The signature cannot say which of two equal keys it covered.
            if (request.params.contains(k)) {
                HttpReply::json(res, ApiReply::fail(QStringLiteral("参数重复：%1").arg(k)));
                return;
            }
            request.params.insert(k, HttpReply::text(value));
        }
        const QString expected = sign(request.params, config.appKey, config.appSecret);
        // The appkey header must match exactly, while the sign hex may come in either case.
        if (HttpReply::text(req.get_header_value("appkey")) != config.appKey ||
            HttpReply::text(req.get_header_value("sign")).compare(expected, Qt::CaseInsensitive) !=
                0) {
            HttpReply::json(res, ApiReply::badSignature());
            return;
        }
        const std::optional<ApiAnswer> answer = routes.call(path, store, request);
        // The route's answer chooses both the HTTP status and the JSON body.
        res.status = answer->httpStatus();
        res.set_content(answer->toJson().toStdString(), HttpReply::jsonType);
    }

    void install() {
        MerchantApi::install(routes);
        AccountApi::install(routes);
        WalletApi::install(routes);
        OrderApi::install(routes);

        auto api = [this](const httplib::Request& req, httplib::Response& res) {
            handleApi(req, res);
        };
        // One handler serves both methods; the path after the prefix arrives as matches[1].
        http.Get(kApiPattern, api);
        http.Post(kApiPattern, api);
        pictures.install(http);
        UploadApi::install(http, store);
        FileApi::install(http, store);
        RouteApi::install(http);
        // The id is one to six digits, and the page's picture address is built from that same id
        // and this client's base URL.
        http.Get(R"(/html5/news/(\d{1,6})\.html)",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     const QString id = HttpReply::text(req.matches[1]);
                     const std::optional<QJsonObject> item = store.newsItem(id);
                     if (!item) {
                         res.status = 404;
                         HttpReply::html(res, QStringLiteral("<p>资讯不存在</p>"));
                         return;
                     }
                     HttpReply::html(res, WebPages::newsPage(*item, baseUrl(req) + "/images/news-" +
                                                                        id + ".png"));
                 });
        http.Get("/html5/invite.html", [](const httplib::Request&, httplib::Response& res) {
            HttpReply::html(res, WebPages::invitePage());
        });
        http.Get(R"(/html5/forapp/[^/]+\.html)",
                 [](const httplib::Request& req, httplib::Response& res) {
                     if (const auto html = WebPages::fixedPage(HttpReply::text(req.path))) {
                         HttpReply::html(res, *html);
                     } else {
                         res.status = 404;
                         HttpReply::html(res, QStringLiteral("<p>页面不存在</p>"));
                     }
                 });
        auto notFound = [](const httplib::Request& req, httplib::Response& res) {
            HttpReply::json(
                res,
                ApiReply::fail(QStringLiteral("not found: %1").arg(HttpReply::text(req.path)),
                               "404"),
                404);
        };
        // cpp-httplib tries handlers in the order they were registered, so these catch-alls must
        // stay last or they would shadow every route above.
        http.Get(".*", notFound);
        http.Post(".*", notFound);
        if (config.logRequests) {
            http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
                QTextStream(stdout) << HttpReply::text(req.method) << ' '
                                    << HttpReply::text(req.path) << ' ' << res.status << Qt::endl;
            });
        }
    }
};

SandboxServer::SandboxServer(const SandboxConfig& config)
    : d(std::make_unique<Private>(config)) {}

SandboxServer::~SandboxServer() {
    // Joins the serving thread before Private, which its handlers use, is destroyed.
    stop();
}

bool SandboxServer::start(QString* error, const QString& demoDir) {
    if (d->thread.joinable()) {
        *error = QStringLiteral("already running");
        return false;
    }
    // The port first: a start refused for a taken port leaves nothing in the data folder.
    const std::string host = HttpReply::utf8(d->config.host);
    // Cleared so that the errno read on failure comes from the bind.
    errno = 0;
    if (d->config.port == 0) {
        // HttpServer picks the port; the check below treats anything but a positive number as
        // failure.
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
        // The bound server is stopped again before the load error is returned.
        d->http.stopServing();
        return false;
    }
    // Handlers go in only after the store has loaded, since they serve from it.
    d->install();
    // Bound and listening already: connections queue until the thread accepts them, and a stop
    // before the thread gets going still ends it.
    d->thread = std::thread([this] { d->http.listen_after_bind(); });
    return true;
}

void SandboxServer::stop() {
    if (!d->thread.joinable())
        return;
    // Ends the serving loop so that join can return.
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
    // Added after the parameters, so a parameter named appkey is replaced by the configured key.
    sorted["appkey"] = appKey.toUtf8();
    QByteArray text = secret.toUtf8();
    // E.g. params {b: 2, a: 1}, appKey K and secret S give "Sa1appkeyKb2", since a < appkey < b in
    // byte order; its MD5 goes out as 32 upper-case hex digits.
    for (const auto& [key, value] : sorted)
        text += key + value;
    return QString::fromLatin1(
        QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace sandbox
