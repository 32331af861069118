/*
 * Drives HttpClient against the peer server. The tests cover parameter signing and MD5 digests,
 * and how POST and GET build the URL, body, query and headers. They also cover how each answer is
 * sorted into success or failure, and which toast, dialog or overlay it shows. Requests go through
 * the fixture's request(), which waits for exactly one callback. Where possible, expected
 * signatures come from the same signWithParameter instead of fixed values.
 */
#include "NetFixture.h"

#include "kit/screens/AlertView.h"
#include "kit/screens/StatusOverlay.h"
#include "net/TextDigest.h"
#include "session/QVBUserInfo.h"
#include "support/HeldAnswer.h"
#include "support/SilentPeer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>

using Status = kit::ReachabilityMonitor::Status;

namespace {
// Matches the appSecret that the fixture configures, so signatures computed here equal the ones
// the client sends.
const QString kSecret = QStringLiteral("0123456789abcdef0123456789abcdef");
}

TEST_F(NetTest, SignsTheSecretThenSortedKeysAndValuesWithTheConfiguredKey) {
    const QVariantMap params{{"b", 2}, {"a", 1}};
    // The secret comes first, then each key and its value in key order, with appkey and the
    // configured key slotted in even though params has no appkey.
    EXPECT_EQ(HttpClient::signedText(params, kSecret), kSecret + "a1ciismh49703305a0");
    EXPECT_EQ(HttpClient::signWithParameter(params, "ignored", kSecret),
              "1A924F6905CF171EFBB6F1CA7DF41FF3");
    // An "appkey" parameter is signed as the configured key; numbers sign as their digits.
    EXPECT_EQ(HttpClient::signWithParameter({{"appkey", "999"}, {"n", 10}}, "", kSecret),
              HttpClient::signWithParameter({{"n", "10"}}, "", kSecret));
    EXPECT_EQ(HttpClient::signWithParameter({{"n", 10}}, "", kSecret),
              "AA570E75F2B42B78EE7BD6EDA54383CF");
    // Capitals sort before small letters.
    EXPECT_EQ(HttpClient::signedText({{"b", "x"}, {"Z", "y"}}, ""), "Zyappkey12345678bx");
}

TEST_F(NetTest, DigestsAreUpperCaseMd5OfUtf8) {
    EXPECT_EQ(md5_32(QStringLiteral("中文")), "A7BAC2239FCDCB3A067903D8077C4A07");
    // The digest stops at the first NUL character, so anything after it leaves the result
    // unchanged.
    EXPECT_EQ(md5_32(QStringLiteral("中文") + QChar(0) + "tail"), md5_32(QStringLiteral("中文")));
    QJsonObject config = kit::Application::configuration();
    // passwordDigest reads passwordSalt from the application configuration, so the salt is set
    // before the call.
    config.insert("passwordSalt", "SALT12345");
    kit::Application::setConfiguration(config);
    EXPECT_EQ(passwordDigest("pw"), "5A763BDF7668A3CE39202D2A502E73B4");
}

TEST_F(NetTest, PostSendsTheSignedFormToBasePlusPath) {
    peer->replyEnvelope("user/login", QJsonObject{});
    const auto outcome = request("POST", "user/login", {{"b", 2}, {"a", 1}, {"appkey", "given"}});
    EXPECT_EQ(outcome->successes, 1);
    const auto requests = peer->requestsTo("user/login");
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests.front();
    // The body is form-encoded in key order and keeps the caller's appkey value. The appkey header
    // carries the configured key, and sign matches a signature computed without the caller's
    // appkey.
    EXPECT_EQ(r.body, QByteArray("a=1&appkey=given&b=2"));
    EXPECT_EQ(r.headers.value("appkey"), "12345678");
    EXPECT_EQ(r.headers.value("sign"),
              HttpClient::signWithParameter({{"b", 2}, {"a", 1}}, "", kSecret));
}

TEST_F(NetTest, PathsAreAppendedAsTheyAre) {
    // No slash is added or removed between the base and the path.
    EXPECT_EQ(HttpClient::fullUrlWith("mch/get"), peer->apiBase() + "mch/get");
    EXPECT_EQ(HttpClient::fullUrlWith("/mch/get"), peer->apiBase() + "/mch/get");
}

TEST_F(NetTest, GetCarriesTheSignedQuery) {
    peer->replyEnvelope("mch/get", QJsonObject{});
    request("GET", "mch/get", {{"id", 7}});
    const auto requests = peer->requestsTo("mch/get");
    ASSERT_EQ(requests.size(), 1u);
    // GET parameters go into the query, and the sign header matches the number 7 signed as the
    // text "7".
    EXPECT_TRUE(requests.front().target.endsWith("mch/get?id=7"));
    EXPECT_EQ(requests.front().headers.value("sign"),
              HttpClient::signWithParameter({{"id", "7"}}, "", kSecret));
}

TEST_F(NetTest, EnvelopeAnswersReachSuccessOnce) {
    struct Case {
        const char* name;
        QByteArray body;
        QString toast; // empty: none
        bool success;
    };
    // A missing or null code counts as success. Any other code, number or text, fails and toasts
    // its message. A non-JSON body and a top-level array reach success with no toast, yet are not
    // success responses.
    const std::vector<Case> cases = {
        {"ok", R"({"code":"0","data":{}})", {}, true},
        {"nullcode", R"({"code":null,"message":"x"})", {}, true},
        {"nocode", R"({"data":[]})", {}, true},
        {"numberone", R"({"code":1,"message":"余额不足"})", "余额不足", false},
        {"textcode", R"({"code":"20001","message":"参数错误"})", "参数错误", false},
        {"notjson", "<html>oops</html>", {}, false},
        {"array", "[1,2]", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer->on(c.name, answer(200, c.body));
        const auto outcome = request("POST", c.name);
        // Every case, even a non-JSON one, reaches the success callback.
        ASSERT_EQ(outcome->successes, 1);
        EXPECT_EQ(HttpClient::isSuccessResponse(outcome->response), c.success);
        if (c.toast.isEmpty()) {
            EXPECT_TRUE(shown().isEmpty()) << shown().join('|').toStdString();
        } else {
            EXPECT_EQ(shown(), QStringList{c.toast});
            // The message toast lasts 1.5 s, checked just before and at its end.
            advance(1.49);
            EXPECT_EQ(shown(), QStringList{c.toast});
            advance(0.01);
            EXPECT_TRUE(shown().isEmpty());
        }
    }
    EXPECT_TRUE(request("POST", "array")->response.isArray());
    // A non-JSON body arrives as an undefined QJsonValue, and an array arrives as it is.
    EXPECT_TRUE(request("POST", "notjson")->response.isUndefined());
}

namespace {
// Set as the window's content, so the expiry dialog reports its tapped button index to it through
// the delegate method.
struct RootScreen : QWidget, kit::AlertViewDelegate {
    QList<int> taps;
    void alertViewClickedButtonAtIndex(kit::AlertView*, int index) override { taps << index; }
};
} // namespace

TEST_F(NetTest, SessionExpiryAsTextOrNumberLogsOutAndAsksToLogIn) {
    auto* root = new RootScreen;
    window->setContent(root);
    peer->on("text", answer(200, R"({"code":"-300","message":"m"})"));
    peer->on("number", answer(200, R"({"code":-300})"));
    // A -300 code as text or as number logs the user out, still reaches success and shows a
    // two-button dialog; tapping the second button reports index 1.
    for (const char* path : {"text", "number"}) {
        SCOPED_TRACE(path);
        QVBUserInfo::shareUserInfos()->setCurrentLogined(true);
        const auto outcome = request("POST", path);
        EXPECT_FALSE(QVBUserInfo::shareUserInfos()->currentLogined());
        EXPECT_EQ(outcome->successes, 1);
        EXPECT_FALSE(HttpClient::isSuccessResponse(outcome->response));
        // The parentheses keep the commas of the braced list from splitting the macro's arguments.
        EXPECT_EQ(shown(), (QStringList{"提醒", "您的登录信息已过期，请重新登录", "取消", "确定"}));
        support::tap(support::findByText(window.get(), "确定"));
        EXPECT_TRUE(shown().isEmpty());
    }
    EXPECT_EQ(root->taps, (QList<int>{1, 1}));
}

TEST_F(NetTest, ExpiryAnswersArrivingTogetherAskOnce) {
    auto* root = new RootScreen;
    window->setContent(root);
    peer->on("expired", answer(200, R"({"code":"-300"})"));
    int answers = 0;
    for (int i = 0; i < 3; ++i)
        HttpClient::POST(nullptr, "expired", {{"n", i}},
                         [&](const kit::HttpOperation&, const QJsonValue&) { ++answers; }, {});
    ASSERT_TRUE(support::waitFor([&] { return answers == 3; }));
    clock->flush();
    // Three expired answers that arrive together raise only one dialog.
    EXPECT_EQ(shown().count("您的登录信息已过期，请重新登录"), 1);
    support::tap(support::findByText(window.get(), "确定"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(root->taps, QList<int>{1});
    // Once answered, a later expiry asks again.
    request("POST", "expired");
    // The count is one again, from a fresh dialog, since the first was closed by its tap.
    EXPECT_EQ(shown().count("您的登录信息已过期，请重新登录"), 1);
}

TEST_F(NetTest, TransportFailuresShowTheirNetworkMessage) {
    kit::HttpTransport::setDefaultTimeoutInterval(0.3);
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString closed = QStringLiteral("http://127.0.0.1:%1/x").arg(probe.serverPort());
    probe.close();
    peer->on("busy", answer(500, "boom"));
    peer->on("slow", answer(200, "{}", -1));
    peer->on("drop", answer(200, "{\"code\":", 0, true));
    struct Case {
        QString path;
        QString message;
    };
    // Each transport failure shows its own message: a 500, a wait past the 0.3 s timeout, a
    // refused connection and a connection dropped mid-body.
    for (const Case& c : {Case{"busy", "服务器忙"}, Case{"slow", "网络连接超时"},
                          Case{closed, "与服务器失去连接"}, Case{"drop", "失去网络连接..."}}) {
        SCOPED_TRACE(c.message.toStdString());
        const auto outcome = request("POST", c.path);
        ASSERT_EQ(outcome->failures, 1);
        // None of these failures puts a response entry into userInfo.
        EXPECT_FALSE(outcome->error->userInfo.contains("response"));
        EXPECT_EQ(shown(), QStringList{c.message});
        advance(1.5);
        EXPECT_TRUE(shown().isEmpty());
    }
}

TEST_F(NetTest, OtherStatusFailuresToastTheirBody) {
    const QByteArray detail = R"({"detail":{"non_field_errors":["手机号已注册"]}})";
    peer->on("detail", answer(404, detail));
    // For other statuses the toast shows the raw body. userInfo's response holds the text taken
    // from detail.non_field_errors, or is empty when the body lacks that shape.
    const auto first = request("POST", "detail");
    ASSERT_EQ(first->failures, 1);
    EXPECT_EQ(first->error->userInfo.value("response").toString(), "手机号已注册");
    EXPECT_EQ(shown(), QStringList{QString::fromUtf8(detail)});
    advance(1.5);
    EXPECT_TRUE(shown().isEmpty());

    const auto plain = request("POST", "missing"); // the peer answers 404 "no such path"
    ASSERT_EQ(plain->failures, 1);
    EXPECT_EQ(plain->error->userInfo.value("response").toString(), "");
    EXPECT_EQ(plain->error->description(), "Request failed: not found (404)");
    EXPECT_EQ(shown(), QStringList{"no such path"});
    advance(1.5);

    peer->on("empty", answer(403, ""));
    const auto silent = request("POST", "empty");
    ASSERT_EQ(silent->failures, 1);
    // An empty body adds no response entry and shows no toast.
    EXPECT_FALSE(silent->error->userInfo.contains("response"));
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(NetTest, WithoutNetworkFailuresShowNothing) {
    peer->on("busy", answer(500, "boom"));
    // With the network unreachable or unknown, a 500 fails with no toast, and userInfo's response
    // holds the no-network text.
    for (Status status : {Status::NotReachable, Status::Unknown}) {
        kit::ReachabilityMonitor::sharedMonitor()->setStatusForTesting(status);
        advance(1.0); // a reachability notice, if the monitor's handler is on, is gone by now
        const auto outcome = request("POST", "busy");
        ASSERT_EQ(outcome->failures, 1);
        EXPECT_EQ(outcome->error->userInfo.value("response").toString(), "无网络连接...");
        EXPECT_EQ(outcome->error->description(), "Request failed: internal server error (500)");
        EXPECT_TRUE(shown().isEmpty());
    }
}

// The overlay shows with the first request and hides at the first answer even though another
// request is still out; the later answer leaves it hidden.
TEST_F(NetTest, TheOverlayShowsWhileRequestsRunAndTheFirstAnswerHidesIt) {
    HeldAnswer slow;
    support::ApiPeer::Reply slowReply;
    slowReply.body = R"({"code":"0"})";
    slowReply.contentType = "text/plain";
    peer->on("slow", slow.handler(slowReply));
    peer->on("fast", answer(200, R"({"code":"0"})"));
    int done = 0;
    HttpSuccess ok = [&](const kit::HttpOperation&, const QJsonValue&) { ++done; };
    HttpClient::POST(nullptr, "slow", {}, ok, {});
    ASSERT_TRUE(kit::StatusOverlay::current());
    EXPECT_TRUE(kit::StatusOverlay::current()->isVisible());
    EXPECT_EQ(shown(), QStringList{"正在加载..."});
    HttpClient::GET(nullptr, "fast", {}, ok, {});
    ASSERT_TRUE(support::waitFor([&] { return done == 1; }));
    EXPECT_FALSE(kit::StatusOverlay::current()->isVisible());
    slow.release(); // the first request sent answers last
    ASSERT_TRUE(support::waitFor([&] { return done == 2; }));
    EXPECT_FALSE(kit::StatusOverlay::current()->isVisible());
}

TEST_F(NetTest, AScreenThatGoesBeforeItsAnswerHearsNothingAndTakesTheOverlay) {
    support::SilentPeer silent;
    int answers = 0;
    auto* screen = new QWidget(window.get());
    // The screen owns this request. SilentPeer never answers, so the request stays open until the
    // screen goes.
    HttpClient::POSTWithFullUrl(
        screen, silent.url("held"), {{"a", 1}},
        [&](const kit::HttpOperation&, const QJsonValue&) { ++answers; },
        [&](const kit::HttpOperation&, const kit::HttpError&) { ++answers; });
    ASSERT_TRUE(support::waitFor([&] { return silent.received().contains("a=1"); }));
    EXPECT_EQ(shown(), QStringList{"正在加载..."});
    // Deleting the owner hides the overlay, makes the client close the connection and keeps both
    // callbacks from running.
    delete screen;
    EXPECT_FALSE(kit::StatusOverlay::current()->isVisible());
    EXPECT_TRUE(support::waitFor([&] { return silent.closedByClient() == 1; }));
    clock->flush();
    EXPECT_EQ(answers, 0);
    // No failure message either: the request was the screen's, and the screen is gone.
    EXPECT_TRUE(shown().isEmpty());
}
