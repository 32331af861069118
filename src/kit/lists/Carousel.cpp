/*
 * A horizontal pager in which each item fills the carousel's width, placed by a fractional scroll
 * offset counted in items. Drags, settle animations and the scroll methods move the offset, and
 * every change runs layoutItems. That asks the data source for the count and for views at the one
 * or two positions the offset overlaps, reuses hidden views, and reports a changed current index
 * to a shared reporter and the delegate. With wrapping, positions are unbounded and map to items
 * modulo the count; without it, offset and positions stay within the items. A touch is decided on
 * release: a short one selects, a long sideways one turns one page.
 */
#include "kit/lists/Carousel.h"

#include "kit/lists/TouchRouter.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPointer>
#include <QVariantAnimation>

#include <cmath>
#include <set>

namespace kit {

namespace {

// One reporter shared by every carousel, replaced by setIndexChangeReporter and called before the
// delegate.
Carousel::IndexChangeReporter& reporter() {
    static Carousel::IndexChangeReporter instance;
    return instance;
}

// A sideways swipe at least this long turns one page.
constexpr double kSwipeDistance = 20;
// Duration of the animation after a swipe or a cancelled press.
constexpr double kSettleSeconds = 0.3;
// Upper bound on visible plus reusable views together; layoutOnce deletes surplus reusable ones.
constexpr int kMaxItemViews = 3;

// Never negative: -1 with 5 items gives 4. count must not be zero.
int positiveModulo(int value, int count) {
    return ((value % count) + count) % count;
}

} // namespace

Carousel::Carousel(QWidget* parent)
    : QWidget(parent) {
    m_animation = new QVariantAnimation(this);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // Values that arrive while the animation is not running are ignored.
        if (m_animation->state() == QAbstractAnimation::Running)
            setScrollOffset(value.toDouble());
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // After a wrap-around move the end value can lie at count or -1. Normalising it puts the
        // offset back in range while the same item stays in view.
        m_scrollOffset = normalizedOffset(m_animation->endValue().toDouble());
        layoutItems();
    });
}

Carousel::~Carousel() {
    // Nothing may reach the data source or the delegate while going away.
    m_animation->stop();
    m_dataSource = nullptr;
    m_delegate = nullptr;
}

void Carousel::setIndexChangeReporter(IndexChangeReporter newReporter) {
    reporter() = std::move(newReporter);
}

void Carousel::setDataSource(CarouselDataSource* dataSource) {
    if (m_dataSource == dataSource)
        return;
    m_dataSource = dataSource;
    // Views made by another data source are not offered to this one.
    recycleAll();
    // Reusable views came from the old source, so they are deleted rather than offered to the new
    // one.
    for (QWidget* view : std::as_const(m_reusable)) {
        view->hide();
        view->deleteLater();
    }
    m_reusable.clear();
}

void Carousel::setDelegate(CarouselDelegate* delegate) {
    m_delegate = delegate;
}

void Carousel::reloadData() {
    recycleAll();
    layoutItems();
}

void Carousel::scrollToItemAtIndex(int index, double durationSeconds) {
    // The count is refreshed first so that clampedIndex and the wrap distance use the current item
    // count.
    const int count = askNumberOfItems();
    if (count != m_numberOfItems)
        layoutItems();
    if (m_numberOfItems == 0)
        return;
    const int target = clampedIndex(index);
    stopAnimation();
    double goal = target;
    if (m_wrapEnabled) {
        m_scrollOffset = normalizedOffset(m_scrollOffset);
        // Takes the shorter way round. With 5 items at offset 4 and target 0, direct is -4 and
        // around is 1, so goal is 5: one page forward, normalised to 0 when finished.
        goal = m_scrollOffset + wrappedDistance(m_scrollOffset, target);
    }
    // A zero duration, or a goal already reached, jumps there and lays out at once.
    if (durationSeconds <= 0 || goal == m_scrollOffset) {
        setScrollOffset(goal);
        m_scrollOffset = normalizedOffset(m_scrollOffset);
        layoutItems();
        return;
    }
    animateTo(goal, durationSeconds);
}

void Carousel::setCurrentItemIndex(int index) {
    const int count = askNumberOfItems();
    if (count != m_numberOfItems)
        layoutItems();
    if (m_numberOfItems == 0)
        return;
    stopAnimation();
    // Jumps without animating; clampedIndex already gives an in-range offset.
    setScrollOffset(clampedIndex(index));
}

void Carousel::setWrapEnabled(bool on) {
    if (m_wrapEnabled == on)
        return;
    if (!on && isScrolling()) {
        // A move past the end cannot finish without wrapping: it lands where it was heading.
        const double goal = m_animation->endValue().toDouble();
        stopAnimation();
        m_scrollOffset = normalizedOffset(goal);
    }
    m_wrapEnabled = on;
    m_scrollOffset = normalizedOffset(m_scrollOffset);
    layoutItems();
}

bool Carousel::isScrolling() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

QWidget* Carousel::itemViewAtIndex(int index) const {
    if (m_numberOfItems == 0)
        return nullptr;
    for (const auto& [position, view] : m_visible) {
        // While wrapping, positions are converted to items. If two visible positions map to the
        // same item, the lower position's view is returned.
        const int real = m_wrapEnabled ? positiveModulo(position, m_numberOfItems) : position;
        if (real == index)
            return view;
    }
    return nullptr;
}

QList<QWidget*> Carousel::visibleItemViews() const {
    QList<QWidget*> views;
    for (const auto& entry : m_visible)
        views << entry.second;
    return views;
}

void Carousel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutItems();
}

void Carousel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    layoutItems();
}

void Carousel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The press stops any animation and normalises the offset, so the drag and pressIndex both
    // start from an in-range value.
    m_pressed = true;
    m_dragging = false;
    stopAnimation();
    m_scrollOffset = normalizedOffset(m_scrollOffset);
    m_pressOffset = m_scrollOffset;
    m_pressPos = event->globalPosition();
    event->accept();
}

void Carousel::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) {
        event->ignore();
        return;
    }
    const QPointF travel = event->globalPosition() - m_pressPos;
    const double dx = travel.x();
    if (!m_dragging) {
        if (!isPastTouchSlop(travel))
            return;
        // Past the slop across its axis the press is no tap, and nothing here moves.
        if (isVerticalDrag(travel)) {
            cancelTouch();
            return;
        }
    }
    m_dragging = true;
    stopAnimation();
    if (width() > 0)
        setScrollOffset(m_pressOffset - dx / width());
    event->accept();
}

void Carousel::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF travel = event->globalPosition() - m_pressPos;
    if (!m_dragging && isPastTouchSlop(travel) && isVerticalDrag(travel)) {
        // Lifted across its axis past the slop with no move reported between: no tap, no page.
        cancelTouch();
        event->accept();
        return;
    }
    m_pressed = false;
    const double dx = travel.x();
    // A release past the slop counts as a drag even when no move event came in between.
    const bool wasDragging = m_dragging || isPastTouchSlop(travel);
    m_dragging = false;
    event->accept();
    if (m_numberOfItems == 0)
        return;
    // The page the press started on, to which the swipe direction is applied.
    const int pressIndex = int(std::lround(m_pressOffset));
    if (!wasDragging) {
        // The item the finger came down on, wherever within the slop it lifted.
        const int index = indexAtX(mapFromGlobal(m_pressPos).x());
        if (index >= 0 && index < m_numberOfItems && m_delegate)
            m_delegate->didSelectItemAtIndex(this, index);
        return;
    }
    int target = pressIndex;
    // A finger moving left goes to the next item. Travel shorter than kSwipeDistance returns to
    // the press page. However long the swipe, it moves one page at most: pressIndex 2 with dx -35
    // gives 3.
    if (dx <= -kSwipeDistance)
        target = pressIndex + 1;
    else if (dx >= kSwipeDistance)
        target = pressIndex - 1;
    // With wrapping on, the target may be -1 or count, past the seam; the finished handler
    // normalises it.
    if (!m_wrapEnabled)
        target = std::clamp(target, 0, m_numberOfItems - 1);
    // The unwrapped target keeps the direction of the swipe across the seam.
    animateTo(target, kSettleSeconds);
}

// Ends a press without selecting an item or turning a page.
void Carousel::cancelTouch() {
    if (!m_pressed)
        return;
    m_pressed = false;
    m_dragging = false;
    // A press that stopped it between two pages lets it settle on the nearer one.
    if (m_numberOfItems > 0) {
        const double nearest = std::round(m_scrollOffset);
        if (std::abs(m_scrollOffset - nearest) > 1e-9)
            animateTo(nearest, kSettleSeconds);
    }
}

int Carousel::askNumberOfItems() {
    if (!m_dataSource)
        return 0;
    // A negative count from the data source reads as 0.
    return std::max(0, m_dataSource->numberOfItems(this));
}

int Carousel::clampedIndex(int index) const {
    if (m_numberOfItems == 0)
        return 0;
    if (m_wrapEnabled)
        return positiveModulo(index, m_numberOfItems);
    return std::clamp(index, 0, m_numberOfItems - 1);
}

double Carousel::normalizedOffset(double offset) const {
    if (m_numberOfItems == 0)
        return 0;
    if (m_wrapEnabled) {
        // fmod keeps the sign of its first argument, so negatives are shifted up: -0.5 with 4
        // items becomes 3.5.
        double wrapped = std::fmod(offset, double(m_numberOfItems));
        if (wrapped < 0)
            wrapped += m_numberOfItems;
        // Rounding noise just below the seam counts as the seam.
        if (m_numberOfItems - wrapped < 1e-9)
            wrapped = 0;
        return wrapped;
    }
    return std::clamp(offset, 0.0, double(m_numberOfItems - 1));
}

double Carousel::wrappedDistance(double from, double to) const {
    const double direct = to - from;
    // around is the distance the other way through the seam, signed opposite to direct. From 1 to
    // 4 with 5 items, direct is 3 and around is -2, so the move goes back through 0. A tie goes to
    // direct.
    double around = std::min(from, to) + m_numberOfItems - std::max(from, to);
    if (from < to)
        around = -around;
    return std::abs(direct) <= std::abs(around) ? direct : around;
}

void Carousel::setScrollOffset(double offset) {
    m_scrollOffset = offset;
    layoutItems();
}

void Carousel::stopAnimation() {
    if (m_animation->state() != QAbstractAnimation::Stopped)
        m_animation->stop();
}

void Carousel::animateTo(double offset, double seconds) {
    stopAnimation();
    m_animation->setStartValue(m_scrollOffset);
    m_animation->setEndValue(offset);
    // At least 1 ms, so even a tiny duration runs as an animation and its finished handler
    // normalises the offset.
    m_animation->setDuration(std::max(1, int(std::lround(seconds * 1000))));
    m_animation->start();
}

void Carousel::recycle(QWidget* view) {
    view->hide();
    m_reusable.append(view);
}

void Carousel::recycleAll() {
    for (const auto& entry : m_visible)
        recycle(entry.second);
    m_visible.clear();
}

int Carousel::indexAtX(double x) const {
    if (m_numberOfItems == 0 || width() <= 0)
        return -1;
    // x is added to the offset as a fraction of the width. Offset 1.25, width 400 and x 320 give
    // 2.05, which floors to position 2.
    const int position = int(std::floor(m_scrollOffset + x / width()));
    if (m_wrapEnabled)
        return positiveModulo(position, m_numberOfItems);
    return position >= 0 && position < m_numberOfItems ? position : -1;
}

void Carousel::layoutItems() {
    // The data source or the delegate may ask for another pass from inside this one.
    if (m_inLayout) {
        // A call made during a pass only sets this flag, and the outer loop then runs another
        // pass.
        m_layoutAgain = true;
        return;
    }
    // The reporter or the delegate may delete the carousel; the QPointer tells when, and no member
    // is touched after that.
    QPointer<Carousel> self(this);
    // At most 8 passes, so callbacks that keep asking for layout cannot loop forever. A request
    // made in the last pass is not run.
    for (int round = 0; round < 8; ++round) {
        m_layoutAgain = false;
        m_inLayout = true;
        const int before = m_currentItemIndex;
        layoutOnce();
        m_inLayout = false;
        // The callbacks run after m_inLayout is cleared, so a layoutItems call from inside them
        // runs a nested layout at once instead of setting the flag.
        if (m_currentItemIndex != before) {
            const int index = m_currentItemIndex;
            if (reporter())
                reporter()(this, index);
            if (!self)
                return;
            if (m_delegate)
                m_delegate->currentItemIndexDidChange(this);
            if (!self)
                return;
        }
        if (!m_layoutAgain)
            return;
    }
}

void Carousel::layoutOnce() {
    const int count = askNumberOfItems();
    if (count != m_numberOfItems) {
        // Positions map to other items now; every view is asked for again.
        m_numberOfItems = count;
        recycleAll();
        // A running animation is stopped only when not wrapping; a wrapping move carries on with
        // the new count.
        if (isScrolling() && !m_wrapEnabled)
            stopAnimation();
    }
    if (count == 0) {
        recycleAll();
        m_scrollOffset = 0;
        m_currentItemIndex = 0;
    } else {
        if (!m_wrapEnabled)
            m_scrollOffset = std::clamp(m_scrollOffset, 0.0, double(count - 1));

        std::set<int> wanted;
        // The visible positions are the floor of the offset, plus the next one when the offset is
        // fractional: 2.3 shows 2 and 3. The 1e-9 tolerance keeps rounding noise from asking for a
        // neighbour.
        const double first = std::floor(m_scrollOffset);
        wanted.insert(int(first));
        if (m_scrollOffset - first > 1e-9)
            wanted.insert(int(first) + 1);
        if (!m_wrapEnabled)
            std::erase_if(wanted, [count](int p) { return p < 0 || p >= count; });

        for (auto it = m_visible.begin(); it != m_visible.end();) {
            if (!wanted.count(it->first)) {
                recycle(it->second);
                it = m_visible.erase(it);
            } else {
                ++it;
            }
        }
        for (int position : wanted) {
            if (m_visible.count(position) || !m_dataSource)
                continue;
            const int index = m_wrapEnabled ? positiveModulo(position, count) : position;
            // The most recently recycled view is offered. The data source may return it, a new
            // view or null; a refused view is deleted, and null leaves the position empty.
            QWidget* reuse = m_reusable.isEmpty() ? nullptr : m_reusable.takeLast();
            QWidget* view = m_dataSource->viewForItem(this, index, reuse);
            if (reuse && view != reuse)
                reuse->deleteLater();
            if (!view)
                continue;
            if (view->parentWidget() != this)
                view->setParent(this);
            m_visible[position] = view;
        }
        const int w = width();
        for (const auto& [position, view] : m_visible) {
            // Example: offset 2.3 and width 400 place position 2 at x -120 and position 3 at x
            // 280.
            const int x = int(std::lround((position - m_scrollOffset) * w));
            view->setGeometry(x, 0, w, height());
            view->show();
        }
        // The current index is the nearest position, mapped to an item.
        m_currentItemIndex = clampedIndex(int(std::lround(m_scrollOffset)));
    }
    // Reusable views are deleted oldest first until visible plus reusable fit kMaxItemViews;
    // visible views are never deleted here.
    while (!m_reusable.isEmpty() && m_reusable.size() + int(m_visible.size()) > kMaxItemViews)
        m_reusable.takeFirst()->deleteLater();
}

} // namespace kit
