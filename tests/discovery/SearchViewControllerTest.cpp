/*
 * Tests the search screen under a controllable clock. Each test pushes a fresh
 * SearchViewController over a root screen in a 375×667 window. It then records the userInfo of
 * every "SearchKeyWord" notification in `keywords`. The tests tap the search or back button, or
 * press Return or Enter in the field, then advance the clock so toasts fade and pops finish.
 * Finally they check the texts shown, what was posted and which screen is on top.
 */
#include "discovery/home/SearchViewController.h"
#include "kit/core/NotificationCenter.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"
#include "support/Harness.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class SearchViewControllerTest : public support::ClockTest {
protected:
    // The push is made without animation and the clock flushed, so the search screen is already on
    // top when a test begins; `observer` is the QObject the notification handler is registered
    // under.
    void SetUp() override {
        ClockTest::SetUp();
        window = std::make_unique<kit::Window>(QSize(375, 667));
        root = new kit::ViewController;
        navigation = new kit::NavigationController(root);
        window->setContent(navigation);
        window->show();
        screen = new SearchViewController;
        navigation->pushViewController(screen, false);
        clock->flush();
        kit::NotificationCenter::defaultCenter().addObserver(
            &observer, "SearchKeyWord",
            [this](const kit::Notification& note) { keywords << note.userInfo; });
    }
    void TearDown() override {
        // Advancing three seconds lets toasts and pop animations the test started run out before
        // the window and its screens are destroyed.
        advance(3);
        window.reset();
        ClockTest::TearDown();
    }

    std::unique_ptr<kit::Window> window;
    kit::ViewController* root = nullptr;
    kit::NavigationController* navigation = nullptr;
    // A QPointer turns null once the screen is deleted, which is how the tests see that a pop also
    // freed the screen.
    QPointer<SearchViewController> screen;
    QObject observer;
    QList<QVariantMap> keywords;
};

} // namespace

TEST_F(SearchViewControllerTest, EmptyKeywordAsksForOneAndStays) {
    support::tap(screen->searchButton);
    EXPECT_TRUE(support::visibleTexts(window.get()).contains("请输入搜索内容"));
    EXPECT_TRUE(keywords.isEmpty());
    // The reminder is gone 1.6 seconds after the tap, and the screen was never popped.
    advance(1.6);
    EXPECT_FALSE(support::visibleTexts(window.get()).contains("请输入搜索内容"));
    EXPECT_EQ(navigation->topViewController(), screen.data());
}

TEST_F(SearchViewControllerTest, KeywordIsPostedAsTypedAndTheScreenGoesBack) {
    // Three spaces count as a keyword: the text is posted untrimmed, as {"keyword": "   "}, and
    // the screen pops.
    support::type(screen->searchTF, "   ");
    support::tap(screen->searchButton);
    ASSERT_EQ(keywords.size(), 1);
    EXPECT_EQ(keywords.at(0), QVariantMap({{"keyword", "   "}}));
    // One second lets the pop finish; the screen is then deleted, so `screen` reads null.
    advance(1);
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_TRUE(screen.isNull());
}

// Back pops the screen even with text typed and posts no keyword.
TEST_F(SearchViewControllerTest, BackGoesBackWithoutASearch) {
    support::type(screen->searchTF, "hotpot");
    support::tap(screen->backButton);
    advance(1);
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_TRUE(keywords.isEmpty());
}

TEST_F(SearchViewControllerTest, TheKeyboardsReturnSearchesAsTheButtonDoes) {
    // The first pass pops and deletes the screen, so the second pass pushes a new one before
    // pressing the other key.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(int(key));
        keywords.clear();
        if (!screen) {
            screen = new SearchViewController;
            navigation->pushViewController(screen, false);
            clock->flush();
        }
        // Nothing typed: the same reminder as the button's, and the screen stays.
        support::tap(screen->searchTF);
        QTest::keyClick(screen->searchTF, key);
        // Flushing lets the key press reach the screen and its toast appear.
        clock->flush();
        EXPECT_TRUE(support::visibleTexts(window.get()).contains("请输入搜索内容"));
        EXPECT_TRUE(keywords.isEmpty());
        // Waiting past the toast's lifetime keeps its text from mixing with the typed search
        // below.
        advance(1.6);
        support::type(screen->searchTF, "火锅");
        QTest::keyClick(screen->searchTF, key);
        ASSERT_EQ(keywords.size(), 1);
        EXPECT_EQ(keywords.at(0), QVariantMap({{"keyword", "火锅"}}));
        advance(1);
        EXPECT_EQ(navigation->topViewController(), root);
    }
}
