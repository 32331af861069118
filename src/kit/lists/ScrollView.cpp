#include "kit/lists/ScrollView.h"

#include "kit/core/Clock.h"
#include "kit/drawing/View.h"
#include "kit/lists/TouchRouter.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// How far a released drag carries on: the distance covered is velocity x this many seconds.
constexpr qreal kMomentumSeconds = 0.3;
constexpr qreal kMinimumFlingVelocity = 200;
constexpr int kMaximumWidgetExtent = 16777215;
const char* const kFlexibleSize = "kitFlexibleSize";
// The scroll view's size that a flexible view's frame was last made for.
const char* const kLaidOutForSize = "kitLaidOutForSize";

int extent(qreal value) {
    return std::clamp(int(std::ceil(value)), 0, kMaximumWidgetExtent);
}

// The scroll indicator moves on every frame of a drag: it paints itself, the same rounded bar a
// style sheet rule would draw, from an image made once per length rather than filling an
// antialiased path each frame.
class ScrollIndicator : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        const qreal ratio = devicePixelRatioF();
        if (m_bar.isNull() || m_bar.deviceIndependentSize() != QSizeF(size()) ||
            m_bar.devicePixelRatio() != ratio) {
            m_bar = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
            m_bar.setDevicePixelRatio(ratio);
            m_bar.fill(Qt::transparent);
            QPainter bar(&m_bar);
            bar.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 1, 1);
            bar.fillPath(path, QColor(0, 0, 0, 90));
        }
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), m_bar);
    }

private:
    QImage m_bar;
};

QWidget* makeIndicator(QWidget* parent) {
    auto* indicator = new ScrollIndicator(parent);
    indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    indicator->hide();
    return indicator;
}

} // namespace

ScrollView::ScrollView(QWidget* parent)
    : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = kit::named<QWidget>(QStringLiteral("kitScrollContent"), viewport());
    // A viewport paints with the Base and Text roles, and its children would inherit them: the
    // content is an ordinary view, so what is put in it paints as it would anywhere else.
    m_content->setBackgroundRole(QPalette::Window);
    m_content->setForegroundRole(QPalette::WindowText);
    m_verticalIndicator = makeIndicator(viewport());
    m_horizontalIndicator = makeIndicator(viewport());
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (!m_preparingAnimation)
            applyOffset(value.toPointF());
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (m_animatingDeceleration) {
            m_decelerating = false;
            m_animatingDeceleration = false;
            m_coasting = false;
            if (m_delegate)
                m_delegate->scrollViewDidEndDecelerating(this);
            Q_EMIT didEndDecelerating();
        } else if (m_delegate) {
            m_delegate->scrollViewDidEndScrollingAnimation(this);
        }
    });
    // A flexible view put in before any resize event follows from the size the scroll view was
    // made with (a hidden widget hears of a new size only once it is shown).
    m_lastViewportSize = size();
    placeContent();
}

ScrollView::~ScrollView() {
    Q_EMIT aboutToBeDestroyed();
}

void ScrollView::addSubview(QWidget* view) {
    view->setParent(m_content);
    if (view->property(kFlexibleSize).toBool() && !view->property(kLaidOutForSize).isValid())
        view->setProperty(kLaidOutForSize, size());
    view->show();
    for (QWidget* indicator : {m_verticalIndicator, m_horizontalIndicator})
        indicator->raise();
}

void ScrollView::setContentSize(QSizeF size) {
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    placeContent();
    placeIndicators();
    layoutSubviews();
    keepOffsetInside();
    Q_EMIT contentSizeChanged();
}

// Content that shrank (or a view that grew) leaves no offset past the end: what is left of the
// content stays in view. A finger holding the content past the end keeps it there until it lets
// go, and what lies before the start (a pulled refresh bar) is left alone.
void ScrollView::keepOffsetInside() {
    if (m_dragging)
        return;
    const QPointF max = maximumContentOffset();
    const QPointF target(std::min(m_offset.x(), max.x()), std::min(m_offset.y(), max.y()));
    if (target == m_offset)
        return;
    if (m_animation->state() == QAbstractAnimation::Running) {
        const QPointF end = m_animation->endValue().toPointF();
        if (end.x() <= max.x() && end.y() <= max.y())
            return;
        stopAnimation();
    }
    applyOffset(target);
}

void ScrollView::setContentOffset(QPointF offset, bool animated) {
    stopAnimation();
    if (animated && isVisible())
        animateTo(offset, 300, false);
    else
        applyOffset(offset);
}

QPointF ScrollView::settlingContentOffset() const {
    if (m_animation->state() == QAbstractAnimation::Running)
        return m_animation->endValue().toPointF();
    return m_offset;
}

void ScrollView::setContentInset(QMargins inset) {
    m_inset = inset;
    placeIndicators();
}

QRectF ScrollView::bounds() const {
    return QRectF(m_offset, viewportSize());
}

// The viewport fills the scroll view (no frame, no bars); the scroll view's own size is right even
// before it is shown, when the viewport has not been laid out yet.
QSizeF ScrollView::viewportSize() const {
    return QSizeF(size());
}

QPointF ScrollView::minimumContentOffset() const {
    return QPointF(-m_inset.left(), -m_inset.top());
}

QPointF ScrollView::maximumContentOffset() const {
    const QSizeF view = viewportSize();
    const QPointF min = minimumContentOffset();
    return QPointF(std::max(min.x(), m_contentSize.width() + m_inset.right() - view.width()),
                   std::max(min.y(), m_contentSize.height() + m_inset.bottom() - view.height()));
}

void ScrollView::setShowsVerticalScrollIndicator(bool on) {
    m_showsVertical = on;
    placeIndicators();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool on) {
    m_showsHorizontal = on;
    placeIndicators();
}

bool ScrollView::isVerticalIndicatorVisible() const {
    return !m_verticalIndicator->isHidden();
}

bool ScrollView::isHorizontalIndicatorVisible() const {
    return !m_horizontalIndicator->isHidden();
}

void ScrollView::setResizesWithScrollView(QWidget* view, bool on) {
    view->setProperty(kFlexibleSize, on);
    // The view's frame was made for the scroll view's size now. That size is known here even
    // while the scroll view is hidden and its resize event still to come, so the view follows
    // from the size it was made for, whenever the event arrives.
    QWidget* content = view->parentWidget();
    QWidget* port = content ? content->parentWidget() : nullptr;
    auto* owner = qobject_cast<ScrollView*>(port ? port->parentWidget() : nullptr);
    view->setProperty(kLaidOutForSize, on && owner && owner->contentView() == content
                                           ? QVariant(owner->size())
                                           : QVariant());
}

void ScrollView::setBackgroundColor(const QColor& color) {
    // Set on the scroll area as well: an application style sheet hands the scroll area's palette
    // down to the viewport whenever it polishes them.
    for (QWidget* view : {static_cast<QWidget*>(this), viewport()}) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, color);
        palette.setColor(QPalette::Base, color);
        view->setPalette(palette);
    }
    viewport()->setAutoFillBackground(true);
}

void ScrollView::tapAtContentPoint(QPointF) {}

void ScrollView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QSize size = this->size();
    // Views installed as "resize with the scroll view" follow its size, as autoresizing would:
    // each by the change since the size its frame was made for.
    for (QObject* child : m_content->children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (!view || !view->property(kFlexibleSize).toBool())
            continue;
        const QVariant madeFor = view->property(kLaidOutForSize);
        const QSize delta = size - (madeFor.isValid() ? madeFor.toSize() : m_lastViewportSize);
        if (!delta.isNull())
            view->resize((view->size() + delta).expandedTo(QSize(0, 0)));
        view->setProperty(kLaidOutForSize, size);
    }
    if (size == m_lastViewportSize)
        return;
    m_lastViewportSize = size;
    placeContent();
    placeIndicators();
    layoutSubviews();
    keepOffsetInside();
    Q_EMIT resized();
}

bool ScrollView::canScrollVertically() const {
    return m_alwaysBounceVertical || maximumContentOffset().y() > minimumContentOffset().y();
}

bool ScrollView::canScrollHorizontally() const {
    return maximumContentOffset().x() > minimumContentOffset().x();
}

QPointF ScrollView::clamped(QPointF offset) const {
    const QPointF min = minimumContentOffset();
    const QPointF max = maximumContentOffset();
    return QPointF(std::clamp(offset.x(), min.x(), max.x()),
                   std::clamp(offset.y(), min.y(), max.y()));
}

QPointF ScrollView::rubberBanded(QPointF offset) const {
    const QPointF limit = clamped(offset);
    if (!m_bounces)
        return limit;
    // Past an edge the content follows the finger at half speed.
    return limit + (offset - limit) * 0.5;
}

void ScrollView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    stopAnimation();
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position();
    m_pressOffset = m_offset;
    m_lastMovePos = m_pressPos;
    m_lastMoveMs = Clock::nowMs();
    m_velocity = {};
    event->accept();
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || (m_dragging && !m_scrollEnabled))
        return;
    const QPointF pos = event->position();
    QPointF moved = pos - m_pressPos;
    if (!m_dragging) {
        // The slop is measured the way the finger went, before the axes this view cannot scroll
        // are left out: past it the press is no tap, and it drags only along an axis that scrolls.
        if (!isPastTouchSlop(moved))
            return;
        const bool scrolls =
            isVerticalDrag(moved) ? canScrollVertically() : canScrollHorizontally();
        if (!m_scrollEnabled || !scrolls) {
            cancelTouch();
            return;
        }
        m_dragging = true;
        if (m_delegate)
            m_delegate->scrollViewWillBeginDragging(this);
        Q_EMIT willBeginDragging();
    }
    if (!canScrollHorizontally())
        moved.setX(0);
    if (!canScrollVertically())
        moved.setY(0);
    const qint64 now = Clock::nowMs();
    if (now > m_lastMoveMs)
        m_velocity = (pos - m_lastMovePos) * (1000.0 / qreal(now - m_lastMoveMs));
    m_lastMovePos = pos;
    m_lastMoveMs = now;
    applyOffset(rubberBanded(m_pressOffset - moved));
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_dragging) {
        finishDrag();
        return;
    }
    // Lifted past the slop with no move reported between: no tap either.
    if (isPastTouchSlop(event->position() - m_pressPos))
        return;
    // What was under the finger when it came down, wherever it lifted.
    tapAtContentPoint(m_pressPos + m_pressOffset);
}

void ScrollView::cancelTouch() {
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_dragging) {
        finishDrag();
        return;
    }
    // A press that caught the content past an edge lets it spring back.
    const QPointF inside = clamped(m_offset);
    if (inside != m_offset) {
        m_decelerating = true;
        animateTo(inside, 300, true);
    }
}

void ScrollView::finishDrag() {
    m_dragging = false;
    // A finger resting before release carries no momentum.
    QPointF velocity = Clock::nowMs() - m_lastMoveMs > 100 ? QPointF() : -m_velocity;
    if (!canScrollHorizontally())
        velocity.setX(0);
    if (!canScrollVertically())
        velocity.setY(0);
    const bool fling = std::hypot(velocity.x(), velocity.y()) >= kMinimumFlingVelocity;
    const bool outside = clamped(m_offset) != m_offset;
    const bool willDecelerate = fling || outside || m_paging;
    if (m_delegate)
        m_delegate->scrollViewDidEndDragging(this, willDecelerate);
    Q_EMIT didEndDragging(willDecelerate);
    // The handlers may have changed the inset (a refresh starting), so the target is taken now.
    QPointF target = m_offset + (fling ? velocity * kMomentumSeconds : QPointF());
    if (m_paging) {
        const QSizeF page = viewportSize();
        auto snap = [](qreal offset, qreal pageLength, qreal speed) {
            if (pageLength <= 0)
                return offset;
            qreal index = offset / pageLength;
            index = speed > 0   ? std::ceil(index)
                    : speed < 0 ? std::floor(index)
                                : std::round(index);
            return index * pageLength;
        };
        target = QPointF(snap(m_offset.x(), page.width(), velocity.x()),
                         snap(m_offset.y(), page.height(), velocity.y()));
    }
    target = clamped(target);
    if (target == m_offset) {
        if (willDecelerate) {
            if (m_delegate)
                m_delegate->scrollViewDidEndDecelerating(this);
            Q_EMIT didEndDecelerating();
        }
        return;
    }
    if (!willDecelerate) {
        applyOffset(target);
        return;
    }
    m_decelerating = true;
    animateTo(target, fling ? 500 : 300, true);
    m_coasting = fling && !outside;
}

void ScrollView::wheelEvent(QWheelEvent* event) {
    if (!m_scrollEnabled)
        return;
    stopAnimation();
    QPointF delta = event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 120.0 * 60.0
                                                 : QPointF(event->pixelDelta());
    if (!canScrollHorizontally() && delta.x() == 0 && !canScrollVertically())
        return;
    if (!canScrollVertically() && delta.x() == 0)
        delta = QPointF(delta.y(), 0); // a horizontal list takes the ordinary wheel sideways
    applyOffset(clamped(m_offset - delta));
    event->accept();
}

void ScrollView::animateTo(QPointF target, int durationMs, bool deceleration) {
    m_animation->stop();
    m_animatingDeceleration = deceleration;
    m_coasting = false;
    // A stopped animation reports its value again as its ends are set: the value of the previous
    // run, far from here. Taking it would jump the content there and back within the call.
    m_preparingAnimation = true;
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(target);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_preparingAnimation = false;
    m_animation->start();
}

void ScrollView::stopAnimation() {
    if (m_animation->state() == QAbstractAnimation::Running) {
        m_animatingDeceleration = false;
        m_animation->stop();
    }
    m_decelerating = false;
    m_coasting = false;
}

void ScrollView::applyOffset(QPointF offset) {
    if (offset == m_offset)
        return;
    m_offset = offset;
    placeContent();
    placeIndicators();
    layoutSubviews();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
    Q_EMIT didScroll();
}

void ScrollView::placeContent() {
    const QSizeF view = viewportSize();
    // The content widget always covers the visible rectangle, so views placed at the bounds of a
    // short (or empty) list are seen.
    const int width = extent(std::max(m_contentSize.width(), m_offset.x() + view.width()));
    const int height = extent(std::max(m_contentSize.height(), m_offset.y() + view.height()));
    const QPoint position(-int(std::lround(m_offset.x())), -int(std::lround(m_offset.y())));
    const QPoint delta = position - m_content->pos();
    QWidget* port = viewport();
    if (!delta.isNull() && port->isVisible() && std::abs(delta.x()) < port->width() &&
        std::abs(delta.y()) < port->height()) {
        // Moving the content widget would repaint everything in view; scrolling the viewport
        // moves the pixels already drawn, so only the strip coming into view is painted.
        port->scroll(delta.x(), delta.y());
        // That moved every child of the viewport: the overlays (indicators, refresh bars, the
        // side index) stay where they were, their owners place them.
        for (QObject* child : port->children()) {
            auto* overlay = qobject_cast<QWidget*>(child);
            if (overlay && overlay != m_content && !overlay->isWindow())
                overlay->move(overlay->pos() - delta);
        }
    }
    m_content->setGeometry(position.x(), position.y(), width, height);
}

void ScrollView::placeIndicators() {
    const QSizeF view = viewportSize();
    const qreal contentHeight = m_contentSize.height() + m_inset.top() + m_inset.bottom();
    const qreal contentWidth = m_contentSize.width() + m_inset.left() + m_inset.right();
    const bool vertical = m_showsVertical && contentHeight > view.height() && view.height() > 0;
    m_verticalIndicator->setVisible(vertical);
    if (vertical) {
        const qreal length = std::max(20.0, view.height() * view.height() / contentHeight);
        const qreal travel = view.height() - length;
        const qreal range = contentHeight - view.height();
        const qreal ratio = std::clamp((m_offset.y() + m_inset.top()) / range, 0.0, 1.0);
        m_verticalIndicator->setGeometry(int(view.width()) - 5, int(travel * ratio), 3,
                                         int(length));
        m_verticalIndicator->raise();
    }
    const bool horizontal = m_showsHorizontal && contentWidth > view.width() && view.width() > 0;
    m_horizontalIndicator->setVisible(horizontal);
    if (horizontal) {
        const qreal length = std::max(20.0, view.width() * view.width() / contentWidth);
        const qreal travel = view.width() - length;
        const qreal range = contentWidth - view.width();
        const qreal ratio = std::clamp((m_offset.x() + m_inset.left()) / range, 0.0, 1.0);
        m_horizontalIndicator->setGeometry(int(travel * ratio), int(view.height()) - 5, int(length),
                                           3);
        m_horizontalIndicator->raise();
    }
}

} // namespace kit
