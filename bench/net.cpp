// The request layer's own costs (signing, form encoding, envelope reading) and what it adds to a
// round trip on loopback compared with a bare QNetworkAccessManager request. Both sides put the
// same bytes on the wire (the same signed form, the same headers) and get the same uncompressed
// answer, which both read as JSON; BM_RoundTripRatio prints client / bare (target: at most 1.15).
#include "kit/network/HttpTransport.h"
#include "kit/screens/Application.h"
#include "kit/screens/Window.h"
#include "net/HttpClient.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <thread>

namespace {

const QVariantMap kParameters{{"pageNo", 1},
                              {"pageSize", 20},
                              {"city", QStringLiteral("成都市")},
                              {"token", QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90")},
                              {"keyword", QStringLiteral("火锅 & 串串")}};

const QByteArray kEnvelope =
    R"({"code":"0","message":"","data":{"data":[{"id":1,"name":"店","address":"路"},)"
    R"({"id":2,"name":"店","address":"路"}],"pageNo":1}})";

class LoopbackServer {
public:
    LoopbackServer() {
        // A type the server does not compress: brotli on every answer would dwarf, and hide,
        // what the request layer itself costs.
        m_server.Post(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kEnvelope.toStdString(), "application/octet-stream");
        });
        // Without it, delayed acknowledgements dominate a loopback round trip.
        m_server.set_tcp_nodelay(true);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        m_server.stop();
        m_thread.join();
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(QLatin1String(path));
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

LoopbackServer& server() {
    static LoopbackServer s;
    return s;
}

double clientRoundTrip(const QString& url) {
    const auto start = std::chrono::steady_clock::now();
    QEventLoop loop;
    bool ok = false;
    HttpClient::POSTWithFullUrl(
        nullptr, url, kParameters,
        [&](const kit::HttpOperation&, const QJsonValue& response) {
            ok = HttpClient::isSuccessResponse(response);
            loop.quit();
        },
        [&](const kit::HttpOperation&, const kit::HttpError&) { loop.quit(); });
    loop.exec();
    if (!ok)
        std::abort();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the layer sends for kParameters, made once: the bare side only puts it on the wire.
struct BareRequest {
    QNetworkRequest request;
    QByteArray body;
};

BareRequest bareRequest(const QString& url) {
    kit::HttpTransport transport;
    HttpClient::manager(transport, kParameters);
    BareRequest bare{QNetworkRequest(QUrl(url)), kit::HttpTransport::queryString(kParameters)};
    for (auto it = transport.requestHeaders().cbegin(); it != transport.requestHeaders().cend();
         ++it)
        bare.request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    bare.request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    return bare;
}

double bareRoundTrip(QNetworkAccessManager& manager, const BareRequest& bare) {
    const auto start = std::chrono::steady_clock::now();
    QNetworkReply* reply = manager.post(bare.request, bare.body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    if (answer.value(QStringLiteral("code")).toString() != QStringLiteral("0"))
        std::abort();
    delete reply;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Sign(benchmark::State& state) {
    const QString key = kit::Application::setting("appKey");
    const QString secret = kit::Application::setting("appSecret");
    for (auto _ : state)
        benchmark::DoNotOptimize(HttpClient::signWithParameter(kParameters, key, secret));
}
BENCHMARK(BM_Sign);

void BM_FormEncode(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(kit::HttpTransport::queryString(kParameters));
}
BENCHMARK(BM_FormEncode);

void BM_Envelope(benchmark::State& state) {
    kit::HttpOperation operation;
    int answers = 0;
    HttpSuccess success = [&](const kit::HttpOperation&, const QJsonValue& response) {
        answers += response.isObject();
    };
    for (auto _ : state)
        HttpClient::handleWithOperation(operation, kEnvelope, success);
    benchmark::DoNotOptimize(answers);
}
BENCHMARK(BM_Envelope);

void BM_RoundTripHttpClient(benchmark::State& state) {
    const QString url = server().url("page");
    for (auto _ : state)
        clientRoundTrip(url);
}
BENCHMARK(BM_RoundTripHttpClient)->Unit(benchmark::kMicrosecond);

void BM_RoundTripBare(benchmark::State& state) {
    QNetworkAccessManager manager;
    const BareRequest bare = bareRequest(server().url("page"));
    for (auto _ : state)
        bareRoundTrip(manager, bare);
}
BENCHMARK(BM_RoundTripBare)->Unit(benchmark::kMicrosecond);

// Both kinds alternate so that they see the same machine load; "ratio" is client / bare.
void BM_RoundTripRatio(benchmark::State& state) {
    QNetworkAccessManager manager;
    const QString url = server().url("page");
    const BareRequest request = bareRequest(url);
    double client = 0;
    double bare = 0;
    for (auto _ : state) {
        client += clientRoundTrip(url);
        bare += bareRoundTrip(manager, request);
    }
    const double n = double(state.iterations());
    state.counters["client_us"] = client / n * 1e6;
    state.counters["bare_us"] = bare / n * 1e6;
    state.counters["ratio"] = bare > 0 ? client / bare : 0;
}
BENCHMARK(BM_RoundTripRatio)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dataDir;
    kit::Application::setDataDirectory(dataDir.path());
    // The overlay is part of every request's cost, so there is a window to put it in.
    kit::Window window;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
