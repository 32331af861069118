#pragma once

#include "discovery/banners/HomeImageSwitchIndicatorView.h"
#include "kit/lists/Carousel.h"
#include "kit/lists/PageControl.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace kit {
class Timer;
} // namespace kit

// The one step timer shared by every banner carousel: only the carousel bound last pages by
// itself. The list is the caller's own object, so later changes to it are seen at each step.
class AutoScroller : public QObject {
    Q_OBJECT
public:
    static AutoScroller* shareAutoScroller();
    ~AutoScroller() override;

    template <class List>
    void autoSwipeViewWithPageViewWithDataSouceArray(kit::Carousel* swipeView,
                                                     kit::PageControl* pageView,
                                                     std::shared_ptr<List> list) {
        bind(swipeView, pageView, nullptr, list, countOf(list));
    }
    template <class List>
    void autoSwipeViewWithLineViewWithDataSouceArray(kit::Carousel* swipeView,
                                                     HomeImageSwitchIndicatorView* lineView,
                                                     std::shared_ptr<List> list) {
        bind(swipeView, nullptr, lineView, list, countOf(list));
    }

    void autoScroll();
    void setTemp(int index) { m_temp = index; }
    int temp() const { return m_temp; }
    void stop();

    kit::Timer* timer() const { return m_timer; }
    kit::Carousel* swipeView() const { return m_swipeView; }
    kit::PageControl* page_View() const { return m_pageView; }
    HomeImageSwitchIndicatorView* lineView() const { return m_lineView; }
    std::shared_ptr<const void> dataSouceArray() const { return m_dataSouceArray; }
    // The bound list's size as it is now.
    qsizetype dataSouceCount() const { return m_count ? m_count() : 0; }

private:
    AutoScroller();

    template <class List>
    static std::function<qsizetype()> countOf(const std::shared_ptr<List>& list) {
        // The list itself is kept alive by m_dataSouceArray next to this.
        return [raw = list.get()]() -> qsizetype { return raw ? qsizetype(raw->size()) : 0; };
    }
    void bind(kit::Carousel* swipeView, kit::PageControl* pageView,
              HomeImageSwitchIndicatorView* lineView, std::shared_ptr<const void> list,
              std::function<qsizetype()> count);

    kit::Timer* m_timer = nullptr;
    // Views belong to their screens; a screen that goes away takes its carousel with it.
    QPointer<kit::Carousel> m_swipeView;
    QPointer<kit::PageControl> m_pageView;
    QPointer<HomeImageSwitchIndicatorView> m_lineView;
    std::shared_ptr<const void> m_dataSouceArray;
    std::function<qsizetype()> m_count;
    int m_temp = 0;
};
