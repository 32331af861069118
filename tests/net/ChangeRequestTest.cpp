#include "NetFixture.h"

#include "kit/screens/StatusOverlay.h"
#include "net/InFlightGuard.h"
#include "session/QVBUserInfo.h"
#include "support/ClosingPeer.h"
#include "support/HeldAnswer.h"

#include <QPointer>

namespace {

// What the callbacks of one request that changes state heard, in order.
struct Heard {
    QStringList calls;
    std::optional<kit::HttpError> error;
};

class ChangeRequestTest : public NetTest {
protected:
    void TearDown() override {
        QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
        NetTest::TearDown();
    }

    // Sends a change whose callbacks write into heard.
    void change(QObject* owner, const QString& path) {
        guards.push_back(std::make_unique<InFlightGuard>());
        HttpClient::change(
            *guards.back(), owner, path, {{"amount", "100"}},
            [heard = heard](const QJsonObject& answer) {
                heard->calls << "stored " + answer.value("data").toString();
            },
            [heard = heard](const kit::HttpOperation&, const QJsonValue& response) {
                heard->calls << "success " + HttpClient::codeOf(response.toObject());
            },
            [heard = heard](const kit::HttpOperation&, const kit::HttpError& error) {
                heard->calls << "failure";
                heard->error = error;
            });
    }
    static bool overlayShown() {
        return kit::StatusOverlay::current() && kit::StatusOverlay::current()->isVisible();
    }

    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
    // One intent per change sent, so that the tests may send several at once.
    std::vector<std::unique_ptr<InFlightGuard>> guards;
};

TEST_F(ChangeRequestTest, AChangeIsSentOnceWhenTheServerHangsUpAndFailsOnce) {
    for (const bool keptAlive : {false, true}) {
        SCOPED_TRACE(keptAlive ? "kept-alive connection" : "fresh connection");
        heard = std::make_shared<Heard>();
        kit::HttpTransport::sharedManager()->clearConnectionCache();
        support::ClosingPeer closing;
        closing.useAsApiServer();
        closing.hangUpOn("user/withdraw/add");
        if (keptAlive)
            request("POST", "user/wallet/withdraw/get");
        change(nullptr, "user/withdraw/add");
        ASSERT_TRUE(support::waitFor([&] { return !heard->calls.isEmpty(); }));
        support::waitForNetworkIdle();
        clock->flush();
        const auto sent = closing.requestsTo("user/withdraw/add");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.front().reused, keptAlive);
        EXPECT_EQ(heard->calls, QStringList{"failure"});
        EXPECT_EQ(heard->error->description(), "The network connection was lost.");
        EXPECT_EQ(shown(), QStringList{"失去网络连接..."});
        advance(1.5);
    }
}

// The server carries a change out whatever becomes of the screen that sent it: what the app
// keeps follows a success; what the screen shows follows only while it is there.
TEST_F(ChangeRequestTest, TheStoredEffectOutlivesTheScreenButNotTheSession) {
    struct Case {
        const char* name;
        QByteArray code;
        bool screenGoes;
        bool sessionChanges;
        QStringList calls;
    };
    const QList<Case> cases{
        {"answered on the screen", "0", false, false, {"stored kept", "success 0"}},
        {"answered after the screen went", "0", true, false, {"stored kept"}},
        {"refused after the screen went", "1", true, false, {}},
        {"refused on the screen", "1", false, false, {"success 1"}},
        {"answered after a logout", "0", false, true, {"success 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard = std::make_shared<Heard>();
        QVBUserInfo::shareUserInfos()->setCurrentLogined(true);
        HeldAnswer held;
        support::ApiPeer::Reply reply;
        reply.body = R"({"code":")" + c.code + R"(","message":"拒绝","data":"kept"})";
        peer->on("user/updatePassword", held.handler(reply));
        QPointer<QWidget> screen = new QWidget(window.get());
        change(screen, "user/updatePassword");
        ASSERT_TRUE(
            support::waitFor([&] { return !peer->requestsTo("user/updatePassword").empty(); }));
        EXPECT_TRUE(overlayShown());
        if (c.screenGoes) {
            delete screen;
            // The overlay was the screen's.
            EXPECT_FALSE(overlayShown());
        }
        if (c.sessionChanges)
            QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
        held.release();
        support::waitForNetworkIdle();
        clock->flush();
        EXPECT_EQ(heard->calls, c.calls);
        EXPECT_FALSE(overlayShown());
        // Still told, screen or not: the server's refusal.
        EXPECT_EQ(shown().contains("拒绝"), c.code != "0");
        advance(1.5);
        delete screen;
        peer->clearRequests();
    }
}

// The guard is part of the change: a second one of the same intent while the first is on its
// way sends nothing, and the guard opens again with the answer.
TEST_F(ChangeRequestTest, AChangeGoesOnlyWhenItsGuardOpensAnIntent) {
    InFlightGuard guard;
    int answers = 0;
    const auto send = [&] {
        return HttpClient::change(
            guard, nullptr, "user/withdraw/add", {{"amount", "100"}}, {},
            [&](const kit::HttpOperation&, const QJsonValue&) {
                EXPECT_FALSE(guard.isInFlight());
                ++answers;
            },
            [&](const kit::HttpOperation&, const kit::HttpError&) {
                EXPECT_FALSE(guard.isInFlight());
                ++answers;
            });
    };
    EXPECT_TRUE(send());
    EXPECT_TRUE(guard.isInFlight());
    EXPECT_FALSE(send());
    ASSERT_TRUE(support::waitFor([&] { return answers == 1; }));
    support::waitForNetworkIdle();
    clock->flush();
    EXPECT_EQ(peer->requestsTo("user/withdraw/add").size(), 1u);
    EXPECT_TRUE(send());
    ASSERT_TRUE(support::waitFor([&] { return answers == 2; }));
    EXPECT_EQ(peer->requestsTo("user/withdraw/add").size(), 2u);
}

} // namespace
