/*
 * Drives the one timer that pages whichever carousel was bound last. bind resets the carousel and
 * its indicator to item 0, turns off the carousel's own autoscroll and wrapping, and starts the
 * timer only for a list of two or more items; each tick, autoScroll switches wrapping on and
 * scrolls to the next item, going from the last back to 0. m_temp is the shared position, moved
 * both by ticks and by index reports from any carousel.
 */
#include "discovery/banners/AutoScroller.h"

#include "discovery/banners/HomeImageSwitchIndicatorView.h"
#include "kit/core/Clock.h"
#include "kit/lists/Carousel.h"
#include "kit/lists/PageControl.h"

#include <QCoreApplication>

namespace {
// Seconds between steps and seconds each step's scroll animation takes.
constexpr double kStepSeconds = 4.0;
constexpr double kScrollSeconds = 0.8;
} // namespace

AutoScroller* AutoScroller::shareAutoScroller() {
    static AutoScroller instance;
    return &instance;
}

AutoScroller::AutoScroller() {
    m_timer = new kit::Timer(this);
    // Every carousel, bound or not, leaves its index here, so the next step continues from the
    // item a hand swipe left in view.
    kit::Carousel::setIndexChangeReporter(
        [](kit::Carousel*, int index) { AutoScroller::shareAutoScroller()->setTemp(index); });
    // Stops stepping at quit so no tick fires during shutdown; with no application object yet
    // there is nothing to connect to.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &AutoScroller::stop);
}

AutoScroller::~AutoScroller() {
    m_timer->stop();
    // The reporter calls into this object, so it is removed before the object goes.
    kit::Carousel::setIndexChangeReporter(nullptr);
}

void AutoScroller::stop() {
    m_timer->stop();
}

void AutoScroller::bind(kit::Carousel* swipeView, kit::PageControl* pageView,
                        HomeImageSwitchIndicatorView* lineView, std::shared_ptr<const void> list,
                        std::function<qsizetype()> count) {
    m_timer->stop();

    m_swipeView = swipeView;
    if (lineView)
        m_lineView = lineView;
    else
        m_pageView = pageView;
    m_dataSouceArray = std::move(list);
    m_count = std::move(count);

    // A new binding always starts at the first item, shown at once without animation.
    m_temp = 0;
    if (m_swipeView)
        m_swipeView->scrollToItemAtIndex(0, 0);
    if (lineView)
        lineView->setCurrentIndicatorIndex(0);
    else if (pageView)
        pageView->setCurrentPage(0);

    if (m_swipeView) {
        m_swipeView->setAutoscroll(0);
        m_swipeView->setWrapEnabled(false);
    }

    // A list of zero or one items never starts the timer.
    if (m_swipeView && dataSouceCount() > 1)
        m_timer->start(kStepSeconds, true, [this] { autoScroll(); });
}

void AutoScroller::autoScroll() {
    if (!m_swipeView) {
        m_timer->stop();
        return;
    }
    const qsizetype count = dataSouceCount();
    // The caller may have emptied its list since binding; there is nothing to page through.
    if (count < 2)
        return;
    m_swipeView->setWrapEnabled(true);
    // With three items m_temp goes 0, 1, 2, 0; a stale position left after the list shrank, or a
    // negative one, restarts at 0.
    m_temp = (m_temp >= 0 && m_temp < count - 1) ? m_temp + 1 : 0;
    m_swipeView->scrollToItemAtIndex(m_temp, kScrollSeconds);
}
