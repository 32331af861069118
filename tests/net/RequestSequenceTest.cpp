#include "NetFixture.h"

#include "net/InFlightGuard.h"
#include "net/RequestSequence.h"
#include "support/HeldAnswer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>

namespace {

const QString kToken = QStringLiteral("user/getQiniuToken");
const QString kSave = QStringLiteral("user/userInfo/update");

// A screen whose button starts the avatar's road: a token, then a step outside the request layer
// (an upload) that the test completes or drops, then the save. The steps belong to stepOwner
// while it is there, else to the screen.
class SequenceScreen : public QWidget {
public:
    SequenceScreen() {
        button = new QPushButton(QStringLiteral("上传"), this);
        button->setGeometry(20, 100, 200, 44);
        guard = new InFlightGuard(this);
        connect(button, &QPushButton::clicked, this, [this] { start(); });
    }

    void start() {
        QObject* owner = stepOwner ? stepOwner.data() : this;
        HttpClient::sequence(*guard, owner, [this](const RequestSequence& steps) {
            steps.read(
                kToken, {},
                [this, steps](const kit::HttpOperation&, const QJsonValue& response) {
                    heard << "token " + HttpClient::codeOf(response.toObject());
                    if (HttpClient::isSuccessResponse(response))
                        upload = steps.step(
                            [this, steps](bool uploaded) { uploadEnded(steps, uploaded); });
                },
                [this](const kit::HttpOperation&, const kit::HttpError&) {
                    heard << "token failed";
                });
        });
    }

    void uploadEnded(const RequestSequence& steps, bool uploaded) {
        heard << (uploaded ? "uploaded" : "upload failed");
        if (!uploaded)
            return;
        steps.change(
            kSave, {{"avatar", "a.jpg"}}, [this](const QJsonObject&) { heard << "stored"; },
            [this](const kit::HttpOperation&, const QJsonValue& response) {
                heard << "saved " + HttpClient::codeOf(response.toObject());
            },
            [this](const kit::HttpOperation&, const kit::HttpError&) { heard << "save failed"; });
    }

    QPushButton* button = nullptr;
    InFlightGuard* guard = nullptr;
    QPointer<QObject> stepOwner;
    // The upload on its way, which the test ends: called with its outcome, or dropped.
    std::function<void(bool uploaded)> upload;
    QStringList heard;
};

class RequestSequenceTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        screen = new SequenceScreen;
        window->setContent(screen);
        clock->flush();
    }
    void TearDown() override {
        for (const auto& answer : held)
            answer->release();
        NetTest::TearDown();
    }

    void reply(const QString& path, const QString& code) {
        peer->replyEnvelope(path, QStringLiteral("data of ") + path, code);
    }
    // The path's next answers come only when the test releases the one returned.
    HeldAnswer& hold(const QString& path) {
        support::ApiPeer::Reply reply;
        reply.body = R"({"code":"0","data":"held"})";
        held.push_back(std::make_unique<HeldAnswer>());
        peer->on(path, held.back()->handler(reply));
        return *held.back();
    }
    size_t sent(const QString& path) const { return peer->requestsTo(path).size(); }
    // Everything a request or a step leaves behind once it has ended: answers, queued calls and
    // the callbacks that go with deleted replies.
    void letEverythingSettle() {
        support::waitForNetworkIdle({kToken});
        clock->flush();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clock->flush();
    }

    SequenceScreen* screen = nullptr;
    std::vector<std::unique_ptr<HeldAnswer>> held;
};

// The guard is shut from the first step until the last has answered, across the step outside the
// request layer too: every tap in between sends nothing.
TEST_F(RequestSequenceTest, ASecondTapWhileTheStepsRunSendsNothingAndTheLastAnswerOpensIt) {
    HeldAnswer& token = hold(kToken);
    HeldAnswer& save = hold(kSave);
    support::tap(screen->button);
    ASSERT_TRUE(support::waitFor([&] { return sent(kToken) == 1; }));
    EXPECT_TRUE(screen->guard->isInFlight());
    support::tap(screen->button);
    EXPECT_EQ(requestsOnTheirWay(kToken), 1);

    token.release();
    ASSERT_TRUE(support::waitFor([&] { return !screen->heard.isEmpty(); }));
    letEverythingSettle();
    EXPECT_TRUE(screen->guard->isInFlight());
    support::tap(screen->button);
    EXPECT_EQ(requestsOnTheirWay(kToken), 0);

    screen->upload(true);
    ASSERT_TRUE(support::waitFor([&] { return sent(kSave) == 1; }));
    EXPECT_TRUE(screen->guard->isInFlight());
    support::tap(screen->button);
    EXPECT_EQ(requestsOnTheirWay(kToken), 0);

    save.release();
    ASSERT_TRUE(support::waitFor([&] { return screen->heard.size() == 4; }));
    EXPECT_EQ(screen->heard, QStringList({"token 0", "uploaded", "stored", "saved 0"}));
    EXPECT_FALSE(screen->guard->isInFlight());
    letEverythingSettle();
    EXPECT_EQ(sent(kToken), 1u);
    EXPECT_EQ(sent(kSave), 1u);

    // Open again: the next tap starts a new intent.
    reply(kToken, "0");
    support::tap(screen->button);
    ASSERT_TRUE(support::waitFor([&] { return sent(kToken) == 2; }));

    // A start that sends no step at all holds nothing.
    InFlightGuard idle;
    EXPECT_TRUE(HttpClient::sequence(idle, nullptr, [](const RequestSequence&) {}));
    EXPECT_FALSE(idle.isInFlight());
}

// However the steps end, the guard opens then, and only then: what the ended intent leaves
// behind (a late answer, an aborted request, a dropped step) never opens the next one.
TEST_F(RequestSequenceTest, EveryWayTheStepsEndOpensTheGuardOnce) {
    enum class End {
        TokenFails,
        TokenRefused,
        OwnerGoesAtToken,
        UploadFails,
        UploadDropped,
        OwnerGoesAtUpload,
        SaveFails,
        SaveRefused,
        OwnerGoesAtSave,
    };
    struct Case {
        const char* name;
        End end;
        QStringList heard;
    };
    const Case cases[] = {
        {"the token fails", End::TokenFails, {"token failed"}},
        {"the token is refused", End::TokenRefused, {"token 1"}},
        {"the owner goes while the token is asked for", End::OwnerGoesAtToken, {}},
        {"the upload fails", End::UploadFails, {"token 0", "upload failed"}},
        {"the upload is dropped", End::UploadDropped, {"token 0"}},
        {"the owner goes during the upload", End::OwnerGoesAtUpload, {"token 0", "uploaded"}},
        {"the save fails", End::SaveFails, {"token 0", "uploaded", "save failed"}},
        {"the save is refused", End::SaveRefused, {"token 0", "uploaded", "saved 1"}},
        // The saved avatar is stored whatever became of the screen.
        {"the owner goes during the save", End::OwnerGoesAtSave, {"token 0", "uploaded", "stored"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer->clearRequests();
        screen->heard.clear();
        screen->upload = nullptr;
        auto* owner = new QObject;
        screen->stepOwner = owner;

        HeldAnswer* tokenHeld = nullptr;
        HeldAnswer* saveHeld = nullptr;
        if (c.end == End::TokenFails)
            peer->on(kToken, answer(500, "busy"));
        else if (c.end == End::OwnerGoesAtToken)
            tokenHeld = &hold(kToken);
        else
            reply(kToken, c.end == End::TokenRefused ? "1" : "0");
        if (c.end == End::SaveFails)
            peer->on(kSave, answer(200, "", 0, true));
        else if (c.end == End::OwnerGoesAtSave)
            saveHeld = &hold(kSave);
        else
            reply(kSave, c.end == End::SaveRefused ? "1" : "0");

        support::tap(screen->button);
        ASSERT_TRUE(support::waitFor([&] { return sent(kToken) == 1; }));
        if (c.end == End::OwnerGoesAtToken) {
            delete owner;
        } else {
            ASSERT_TRUE(support::waitFor([&] { return !screen->heard.isEmpty(); }));
            if (c.end == End::UploadFails) {
                screen->upload(false);
            } else if (c.end == End::UploadDropped) {
                screen->upload = nullptr;
            } else if (c.end == End::OwnerGoesAtUpload) {
                delete owner;
                screen->upload(true);
            } else if (screen->upload) {
                screen->upload(true);
                ASSERT_TRUE(support::waitFor([&] { return sent(kSave) == 1; }));
                if (c.end == End::OwnerGoesAtSave)
                    delete owner;
                else
                    ASSERT_TRUE(support::waitFor([&] { return screen->heard.size() == 3; }));
            }
        }
        EXPECT_FALSE(screen->guard->isInFlight());

        // The next intent, held at its token while the first one's leftovers settle.
        HeldAnswer& next = hold(kToken);
        support::tap(screen->button);
        ASSERT_TRUE(support::waitFor([&] { return sent(kToken) == 2; }));
        for (HeldAnswer* late : {tokenHeld, saveHeld})
            if (late)
                late->release();
        letEverythingSettle();
        EXPECT_TRUE(screen->guard->isInFlight());
        support::tap(screen->button);
        EXPECT_EQ(requestsOnTheirWay(kToken), 1);
        const bool saveSent =
            c.end == End::SaveFails || c.end == End::SaveRefused || c.end == End::OwnerGoesAtSave;
        EXPECT_EQ(sent(kSave), saveSent ? 1u : 0u);
        EXPECT_EQ(screen->heard, c.heard);

        next.release();
        ASSERT_TRUE(support::waitFor([&] { return screen->heard.size() > c.heard.size(); }));
        // Its upload is on its way; dropped, it ends the intent.
        EXPECT_TRUE(screen->guard->isInFlight());
        screen->upload = nullptr;
        EXPECT_FALSE(screen->guard->isInFlight());
        delete screen->stepOwner.data();
        advance(2); // the failures' messages go
    }
}

} // namespace
