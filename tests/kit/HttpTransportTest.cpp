/*
 * Checks HttpTransport against local test peers: how parameters are escaped and sorted into a
 * query or form body, which headers go out, how failures are described, and how timeouts, lost
 * connections, size limits and aborts end a request. Most tests go through send, which starts one
 * request, waits for its first answer, then waits for the network to go idle and checks that
 * exactly one success or failure arrived. All transports here use the one shared
 * QNetworkAccessManager, so the fixture clears its connection cache after each test, and tests
 * that need fresh connections clear it themselves first.
 */
#include "kit/network/HttpTransport.h"

#include "support/ApiPeer.h"
#include "support/ClosingPeer.h"
#include "support/Harness.h"
#include "support/SilentPeer.h"
#include "support/UnmeasuredPeer.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>

#include <memory>
#include <optional>

using kit::HttpError;
using kit::HttpOperation;
using kit::HttpTransport;
using support::ApiPeer;

namespace {

// Records what send's callbacks heard: how many of each kind, and the last body, operation and
// error.
struct Outcome {
    int successes = 0;
    int failures = 0;
    QByteArray body;
    HttpOperation operation;
    std::optional<HttpError> error;
};

std::shared_ptr<Outcome> send(const HttpTransport& transport, const QByteArray& method,
                              const QString& url, const QVariantMap& parameters) {
    // Both callbacks hold the outcome by shared_ptr, so an answer arriving after send returns
    // still writes to live memory.
    auto outcome = std::make_shared<Outcome>();
    auto ok = [outcome](const HttpOperation& op, const QByteArray& body) {
        ++outcome->successes;
        outcome->operation = op;
        outcome->body = body;
    };
    auto fail = [outcome](const HttpOperation& op, const HttpError& error) {
        ++outcome->failures;
        outcome->operation = op;
        outcome->error = error;
    };
    // "UPLOAD" sends the parameters as a query-string body through upload; any method other than
    // GET or UPLOAD goes out as POST.
    if (method == "GET")
        transport.GET(nullptr, url, parameters, ok, fail);
    else if (method == "UPLOAD")
        transport.upload(nullptr, url, HttpTransport::queryString(parameters), {}, ok, fail);
    else
        transport.POST(nullptr, url, parameters, ok, fail);
    EXPECT_TRUE(support::waitFor([&] { return outcome->successes + outcome->failures > 0; }));
    // Nothing more may arrive for the same request.
    support::waitForNetworkIdle();
    EXPECT_EQ(outcome->successes + outcome->failures, 1);
    return outcome;
}

// Builds a handler that gives the same plain-text reply each time; delay and drop pass straight
// into the peer's reply.
ApiPeer::Handler answer(int status, QByteArray body, double delay = 0, bool drop = false) {
    return [=](const ApiPeer::Request&) {
        ApiPeer::Reply reply;
        reply.status = status;
        reply.body = body;
        reply.contentType = "text/plain";
        reply.delaySeconds = delay;
        reply.dropConnection = drop;
        return reply;
    };
}

// Idle keep-alive connections would hold the peer's worker threads until their read timeout.
class HttpTransportTest : public ::testing::Test {
protected:
    void TearDown() override {
        HttpTransport::sharedManager()->clearConnectionCache();
        m_peer.reset();
    }
    ApiPeer& peer() {
        // The peer starts on first use, so tests that never call peer() run no server.
        if (!m_peer)
            m_peer = std::make_unique<ApiPeer>();
        return *m_peer;
    }

private:
    std::unique_ptr<ApiPeer> m_peer;
};

} // namespace

TEST_F(HttpTransportTest, EscapesOutsideTheQuerySetKeepingSlashAndQuestionMark) {
    // Unreserved characters stay, ? and / are kept, other ASCII punctuation, the space and the %
    // itself are escaped, and non-ASCII text goes out as its escaped UTF-8 bytes.
    EXPECT_EQ(HttpTransport::percentEscape(QStringLiteral("aZ09-._~ :#[]@!$&'()*+,;=?/中%")),
              QByteArray("aZ09-._~%20%3A%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D?/"
                         "%E4%B8%AD%25"));
}

TEST_F(HttpTransportTest, NumbersAndTextsWithTheSameDigitsTravelAlike) {
    // An int and a string of the same digits give the same query; a double with no fraction prints
    // as an integer, and a value past 32 bits keeps every digit.
    EXPECT_EQ(HttpTransport::queryString({{"n", 10}}), HttpTransport::queryString({{"n", "10"}}));
    EXPECT_EQ(HttpTransport::queryString({{"n", 10.0}}), QByteArray("n=10"));
    EXPECT_EQ(HttpTransport::queryString({{"n", 2.5}}), QByteArray("n=2.5"));
    EXPECT_EQ(HttpTransport::queryString({{"n", qint64(13800138000)}}),
              QByteArray("n=13800138000"));
}

TEST_F(HttpTransportTest, PostSendsSortedFormBodyWithItsContentTypeAndHeaders) {
    peer().on("/form", answer(200, "ok"));
    HttpTransport transport;
    // This sets the header sign to ABC, as the request check below shows.
    transport.setValue("ABC", "sign");
    const auto outcome =
        send(transport, "POST", peer().url("form"), {{"b", 2}, {"a", "x y&z=中"}, {"B", "cap"}});
    ASSERT_EQ(outcome->successes, 1);
    EXPECT_EQ(outcome->body, QByteArray("ok"));
    const auto requests = peer().requestsTo("/form");
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests.front();
    EXPECT_EQ(r.method, "POST");
    // Keys come out in byte order, so uppercase B precedes a and b; the value of a is escaped in
    // the body and reads back unchanged once the peer decodes the form.
    EXPECT_EQ(r.body, QByteArray("B=cap&a=x%20y%26z%3D%E4%B8%AD&b=2"));
    EXPECT_EQ(r.form.value("a"), QStringLiteral("x y&z=中"));
    EXPECT_EQ(r.headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.headers.value("sign"), "ABC");
    EXPECT_FALSE(r.headers.value("accept-language").isEmpty());
    // The accept-language header carries quality weights, ;q=1 among them.
    EXPECT_TRUE(r.headers.value("accept-language").contains(";q=1"));
    EXPECT_TRUE(r.headers.value("user-agent").contains("Scale/"));
}

TEST_F(HttpTransportTest, GetJoinsParametersToTheUrlsOwnQuery) {
    peer().on("/list", answer(200, "[]"));
    HttpTransport transport;
    send(transport, "GET", peer().url("list"), {{"pageNo", 1}, {"city", "成都"}});
    send(transport, "GET", peer().url("list?x=1"), {{"a", "/?"}});
    send(transport, "GET", peer().url("list"), {});
    send(transport, "GET", peer().url("list"), {{"q", "a+b&c=d#e 中"}});
    const auto requests = peer().requestsTo("/list");
    ASSERT_EQ(requests.size(), 4u);
    // + is escaped too, so the server cannot read it as a space; the decoded value matches what
    // was sent.
    EXPECT_EQ(requests[3].target, "/list?q=a%2Bb%26c%3Dd%23e%20%E4%B8%AD");
    EXPECT_EQ(requests[3].form.value("q"), QStringLiteral("a+b&c=d#e 中"));
    // Parameters are sorted by key, city before pageNo, and the text goes out as escaped UTF-8.
    EXPECT_EQ(requests[0].target, "/list?city=%E6%88%90%E9%83%BD&pageNo=1");
    // Parameters join a URL that already has a query with &, and / and ? stay unescaped inside the
    // query.
    EXPECT_EQ(requests[1].target, "/list?x=1&a=/?");
    // With no parameters no question mark is added.
    EXPECT_EQ(requests[2].target, "/list");
}

TEST_F(HttpTransportTest, FailuresCarryTheirDescriptionStatusAndBody) {
    struct Case {
        const char* name;
        ApiPeer::Handler handler;
        QString description;
        int status;
        QByteArray body;
    };
    // The drop case cuts the connection partway through the body, so it has no status; its status
    // of 0 skips the status and body checks below.
    const std::vector<Case> cases = {
        {"500", answer(500, "boom"), "Request failed: internal server error (500)", 500, "boom"},
        {"404", answer(404, "{\"detail\":1}"), "Request failed: not found (404)", 404,
         "{\"detail\":1}"},
        {"403", answer(403, ""), "Request failed: forbidden (403)", 403, ""},
        {"drop", answer(200, "{\"code\":", 0, true), "The network connection was lost.", 0, {}},
    };
    HttpTransport transport;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer().on(QStringLiteral("/%1").arg(c.name), c.handler);
        const auto outcome = send(transport, "POST", peer().url(c.name), {{"a", 1}});
        ASSERT_EQ(outcome->failures, 1);
        EXPECT_EQ(outcome->error->description(), c.description);
        // HTTP statuses and connection failures alike carry the transport's own error domain.
        EXPECT_EQ(outcome->error->domain, HttpTransport::ErrorDomain);
        if (c.status) {
            EXPECT_EQ(outcome->error->statusCode, c.status);
            EXPECT_EQ(outcome->error->body, c.body);
            // The failure's operation holds the same body as the error.
            EXPECT_EQ(outcome->operation.responseData, c.body);
        }
    }
}

TEST_F(HttpTransportTest, AnAnswerThatNeverComesTimesOut) {
    peer().on("/slow", answer(200, "late", -1));
    HttpTransport transport;
    // The 0.3-second timeout ends the request before the peer answers.
    transport.setTimeoutInterval(0.3);
    const auto outcome = send(transport, "GET", peer().url("slow"), {});
    ASSERT_EQ(outcome->failures, 1);
    EXPECT_EQ(outcome->error->description(), "The request timed out.");
    EXPECT_EQ(outcome->error->code, HttpError::TimedOut);
}

TEST_F(HttpTransportTest, AClosedPortCannotBeReached) {
    QTcpServer probe;
    // Listening and then closing yields a local port on which nothing listens afterwards.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/x").arg(probe.serverPort());
    probe.close();
    HttpTransport transport;
    const auto outcome = send(transport, "POST", url, {});
    ASSERT_EQ(outcome->failures, 1);
    EXPECT_EQ(outcome->error->description(), "Could not connect to the server.");
}

// Qt sends a request again by itself when its connection closes after the request went and
// before the answer began. One that is not repeatable reaches the server once and fails as a lost
// connection, on a fresh connection as on a kept-alive one.
TEST_F(HttpTransportTest, ARequestThatIsNotRepeatableIsSentOnceWhenTheServerHangsUp) {
    struct Case {
        const char* method;
        bool repeatable;
        bool keptAlive;
    };
    for (const Case& c :
         {Case{"POST", false, false}, Case{"POST", false, true}, Case{"UPLOAD", false, false},
          Case{"UPLOAD", false, true}, Case{"POST", true, false}, Case{"POST", true, true}}) {
        SCOPED_TRACE(std::string(c.method) + (c.repeatable ? " repeatable" : " once") +
                     (c.keptAlive ? ", kept-alive connection" : ", fresh connection"));
        // Each case starts with no cached connection, so only the kept-alive cases reuse one,
        // opened by the GET below.
        HttpTransport::sharedManager()->clearConnectionCache();
        support::ClosingPeer closing;
        closing.hangUpOn("/write");
        HttpTransport transport;
        if (c.keptAlive) {
            ASSERT_EQ(send(transport, "GET", closing.url("before"), {})->successes, 1);
        }
        // Set after the warm-up GET, so only the write request carries this setting.
        transport.setRepeatable(c.repeatable);
        const auto outcome = send(transport, c.method, closing.url("write"), {{"amount", "100"}});
        const auto written = closing.requestsTo("/write");
        ASSERT_FALSE(written.isEmpty());
        EXPECT_EQ(written.front().body, QByteArray("amount=100"));
        // The peer records whether the write came on a reused connection, which must match the
        // case.
        EXPECT_EQ(written.front().reused, c.keptAlive);
        ASSERT_EQ(outcome->failures, 1);
        if (c.repeatable) {
            // What the peer provokes: a second one, on a connection of its own.
            EXPECT_GT(written.size(), 1);
            continue;
        }
        // Not repeatable: the peer saw the write exactly once, and the failure is a lost
        // connection whether the connection was fresh or reused.
        EXPECT_EQ(written.size(), 1);
        EXPECT_EQ(outcome->error->code, HttpError::NetworkConnectionLost);
        EXPECT_EQ(outcome->error->description(), "The network connection was lost.");
    }
}

TEST_F(HttpTransportTest, StatusDescriptions) {
    EXPECT_EQ(HttpTransport::statusDescription(500), "Request failed: internal server error (500)");
    // Codes without a name of their own fall back to client error for 4xx and server error for
    // 5xx.
    EXPECT_EQ(HttpTransport::statusDescription(418), "Request failed: client error (418)");
    EXPECT_EQ(HttpTransport::statusDescription(599), "Request failed: server error (599)");
}

TEST_F(HttpTransportTest, AnOwnerThatGoesFirstAbortsItsRequestAndHearsNothing) {
    support::SilentPeer silent;
    peer().on("/quick", answer(200, "ok"));
    HttpTransport transport;
    int answers = 0;
    int dropped = 0;
    auto heard = [&](auto&&...) { ++answers; };

    auto owner = std::make_unique<QObject>();
    // The third callback hears that the request was dropped because its owner went.
    transport.GET(owner.get(), silent.url("held"), {}, heard, heard, [&] { ++dropped; });
    // Waiting for the blank line means the whole request head has reached the peer before the
    // owner goes.
    ASSERT_TRUE(support::waitFor([&] { return silent.received().contains("\r\n\r\n"); }));
    owner.reset();
    // Destroying the owner calls the drop callback at once, before any event loop runs.
    EXPECT_EQ(dropped, 1);
    // The server sees the connection go, and no reply is left waiting.
    EXPECT_TRUE(support::waitFor([&] { return silent.closedByClient() == 1; }));
    // Aborted replies are deleted later; delivering the deferred deletes lets the check below find
    // the manager with no replies left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(HttpTransport::sharedManager()->findChildren<QNetworkReply*>().isEmpty());
    EXPECT_EQ(answers, 0);

    // An owner that outlives its answer hears it once; going later changes nothing.
    owner = std::make_unique<QObject>();
    transport.POST(owner.get(), peer().url("quick"), {}, heard, heard, [&] { ++dropped; });
    ASSERT_TRUE(support::waitFor([&] { return answers == 1; }));
    owner.reset();
    support::waitForNetworkIdle();
    EXPECT_EQ(answers, 1);
    // No drop is reported for an owner that goes after its answer, so the count stays at 1.
    EXPECT_EQ(dropped, 1);
}

TEST_F(HttpTransportTest, AnAnswerOverTheSizeLimitFailsWithoutItsBody) {
    // The limit is process-wide, so the old value is saved and restored at the end; the last check
    // shows the default is 16 MiB.
    const qint64 saved = HttpTransport::maximumResponseSize();
    HttpTransport::setMaximumResponseSize(1024 * 1024);
    const QByteArray big(2 * 1024 * 1024, 'x');
    const QByteArray fits(1024 * 1024, 'y');
    peer().on("/big", answer(200, big));
    peer().on("/bigError", answer(500, big));
    peer().on("/fits", answer(200, fits));
    support::UnmeasuredPeer unmeasured(big);
    HttpTransport transport;
    // Told by its length, by an error status, and found out only while it arrives.
    for (const QString& url : {peer().url("big"), peer().url("bigError"), unmeasured.url("big")}) {
        SCOPED_TRACE(url.toStdString());
        const auto outcome = send(transport, "GET", url, {});
        ASSERT_EQ(outcome->failures, 1);
        EXPECT_EQ(outcome->error->code, HttpError::ResponseTooLarge);
        EXPECT_EQ(outcome->error->description(), "The response exceeds the maximum size.");
        // Neither the error nor the operation keeps any part of the oversized body.
        EXPECT_TRUE(outcome->error->body.isEmpty());
        EXPECT_TRUE(outcome->operation.responseData.isEmpty());
    }
    const auto outcome = send(transport, "GET", peer().url("fits"), {});
    // A body of exactly 1 MiB still succeeds, so a response the size of the limit is allowed.
    EXPECT_EQ(outcome->successes, 1);
    EXPECT_EQ(outcome->body.size(), fits.size());
    HttpTransport::setMaximumResponseSize(saved);
    EXPECT_EQ(HttpTransport::maximumResponseSize(), 16 * 1024 * 1024);
}

TEST_F(HttpTransportTest, RequestsInFlightAreAbortedWithoutAWord) {
    support::SilentPeer silent;
    HttpTransport transport;
    int heard = 0;
    auto any = [&](auto&&...) { ++heard; };
    transport.GET(nullptr, silent.url("a"), {}, any, any);
    transport.POST(nullptr, silent.url("b"), {{"x", 1}}, any, any);
    // Both requests have reached the silent peer, each on its own connection, before the abort.
    ASSERT_TRUE(support::waitFor(
        [&] { return silent.connections() == 2 && silent.received().count("HTTP/1.1") == 2; }));
    HttpTransport::abortRequestsInFlight();
    EXPECT_TRUE(support::waitFor([&] { return silent.closedByClient() == 2; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    support::waitForNetworkIdle();
    // abortRequestsInFlight calls neither the success nor the failure callback.
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(HttpTransport::sharedManager()->findChildren<QNetworkReply*>().isEmpty());
}

namespace {

// Qt takes a plain function pointer as message handler, so the captured lines live in this global
// rather than in the capture object.
QStringList g_log;
void keepLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_log << message;
}

// What Qt writes to the log while the capture lives.
class LogCapture {
public:
    // Starting a capture clears the lines of any earlier one; the handler it replaces comes back
    // on destruction.
    LogCapture() {
        g_log.clear();
        m_previous = qInstallMessageHandler(keepLog);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return g_log; }

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace

// A reply learns of its failure a moment before it finishes. Whatever stops it in that moment (its
// owner going, the app stopping every request) must not abort it: the log would say that Qt was
// told of a second error.
TEST_F(HttpTransportTest, AReplyThatHasJustFailedIsNotAbortedAgain) {
    enum class Stop { OwnerGoes, EveryRequestStops };
    for (Stop stop : {Stop::OwnerGoes, Stop::EveryRequestStops}) {
        SCOPED_TRACE(int(stop));
        HttpTransport::sharedManager()->clearConnectionCache();
        support::ClosingPeer closing;
        closing.hangUpOn("/fails");
        HttpTransport transport;
        int heard = 0;
        int dropped = 0;
        auto any = [&](auto&&...) { ++heard; };
        auto owner = std::make_unique<QObject>();
        LogCapture log;
        transport.GET(owner.get(), closing.url("fails"), {}, any, any, [&] { ++dropped; });
        // At this point the GET's reply is the only one the shared manager holds, so it can be
        // found among its children.
        const auto replies = HttpTransport::sharedManager()->findChildren<QNetworkReply*>();
        ASSERT_EQ(replies.size(), 1);
        QNetworkReply* reply = replies.front();
        bool failed = false;
        // Runs on the reply's errorOccurred signal, inside the moment between failure and finish,
        // and stops the request one way or the other.
        QObject::connect(reply, &QNetworkReply::errorOccurred, reply, [&] {
            failed = true;
            if (stop == Stop::OwnerGoes)
                owner.reset();
            else
                HttpTransport::abortRequestsInFlight();
        });
        ASSERT_TRUE(support::waitFor([&] { return failed; }));
        support::waitForNetworkIdle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString& line : log.lines())
            EXPECT_FALSE(line.contains("must only be called once")) << line.toStdString();
        EXPECT_EQ(heard, 0);
        // Only the owner going calls the drop callback; stopping every request calls none.
        EXPECT_EQ(dropped, stop == Stop::OwnerGoes ? 1 : 0);
        // Either way the failed reply is gone once deferred deletes have run.
        EXPECT_TRUE(HttpTransport::sharedManager()->findChildren<QNetworkReply*>().isEmpty());
    }
}
