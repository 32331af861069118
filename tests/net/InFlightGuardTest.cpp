/*
 * Checks InFlightGuard by tapping a real button. While a request is on its way, the guard lets no
 * second one go and, optionally, disables the button. It opens again when the answer, the failure
 * or the deletion of the request's owner ends the request. WithdrawScreen sends through
 * HttpClient::change or HttpClient::read according to its RequestKind. The fixture's answerWith
 * chooses whether the reply waits for release(), and keepShut leaves the guard closed after a
 * success.
 */
#include "net/InFlightGuard.h"

#include "kit/screens/Window.h"
#include "net/HttpClient.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/HeldAnswer.h"

#include <QPushButton>

namespace {

// A screen with one money-moving button: each tap that gets through sends "user/withdraw/add",
// as a change or as a read that goes once per tap.
class WithdrawScreen : public QWidget {
public:
    // The guard is parented to the screen, and it gets the button to disable in flight only when
    // disablesButton is set.
    explicit WithdrawScreen(bool disablesButton, RequestKind kind)
        : kind(kind) {
        button = new QPushButton(QStringLiteral("确认提现"), this);
        button->setGeometry(20, 100, 200, 44);
        guard = new InFlightGuard(this);
        if (disablesButton)
            guard->setButton(button);
        connect(button, &QPushButton::clicked, this, [this] { send(); });
    }
    void send() {
        // A test sets requestOwner so that deleting it ends the request without deleting the
        // screen.
        QObject* owner = requestOwner ? requestOwner : this;
        const QString path = QStringLiteral("user/withdraw/add");
        const QVariantMap parameters{{"amount", "100.00"}};
        const HttpSuccess success = [this](const kit::HttpOperation&, const QJsonValue&) {
            ++answers;
            // Called inside success, keepShut keeps the guard closed after the answer that would
            // otherwise open it.
            if (keepsShutWhenDone)
                guard->keepShut();
        };
        const HttpFailure failure = [this](const kit::HttpOperation&, const kit::HttpError&) {
            ++answers;
        };
        // Both paths go through the same guard, so a tap while a request is in flight sends
        // nothing either way.
        if (kind == RequestKind::Change)
            HttpClient::change(*guard, owner, path, parameters, {}, success, failure);
        else
            HttpClient::read(*guard, owner, path, parameters, success, failure);
    }

    RequestKind kind;
    QPushButton* button = nullptr;
    InFlightGuard* guard = nullptr;
    // Null means the screen itself owns the request.
    QObject* requestOwner = nullptr;
    // A form that is done once its change went through.
    bool keepsShutWhenDone = false;
    int answers = 0;
};

class InFlightGuardTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        peer = std::make_unique<support::ApiPeer>();
        peer->useAsApiServer();
        window = std::make_unique<kit::Window>();
        window->show();
    }
    void TearDown() override {
        advance(5);
        window.reset();
        // A held reply still waiting is released after the window and its screens are gone and
        // before the peer is reset.
        if (held)
            held->release();
        peer.reset();
        ClockTest::TearDown();
    }
    // A held answer comes only at release(), so the request is on its way for as long as the
    // test needs, however slow the machine.
    void answerWith(int status, bool hold) {
        support::ApiPeer::Reply reply;
        reply.status = status;
        reply.body = R"({"code":"0"})";
        // Releasing the previous held answer first lets a request still waiting on it finish
        // before the handler is replaced.
        if (held)
            held->release();
        held = hold ? std::make_unique<HeldAnswer>() : nullptr;
        // A held reply is served only after release(); otherwise each request gets the reply at
        // once.
        peer->on(kPath, held ? held->handler(reply)
                             : support::ApiPeer::Handler(
                                   [reply](const support::ApiPeer::Request&) { return reply; }));
    }
    WithdrawScreen* open(bool disablesButton, RequestKind kind = RequestKind::Change) {
        auto* screen = new WithdrawScreen(disablesButton, kind);
        window->setContent(screen);
        clock->flush();
        return screen;
    }
    size_t sent() const { return peer->requestsTo(kPath).size(); }

    const QString kPath = QStringLiteral("user/withdraw/add");
    std::unique_ptr<support::ApiPeer> peer;
    std::unique_ptr<HeldAnswer> held;
    std::unique_ptr<kit::Window> window;
};

TEST_F(InFlightGuardTest, ADoubleTapSendsOnceAndTheAnswerOrFailureOpensItAgain) {
    for (const auto& [disablesButton, kind] :
         {std::pair{false, RequestKind::Change}, std::pair{true, RequestKind::Change},
          std::pair{false, RequestKind::Read}}) {
        SCOPED_TRACE(disablesButton ? "button disabled in flight" : "button left alone");
        SCOPED_TRACE(kind == RequestKind::Change ? "a change" : "a read");
        peer->clearRequests();
        WithdrawScreen* screen = open(disablesButton, kind);
        for (int status : {200, 500}) {
            answerWith(status, true);
            const size_t before = sent();
            // Both taps come while the answer is held, and only the first passes the guard.
            support::tap(screen->button);
            support::tap(screen->button);
            EXPECT_TRUE(screen->guard->isInFlight());
            // The button is disabled in flight only when the guard was given it.
            EXPECT_EQ(screen->button->isEnabled(), !disablesButton);
            held->release();
            // Each round sends one request, so the screen's answer count reaches the number sent
            // before this round plus one.
            ASSERT_TRUE(support::waitFor([&] { return screen->answers == int(before) + 1; }));
            support::waitForNetworkIdle();
            EXPECT_EQ(sent(), before + 1);
            EXPECT_FALSE(screen->guard->isInFlight());
            EXPECT_TRUE(screen->button->isEnabled());
            advance(2); // the failure's message goes
        }
    }
}

// A read goes with its owner; a change goes on, but its answer is no longer the owner's to wait
// for. Either way the guard opens, and what the first request leaves behind opens nothing later.
TEST_F(InFlightGuardTest, ARequestWhoseOwnerGoesOpensTheGuard) {
    for (const RequestKind kind : {RequestKind::Change, RequestKind::Read}) {
        SCOPED_TRACE(kind == RequestKind::Change ? "a change" : "a read");
        peer->clearRequests();
        WithdrawScreen* screen = open(true, kind);
        answerWith(200, true);
        auto* panel = new QObject;
        screen->requestOwner = panel;
        support::tap(screen->button);
        ASSERT_TRUE(support::waitFor([&] { return sent() == 1; }));
        EXPECT_FALSE(screen->button->isEnabled());
        // Deleting the owner opens the guard and enables the button at once, while the first
        // request's held answer is still pending.
        delete panel;
        EXPECT_FALSE(screen->guard->isInFlight());
        EXPECT_TRUE(screen->button->isEnabled());

        screen->requestOwner = nullptr;
        // Replacing the handler releases the first held answer, so that request ends while the
        // second is in flight.
        answerWith(200, true);
        support::tap(screen->button);
        ASSERT_TRUE(support::waitFor([&] { return sent() == 2; }));
        EXPECT_TRUE(screen->guard->isInFlight());
        // The first request's answer has come and gone, and left the second one shut.
        ASSERT_TRUE(support::waitFor([&] { return requestsOnTheirWay(kPath) == 1; }));
        clock->flush();
        // The first request's late answer did not open the guard that the second request closed.
        EXPECT_TRUE(screen->guard->isInFlight());
        held->release();
        // The count reaches only one because the first request's callbacks never ran after its
        // owner went.
        ASSERT_TRUE(support::waitFor([&] { return screen->answers == 1; }));
        EXPECT_FALSE(screen->guard->isInFlight());
        EXPECT_EQ(sent(), 2u);
    }
}

TEST_F(InFlightGuardTest, AFormDoneForGoodSendsNothingMore) {
    WithdrawScreen* screen = open(true);
    screen->keepsShutWhenDone = true;
    answerWith(200, false);
    support::tap(screen->button);
    ASSERT_TRUE(support::waitFor([&] { return screen->answers == 1; }));
    support::waitForNetworkIdle();
    clock->flush();
    // keepShut in success left the guard closed and the button disabled after the answer.
    EXPECT_TRUE(screen->guard->isInFlight());
    EXPECT_FALSE(screen->button->isEnabled());
    // Calling send directly, without the button, still sends nothing.
    screen->send();
    support::waitForNetworkIdle();
    EXPECT_EQ(sent(), 1u);
}

} // namespace
