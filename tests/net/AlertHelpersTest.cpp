/*
 * Checks the two toast helpers against the manual clock. A message passed to showTint appears only
 * after clock->flush(). JAlertViewHelper stacks one AlertView per message, and each closes after
 * its own duration. HttpClientAlertViewHelper reuses a single alert, and the dismissal scheduled
 * first wins. The file also checks that HttpClient::load makes losing the network toast for one
 * second, and that shownText cuts long text to kMaxShownCharacters whole characters plus an
 * ellipsis.
 */
#include "NetFixture.h"

#include "kit/screens/AlertView.h"
#include "kit/screens/HttpClientAlertViewHelper.h"
#include "kit/screens/JAlertViewHelper.h"

using Status = kit::ReachabilityMonitor::Status;

namespace {
// Counts only the visible AlertView children, so alerts already dismissed but not yet destroyed
// are left out.
int alertCount(QWidget* window) {
    int n = 0;
    for (auto* alert : window->findChildren<kit::AlertView*>())
        n += alert->isVisible() ? 1 : 0;
    return n;
}
} // namespace

TEST_F(NetTest, ToastsStackAndEachClosesAfterItsOwnDuration) {
    JAlertViewHelper::shareAlterHelper()->showTint("A", 1.5);
    EXPECT_TRUE(shown().isEmpty()); // queued, not shown at once
    clock->flush();
    advance(0.5);
    JAlertViewHelper::shareAlterHelper()->showTint("B", 1.5);
    clock->flush();
    EXPECT_EQ(alertCount(window.get()), 2);
    EXPECT_EQ(shown().size(), 2);
    // A was shown at t = 0 for 1.5 s and B at t = 0.5, so at t = 1.5 only B remains, and B closes
    // at t = 2.0.
    advance(1.0); // t = 1.5
    EXPECT_EQ(shown(), QStringList{"B"});
    advance(0.49);
    EXPECT_EQ(shown(), QStringList{"B"});
    advance(0.01); // t = 2.0
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(NetTest, TheReusedNetworkAlertClosesAtTheEarlierTime) {
    auto* helper = HttpClientAlertViewHelper::sharedAlterHelper();
    helper->showTint("网络连接超时", 1.5);
    clock->flush();
    advance(1.0);
    helper->showTint("服务器忙", 1.5);
    clock->flush();
    // The second text replaces the first inside the same alert instead of stacking a new one.
    EXPECT_EQ(shown(), QStringList{"服务器忙"});
    EXPECT_EQ(alertCount(window.get()), 1);
    advance(0.5); // the first message's dismissal still holds
    EXPECT_TRUE(shown().isEmpty());
    advance(1.0); // the second dismissal finds it closed already
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(NetTest, LosingTheNetworkShowsANoticeForOneSecond) {
    HttpClient::load();
    HttpClient::load(); // once only
    auto* monitor = kit::ReachabilityMonitor::sharedMonitor();
    // Only the move to NotReachable toasts; the loop below shows that WWAN, Unknown and WiFi show
    // nothing, and that the last state leaves the network available.
    monitor->setStatusForTesting(Status::NotReachable);
    clock->flush();
    EXPECT_EQ(shown(), QStringList{"网络连接失败..."});
    advance(0.99);
    EXPECT_EQ(shown(), QStringList{"网络连接失败..."});
    advance(0.01);
    EXPECT_TRUE(shown().isEmpty());
    for (Status status : {Status::ReachableViaWWAN, Status::Unknown, Status::ReachableViaWiFi}) {
        monitor->setStatusForTesting(status);
        clock->flush();
        EXPECT_TRUE(shown().isEmpty());
    }
    EXPECT_TRUE(HttpClient::isNetworkAvailable());
}

TEST(ToastTextTest, ALongTextIsCutAfterItsFirstCharactersWithoutSplittingOne) {
    const int most = JAlertViewHelper::kMaxShownCharacters;
    EXPECT_EQ(JAlertViewHelper::shownText("服务器忙"), "服务器忙");
    const QString exactly(most, u'长');
    EXPECT_EQ(JAlertViewHelper::shownText(exactly), exactly);
    // Five megabytes of body: the first characters, then an ellipsis.
    const QString body = QString(5 * 1024 * 1024, u'x');
    EXPECT_EQ(JAlertViewHelper::shownText(body), QString(most, u'x') + QChar(0x2026));
    // Characters of two UTF-16 units, and a letter with a combining mark, stay whole.
    QString faces;
    for (int i = 0; i < most + 5; ++i)
        faces += QString::fromUtf8("😀");
    const QString cutFaces = JAlertViewHelper::shownText(faces);
    // Each emoji takes two UTF-16 units, so kMaxShownCharacters whole emoji plus the one-unit
    // ellipsis give 2 * most + 1 units.
    EXPECT_EQ(cutFaces.size(), 2 * most + 1);
    EXPECT_TRUE(cutFaces.endsWith(QString::fromUtf8("😀…")));
    // The e is the last character inside the limit and its combining accent is the first unit past
    // it; the cut keeps both and then adds the ellipsis.
    const QString marked = QString(most - 1, u'a') + QString::fromUtf8("e\u0301") + "tail";
    EXPECT_EQ(JAlertViewHelper::shownText(marked),
              QString(most - 1, u'a') + QString::fromUtf8("e\u0301…"));
}

TEST_F(NetTest, AHugeServerMessageShowsOnlyItsBeginning) {
    // 200000 characters, far past the limit, reach the toast already cut to kMaxShownCharacters of
    // them plus an ellipsis.
    JAlertViewHelper::shareAlterHelper()->showTint(QString(200000, u'错'), 1.5);
    clock->flush();
    const QStringList texts = shown();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.front(), QString(JAlertViewHelper::kMaxShownCharacters, u'错') + QChar(0x2026));
    // Lets the 1.5 s toast close.
    advance(2);
}
