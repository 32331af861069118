/*
 * Tests a share sheet presented over a window's content screen. Presenting it with a list of
 * targets lists the known ones as buttons. A click reports the choice to the delegate at once and,
 * only after the manual clock is flushed, reports a finished share with code 200, puts that
 * target's link from the shared messages on the clipboard and shows a short toast. SetUp resets
 * the process-wide message data and the clipboard so each test starts from the same two links.
 * TearDown dismisses any sheet still current before the window goes.
 */
#include "kit/services/ShareSheet.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/ViewController.h"
#include "kit/screens/Window.h"
#include "kit/services/ShareMessages.h"
#include "support/Harness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Records each delegate callback as one line in log, so a test can compare both which callbacks
// came and in what order.
class Listener : public kit::ShareSheetDelegate {
public:
    void didSelectSocialPlatform(const QString& platformName) override {
        log << "chose " + platformName;
    }
    void didFinishGetUMSocialDataInViewController(const kit::ShareResponse& response) override {
        log << QStringLiteral("finished %1 %2").arg(response.platform).arg(response.responseCode);
    }
    QStringList log;
};

class ShareSheetTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        window = std::make_unique<kit::Window>();
        screen = new kit::ViewController;
        window->setContent(screen);
        window->show();
        // defaultData() is one shared object, so it is reset and given a known link per WeChat
        // target; clearing the clipboard means any link seen later must come from a click.
        kit::ShareMessages& messages = kit::ShareMessages::defaultData();
        messages.reset();
        messages.wechatSessionData.url = "http://example.com/friend";
        messages.wechatTimelineData.url = "http://example.com/moments";
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        // A sheet still current is dismissed while its parent window still exists.
        if (kit::ShareSheet::current())
            kit::ShareSheet::current()->dismiss();
        window.reset();
        // Reset again so the links set in SetUp do not reach other suites that read the same
        // shared data.
        kit::ShareMessages::defaultData().reset();
        ClockTest::TearDown();
    }
    // Presents with app key "key", text "text" and a 10x10 red pixmap; by default the targets are
    // the two WeChat constants in that order.
    kit::ShareSheet* present(const QStringList& targets = {kit::ShareSheet::kWechatSession,
                                                           kit::ShareSheet::kWechatTimeline}) {
        QPixmap picture(10, 10);
        picture.fill(Qt::red);
        return kit::ShareSheet::presentSnsIconSheetView(screen, "key", "text", picture, targets,
                                                        &listener);
    }

    std::unique_ptr<kit::Window> window;
    kit::ViewController* screen = nullptr;
    Listener listener;
};

TEST_F(ShareSheetTest, ShowsTheTargetsByTheirNamesInTheWindow) {
    kit::ShareSheet* sheet = present();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->parentWidget(), window.get());
    EXPECT_EQ(sheet->geometry(), window->rect());
    EXPECT_EQ(sheet->appKey(), "key");
    EXPECT_EQ(sheet->shareText(), "text");
    EXPECT_EQ(sheet->shareImage().size(), QSize(10, 10));
    const QStringList texts = support::visibleTexts(window.get());
    EXPECT_LT(texts.indexOf("微信好友"), texts.indexOf("微信朋友圈"));
    // Needed alongside the ordering check: if the first name were missing, indexOf would return -1
    // and the less-than check would pass anyway.
    EXPECT_GE(texts.indexOf("微信好友"), 0);
}

TEST_F(ShareSheetTest, UnknownTargetsAreLeftOut) {
    // "sina" is not a known target, so only the timeline constant is kept and no button exists for
    // "sina".
    kit::ShareSheet* sheet = present({"sina", kit::ShareSheet::kWechatTimeline});
    EXPECT_EQ(sheet->snsNames(), QStringList{kit::ShareSheet::kWechatTimeline});
    EXPECT_EQ(sheet->buttonForPlatform("sina"), nullptr);
}

TEST_F(ShareSheetTest, ChoosingATargetCopiesItsLinkAndReportsAFinishedShare) {
    struct Case {
        QString platform;
        QString link;
    };
    for (const Case& c : {Case{kit::ShareSheet::kWechatSession, "http://example.com/friend"},
                          Case{kit::ShareSheet::kWechatTimeline, "http://example.com/moments"}}) {
        SCOPED_TRACE(c.platform.toStdString());
        listener.log.clear();
        // Held by QPointer because the sheet may be deleted once the share finishes; the later
        // check accepts either deleted or hidden.
        QPointer<kit::ShareSheet> sheet = present();
        QPushButton* button = sheet->buttonForPlatform(c.platform);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        // The choice is reported synchronously by the click, while the finished report waits for
        // the clock.
        EXPECT_EQ(listener.log, QStringList{"chose " + c.platform});
        clock->flush();
        EXPECT_EQ(listener.log,
                  (QStringList{"chose " + c.platform, "finished " + c.platform + " 200"}));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.link);
        EXPECT_TRUE(sheet.isNull() || !sheet->isVisible());
        EXPECT_EQ(kit::ShareSheet::current(), nullptr);
    }
}

TEST_F(ShareSheetTest, ChoosingAWechatTargetSaysShortlyThatTheLinkWasCopied) {
    for (const QString& platform :
         {kit::ShareSheet::kWechatSession, kit::ShareSheet::kWechatTimeline}) {
        SCOPED_TRACE(platform.toStdString());
        QPointer<kit::ShareSheet> sheet = present();
        QTest::mouseClick(sheet->buttonForPlatform(platform), Qt::LeftButton);
        clock->flush();
        // The toast is looked up among the window's children. Having no buttons marks it as a
        // notice rather than a question.
        auto* toast = window->findChild<kit::AlertView*>();
        ASSERT_NE(toast, nullptr);
        EXPECT_TRUE(toast->isShowing());
        EXPECT_EQ(toast->numberOfButtons(), 0);
        EXPECT_TRUE(support::visibleTexts(window.get()).contains("链接已复制"));
        // Three seconds let the toast time out; processing deferred deletes then removes its text
        // from the visible texts.
        advance(3);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(support::visibleTexts(window.get()).contains("链接已复制"));
    }
}

TEST_F(ShareSheetTest, ATapBesideThePanelClosesWithoutSharing) {
    QPointer<kit::ShareSheet> sheet = present();
    // The point (10, 10) of the full-window sheet is taken to lie outside its panel.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
    clock->flush();
    EXPECT_TRUE(sheet.isNull() || !sheet->isVisible());
    EXPECT_TRUE(listener.log.isEmpty());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(ShareSheetTest, AScreenThatWentAwayHearsNothing) {
    kit::ShareSheet* sheet = present();
    QPushButton* button = sheet->buttonForPlatform(kit::ShareSheet::kWechatSession);
    QTest::mouseClick(button, Qt::LeftButton);
    // The screen is deleted after the choice but before the clock runs. Only the synchronous
    // choice line remains, whose expected text shows the session constant's value.
    delete screen;
    screen = nullptr;
    clock->flush();
    EXPECT_EQ(listener.log, QStringList{"chose wxsession"});
}

TEST_F(ShareSheetTest, ASecondPresentationReplacesTheFirst) {
    QPointer<kit::ShareSheet> first = present();
    kit::ShareSheet* second = present();
    // Deferred deletes are processed so the QPointer can see the first sheet if it was deleted
    // with deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    EXPECT_EQ(kit::ShareSheet::current(), second);
}

} // namespace
