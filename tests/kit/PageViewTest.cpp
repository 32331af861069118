#include "kit/network/PageView.h"
#include "kit/screens/Window.h"
#include "support/Finger.h"
#include "support/Harness.h"
#include "support/Pixels.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QSignalSpy>
#include <QTextDocument>
#include <QWheelEvent>

namespace {

// A page far taller than the smallest phone, with a link in its first paragraph and a margin
// beside its text, as the service's pages have.
QString longPage() {
    QString html = QStringLiteral("<body style=\"margin:16px\"><h1>标题</h1>"
                                  "<p><a href=\"next.html\">下一页</a></p>");
    for (int i = 1; i <= 40; ++i)
        html += QStringLiteral("<p>第%1段：科维兰与合作商家一起，为会员带来更多消费返现优惠。</p>")
                    .arg(i);
    return html + QStringLiteral("</body>");
}

class PageViewTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        window = std::make_unique<kit::Window>(QSize(320, 480));
        page = new kit::PageView;
        window->setContent(page);
        page->document()->setHtml(longPage());
        window->show();
        clock->flush();
        finger = std::make_unique<support::Finger>(window.get());
    }
    void TearDown() override {
        finger.reset();
        window.reset();
        ClockTest::TearDown();
    }

    QPointF offset() const { return page->contentOffset(); }
    // A point of the link, in the window.
    QPoint onTheLink() const {
        QAbstractTextDocumentLayout* layout = page->document()->documentLayout();
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; x += 2)
                if (!layout->anchorAt(QPointF(x, y)).isEmpty())
                    return page->contentView()->mapTo(window.get(), QPoint(x + 6, y + 6));
        ADD_FAILURE() << "no link on the page";
        return {};
    }
    void wheel(QPoint angle) {
        const QPointF at(160, 240);
        QWheelEvent event(at, page->viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page->viewport(), &event);
    }

    std::unique_ptr<kit::Window> window;
    std::unique_ptr<support::Finger> finger;
    kit::PageView* page = nullptr;
};

} // namespace

TEST_F(PageViewTest, TheFingerDragsThePageAndItFlingsOnAndSpringsBack) {
    const qreal end = page->maximumContentOffset().y();
    ASSERT_GT(end, 480);
    // Laid out to the window's width: nothing to move sideways.
    EXPECT_EQ(page->contentSize().width(), 320);
    EXPECT_EQ(page->maximumContentOffset().x(), 0);

    // The content follows the finger past the slop, and a quick drag carries on after it lifts.
    finger->drag(QPoint(160, 400), QPoint(160, 200));
    const qreal lifted = offset().y();
    EXPECT_GT(lifted, 150);
    EXPECT_LE(lifted, 200);
    advance(1);
    EXPECT_GT(offset().y(), lifted + 50);

    // Far enough, and it comes to rest at its end; pulled on past it, it springs back.
    for (int i = 0; i < 20 && offset().y() < end - 0.5; ++i) {
        finger->drag(QPoint(160, 450), QPoint(160, 50));
        advance(1);
    }
    EXPECT_DOUBLE_EQ(offset().y(), end);
    finger->drag(QPoint(160, 400), QPoint(160, 100));
    EXPECT_GT(offset().y(), end);
    advance(1);
    EXPECT_DOUBLE_EQ(offset().y(), end);

    // Back at the top, a pull down springs back too.
    page->setContentOffset(QPointF(0, 0));
    finger->drag(QPoint(160, 100), QPoint(160, 300));
    EXPECT_LT(offset().y(), 0);
    advance(1);
    EXPECT_DOUBLE_EQ(offset().y(), 0);
}

TEST_F(PageViewTest, ADragSelectsNothingAndNoScrollBarIsDrawn) {
    finger->drag(QPoint(30, 150), QPoint(250, 60));
    advance(1);
    const QImage shot = support::grabWindow(window.get());
    EXPECT_EQ(support::countColor(shot, page->palette().color(QPalette::Highlight), 12), 0);
    // Beside the text only the phone's thin indicator marks the page's edge.
    EXPECT_LE(support::markedRightColumns(shot, QRect(0, 0, 320, 480)), 3);
    EXPECT_GT(support::countColor(shot, Qt::black, 80), 100) << "the page shows its text";
}

TEST_F(PageViewTest, SidewaysItStaysWhereItIsAndTheWheelScrollsItDown) {
    finger->drag(QPoint(300, 240), QPoint(40, 240));
    advance(1);
    EXPECT_EQ(offset(), QPointF(0, 0));
    wheel(QPoint(-120, 0));
    EXPECT_EQ(offset(), QPointF(0, 0));
    wheel(QPoint(0, -120));
    EXPECT_EQ(offset().x(), 0);
    EXPECT_GT(offset().y(), 0);
}

TEST_F(PageViewTest, ATapOnALinkReportsItAndADragFromItDoesNot) {
    QSignalSpy tapped(page, &kit::PageView::linkTapped);
    const QPoint link = onTheLink();
    finger->drag(link, link - QPoint(0, 150));
    advance(1);
    EXPECT_EQ(tapped.count(), 0);

    page->setContentOffset(QPointF(0, 0));
    finger->tap(link);
    ASSERT_EQ(tapped.count(), 1);
    EXPECT_EQ(tapped.at(0).at(0).toUrl(), QUrl(QStringLiteral("next.html")));
    // Text beside the link is no link.
    finger->tap(QPoint(300, link.y()));
    EXPECT_EQ(tapped.count(), 1);
}

TEST_F(PageViewTest, APageThatFitsStillBouncesAndANewWidthLaysItOutAgain) {
    page->document()->setHtml(QStringLiteral("<p>短</p>"));
    clock->flush();
    EXPECT_EQ(page->maximumContentOffset(), QPointF(0, 0));
    finger->drag(QPoint(160, 100), QPoint(160, 300));
    EXPECT_LT(offset().y(), 0);
    advance(1);
    EXPECT_EQ(offset(), QPointF(0, 0));

    kit::PageView other;
    other.resize(320, 480);
    other.show();
    other.document()->setHtml(longPage());
    const qreal tall = other.contentSize().height();
    other.resize(200, 480);
    EXPECT_EQ(other.document()->textWidth(), 200);
    EXPECT_EQ(other.contentSize().width(), 200);
    EXPECT_GT(other.contentSize().height(), tall);
}
