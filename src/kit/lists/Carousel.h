#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <map>

class QVariantAnimation;

namespace kit {

class Carousel;

// Not retained by the carousel: the owner clears it (or outlives the carousel).
class CarouselDataSource {
public:
    virtual ~CarouselDataSource() = default;
    // Asked again at every layout pass, so a list that changed underneath is noticed.
    virtual int numberOfItems(Carousel* carousel) = 0;
    // reusingView is a view this carousel got earlier and no longer shows, or null. The returned
    // view becomes a child of the carousel and is sized to one page.
    virtual QWidget* viewForItem(Carousel* carousel, int index, QWidget* reusingView) = 0;
};

class CarouselDelegate {
public:
    virtual ~CarouselDelegate() = default;
    virtual void currentItemIndexDidChange(Carousel* /*carousel*/) {}
    virtual void didSelectItemAtIndex(Carousel* /*carousel*/, int /*index*/) {}
};

// A horizontal pager, one item per page. Only the item views in sight exist; they are handed
// back to the data source for reuse.
class Carousel : public QWidget {
    Q_OBJECT
public:
    explicit Carousel(QWidget* parent = nullptr);
    ~Carousel() override;

    // Called before the delegate whenever any carousel's current item index changes.
    using IndexChangeReporter = std::function<void(Carousel*, int)>;
    static void setIndexChangeReporter(IndexChangeReporter reporter);

    void setDataSource(CarouselDataSource* dataSource);
    CarouselDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(CarouselDelegate* delegate);
    CarouselDelegate* delegate() const { return m_delegate; }

    void reloadData();
    // The index is held to the number of items at this moment (wrapped when wrapping is on).
    // A duration of 0 moves at once.
    void scrollToItemAtIndex(int index, double durationSeconds);

    int numberOfItems() const { return m_numberOfItems; }
    int currentItemIndex() const { return m_currentItemIndex; }
    void setCurrentItemIndex(int index);
    int currentPage() const { return m_currentItemIndex; }
    void setCurrentPage(int page) { setCurrentItemIndex(page); }

    // Pages per second of self-scrolling; only 0 (off) is ever used, so no other value moves it.
    double autoscroll() const { return m_autoscroll; }
    void setAutoscroll(double speed) { m_autoscroll = speed; }

    bool wrapEnabled() const { return m_wrapEnabled; }
    void setWrapEnabled(bool on);

    // Position in items: 1.5 is halfway between item 1 and item 2.
    double scrollOffset() const { return m_scrollOffset; }
    bool isScrolling() const;
    bool isDragging() const { return m_dragging; }
    // The press is taken from the carousel (a drag across its axis that an enclosing view
    // takes, or a touch that only stopped it): no item is selected, and it comes to rest on a
    // page.
    void cancelTouch();
    // The view shown for an item, or null when it is not in sight.
    QWidget* itemViewAtIndex(int index) const;
    QList<QWidget*> visibleItemViews() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layoutItems();
    void layoutOnce();
    void setScrollOffset(double offset);
    void stopAnimation();
    void animateTo(double offset, double seconds);
    int askNumberOfItems();
    int clampedIndex(int index) const;
    double normalizedOffset(double offset) const;
    double wrappedDistance(double from, double to) const;
    void recycle(QWidget* view);
    void recycleAll();
    int indexAtX(double x) const;

    CarouselDataSource* m_dataSource = nullptr;
    CarouselDelegate* m_delegate = nullptr;
    int m_numberOfItems = 0;
    int m_currentItemIndex = 0;
    double m_scrollOffset = 0;
    double m_autoscroll = 0;
    bool m_wrapEnabled = false;

    // Keyed by the unwrapped position, so an item in sight at both ends of a wrap has two views.
    std::map<int, QWidget*> m_visible;
    QList<QWidget*> m_reusable;
    QVariantAnimation* m_animation = nullptr;
    bool m_inLayout = false;
    bool m_layoutAgain = false;

    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    double m_pressOffset = 0;
};

} // namespace kit
