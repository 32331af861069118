#include "ui/ChangeFollower.h"

#include "kit/core/NotificationCenter.h"
#include "kit/screens/ViewController.h"
#include "support/Harness.h"

namespace {

const QString kChanged = QStringLiteral("SomethingChanged");
const QString kOtherChange = QStringLiteral("SomethingElseChanged");

// A screen that counts its reads: the ones the follower asks for and its own.
class FollowingTest : public support::ClockTest {
protected:
    void SetUp() override {
        support::ClockTest::SetUp();
        screen = std::make_unique<kit::ViewController>();
        follower = new ChangeFollower(screen.get(), {kChanged, kOtherChange}, [this] {
            ++reads;
            follower->reading();
        });
    }
    void TearDown() override {
        screen.reset();
        support::ClockTest::TearDown();
    }
    void appear() {
        screen->beginAppearanceTransition(true, false);
        screen->endAppearanceTransition();
    }
    void disappear() {
        screen->beginAppearanceTransition(false, false);
        screen->endAppearanceTransition();
    }
    static void post(const QString& name) {
        kit::NotificationCenter::defaultCenter().postNotificationName(name);
    }

    std::unique_ptr<kit::ViewController> screen;
    ChangeFollower* follower = nullptr;
    int reads = 0;
};

TEST_F(FollowingTest, OnViewAChangeIsReadOnceAfterItsAnswer) {
    appear();
    post(kChanged);
    // The answer of the change is still being dealt with.
    EXPECT_EQ(reads, 0);
    clock->flush();
    EXPECT_EQ(reads, 1);

    // Two changes told in one answer ask for one read.
    post(kChanged);
    post(kOtherChange);
    clock->flush();
    EXPECT_EQ(reads, 2);
}

TEST_F(FollowingTest, AReadOfTheScreensOwnAfterTheChangeAnswersIt) {
    appear();
    post(kChanged);
    // The screen that sent the change reloads on its answer.
    follower->reading();
    clock->flush();
    EXPECT_EQ(reads, 0);
}

TEST_F(FollowingTest, OffViewNothingIsRead) {
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> after;
    };
    const Case cases[] = {
        {"never shown", [] {}, [] {}},
        {"covered",
         [this] {
             appear();
             disappear();
         },
         [] {}},
        // Coming into view, the screen reads by itself; the follower adds nothing to that.
        {"covered, then shown again",
         [this] {
             appear();
             disappear();
         },
         [this] { appear(); }},
        // A screen that goes before the read was asked for reads when it comes back.
        {"covered within the answer", [this] { appear(); }, [this] { disappear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen = std::make_unique<kit::ViewController>();
        reads = 0;
        follower = new ChangeFollower(screen.get(), {kChanged}, [this] { ++reads; });
        c.before();
        post(kChanged);
        c.after();
        clock->flush();
        EXPECT_EQ(reads, 0);
    }
}

TEST_F(FollowingTest, AComingScreenCountsAsOnView) {
    screen->beginAppearanceTransition(true, true);
    post(kChanged);
    clock->flush();
    EXPECT_EQ(reads, 1);
}

TEST_F(FollowingTest, OtherNotificationsAndAGoneScreenReadNothing) {
    appear();
    post(QStringLiteral("Unrelated"));
    clock->flush();
    EXPECT_EQ(reads, 0);

    post(kChanged);
    screen.reset();
    clock->flush();
    EXPECT_EQ(reads, 0);
}

} // namespace
