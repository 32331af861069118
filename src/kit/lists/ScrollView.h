#pragma once

#include "kit/core/WeaklyHeld.h"

#include <QAbstractScrollArea>
#include <QMargins>
#include <QPointF>
#include <QPointer>
#include <QSizeF>

class QVariantAnimation;

namespace kit {

class ScrollView;

// Told of scrolling as it happens; every operation is optional. Held weakly.
class ScrollViewDelegate : public WeaklyHeld {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewWillBeginDragging(ScrollView*) {}
    virtual void scrollViewDidEndDragging(ScrollView*, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView*) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView*) {}
};

// A phone-style scroll view: content in its own coordinates, moved under a fixed viewport by
// contentOffset. The mouse drags it as a finger would (with rubber-banding past the edges, which
// pull-to-refresh relies on); the wheel scrolls it too. Indicators are drawn over the content so
// they never take width away from it.
class ScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);
    ~ScrollView() override;

    // The widget that holds the content; its coordinates are content coordinates.
    QWidget* contentView() const { return m_content; }
    void addSubview(QWidget* view);

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(QSizeF size);

    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(QPointF offset, bool animated = false);
    // Where the content comes to rest: the end of a running scroll animation, else the offset.
    QPointF settlingContentOffset() const;

    QMargins contentInset() const { return m_inset; }
    void setContentInset(QMargins inset);

    // The visible rectangle in content coordinates.
    QRectF bounds() const;
    QSizeF viewportSize() const;
    // The offsets a resting scroll view may take.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;

    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* delegate() const { return m_delegate; }

    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool on) { m_paging = on; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool on) { m_scrollEnabled = on; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool on) { m_bounces = on; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceVertical = on; }

    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool on);
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool on);
    bool isVerticalIndicatorVisible() const;
    bool isHorizontalIndicatorVisible() const;

    bool isDragging() const { return m_dragging; }
    // The press is taken from this view (a drag that an enclosing view takes, or a touch that
    // only stopped it): no tap follows, a drag already begun ends as if released, and content
    // held past an edge springs back.
    void cancelTouch();
    bool isDecelerating() const { return m_decelerating; }
    // Moving on by itself after a fling, toward a resting place within its content; a spring
    // back from past an edge (after a pull) is no coasting.
    bool isCoasting() const { return m_coasting; }

    // Marks a content view to grow and shrink with the scroll view, as autoresizing would, from
    // the frame it has now: mark it again after placing it anew.
    static void setResizesWithScrollView(QWidget* view, bool on);

    // Background shown where there is no content.
    void setBackgroundColor(const QColor& color);

Q_SIGNALS:
    // For helpers that watch a scroll view next to its delegate (pull-to-refresh).
    void didScroll();
    void willBeginDragging();
    void didEndDragging(bool willDecelerate);
    void didEndDecelerating();
    void resized();
    void contentSizeChanged();
    // Sent first thing in the destructor, while the scroll view is still whole.
    void aboutToBeDestroyed();

protected:
    // A press and release without a drag, at a point in content coordinates.
    virtual void tapAtContentPoint(QPointF point);
    // Called whenever the visible rectangle changes (offset or size).
    virtual void layoutSubviews() {}

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void applyOffset(QPointF offset);
    void placeContent();
    void placeIndicators();
    QPointF clamped(QPointF offset) const;
    QPointF rubberBanded(QPointF offset) const;
    bool canScrollVertically() const;
    bool canScrollHorizontally() const;
    void animateTo(QPointF target, int durationMs, bool deceleration);
    void stopAnimation();
    void finishDrag();
    void keepOffsetInside();

    QWidget* m_content = nullptr;
    QWidget* m_verticalIndicator = nullptr;
    QWidget* m_horizontalIndicator = nullptr;
    QVariantAnimation* m_animation = nullptr;
    WeakRef<ScrollViewDelegate> m_delegate;
    QSizeF m_contentSize;
    QPointF m_offset;
    QMargins m_inset;
    QSize m_lastViewportSize;
    bool m_paging = false;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;

    bool m_pressed = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_coasting = false;
    bool m_animatingDeceleration = false;
    bool m_preparingAnimation = false;
    QPointF m_pressPos;
    QPointF m_pressOffset;
    QPointF m_lastMovePos;
    qint64 m_lastMoveMs = 0;
    QPointF m_velocity;
};

} // namespace kit
