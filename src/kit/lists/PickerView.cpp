/*
 * Implements the wheel picker as a PickerView with one Wheel child per component and a Mask
 * painted above them. reloadAllComponents asks the data source for the component count, creates or
 * deletes wheels to match, sizes them from the delegate's widths and reloads each one. Each wheel
 * lays out only the rows near its fractional offset: it asks the delegate for a view per row,
 * reuses hidden views, and paints the title for rows that got none. Drags, taps and mouse-wheel
 * notches animate the offset. When the turn ends, settled reports a user-chosen new row through
 * userSelected, while selectRow turns the wheel without reporting.
 */
#include "kit/lists/PickerView.h"

#include "kit/lists/TouchRouter.h"

#include <QEasingCurve>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace kit {

namespace {
// Space between two wheels.
constexpr qreal kSpacing = 5;
// A press that moves less than this is a tap.
constexpr int kTapSlop = 4;
// How far past its first and last row a wheel may be dragged, in rows.
constexpr qreal kOverscroll = 0.5;
const QColor kBandLine(200, 199, 204);

// Clears focus from a delegate's view and all of its descendants, so nothing placed in a wheel can
// take the keyboard focus.
void noFocus(QWidget* widget) {
    widget->setFocusPolicy(Qt::NoFocus);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
}
} // namespace

// One wheel: its rows, the row at the band (offset, in rows, fractional while it turns), the
// views of the rows in view and the views waiting to be reused.
class PickerView::Wheel : public QWidget {
public:
    Wheel(PickerView* picker, int component)
        : QWidget(picker)
        , m_picker(picker)
        , m_component(component) {
        setFocusPolicy(Qt::NoFocus);
        // It turns with the finger itself; the picker around it does not take its drags.
        TouchRouter::setKeepsDrags(this);
        // The turn animation drives the offset. Its finished signal calls settled, so a selection
        // is reported only once the wheel is at rest.
        m_turn = new QVariantAnimation(this);
        m_turn->setEasingCurve(QEasingCurve::OutCubic);
        m_turn->setDuration(kSettleMs);
        connect(m_turn, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { setOffset(value.toReal()); });
        connect(m_turn, &QVariantAnimation::finished, this, [this] { settled(); });
    }

    int rows() const { return m_rows; }
    int selected() const { return m_selected; }

    // Stops any turn and asks for the row count again; a negative count becomes 0. The cached
    // titles, the title-only marks and all views are dropped, and the views go to the reuse pool.
    // The offset jumps to the selected row without animation.
    void reload() {
        m_turn->stop();
        m_rows =
            std::max(0, m_picker->m_dataSource
                            ? m_picker->m_dataSource->numberOfRowsInComponent(m_picker, m_component)
                            : 0);
        // Keeps the selection where it still exists. For example, row 7 with only 5 rows left
        // becomes 4, and an empty wheel gets -1.
        m_selected = m_rows == 0 ? -1 : std::clamp(m_selected, 0, m_rows - 1);
        m_titles.clear();
        m_titleOnly.clear();
        for (QWidget* view : std::as_const(m_views))
            recycle(view);
        m_views.clear();
        // An empty wheel rests at offset 0, not at -1.
        m_offset = std::max(0, m_selected);
        layoutRows();
        update();
    }

    // Sets m_selected at once and clears m_userTurn, so settled will not report this turn to the
    // delegate.
    void select(int row, bool animated) {
        if (m_rows == 0)
            return;
        row = std::clamp(row, 0, m_rows - 1);
        m_selected = row;
        m_userTurn = false;
        turnTo(row, animated);
    }

    QWidget* viewFor(int row) const { return m_views.value(row); }

    // Asks the delegate only once per row until the next reload; an empty title is cached too.
    QString title(int row) {
        auto it = m_titles.constFind(row);
        if (it != m_titles.constEnd())
            return *it;
        const QString text = m_picker->m_delegate
                                 ? m_picker->m_delegate->titleForRow(m_picker, row, m_component)
                                 : QString();
        m_titles.insert(row, text);
        return text;
    }

    void layoutRows() {
        const qreal h = m_picker->m_rowHeight;
        const qreal half = height() / 2.0;
        // The rows touching the visible height, plus half a row of margin. With height 216, row
        // height 36 and offset 10, half / h is 3, so first = floor(6.5) = 6 and last = ceil(13.5)
        // = 14. Both ends are clamped to the real rows.
        const int first = std::max(0, int(std::floor(m_offset - half / h - 0.5)));
        const int last = std::min(m_rows - 1, int(std::ceil(m_offset + half / h + 0.5)));
        // Views of rows that left the range go back to the pool instead of being deleted.
        for (auto it = m_views.begin(); it != m_views.end();) {
            if (it.key() < first || it.key() > last) {
                recycle(it.value());
                it = m_views.erase(it);
            } else {
                ++it;
            }
        }
        for (int row = first; row <= last; ++row) {
            QWidget* view = m_views.value(row);
            // A row the delegate gave no view is marked and not asked again until the next reload;
            // it falls back to its painted title.
            if (!view && !m_titleOnly.contains(row)) {
                view = askView(row);
                if (view)
                    m_views.insert(row, view);
                else
                    m_titleOnly.insert(row, true);
            }
            if (view) {
                // Rows are repositioned on every offset change, which is what moves their views
                // while the wheel turns.
                view->setGeometry(rowRect(row).toAlignedRect());
                view->show();
            }
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override { layoutRows(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font = painter.font();
        font.setPixelSize(20);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::Text));
        const qreal h = m_picker->m_rowHeight;
        const qreal half = height() / 2.0;
        // Uses the same visible range as layoutRows. Rows that have a view are skipped here, since
        // the view draws itself.
        const int first = std::max(0, int(std::floor(m_offset - half / h - 0.5)));
        const int last = std::min(m_rows - 1, int(std::ceil(m_offset + half / h + 0.5)));
        for (int row = first; row <= last; ++row) {
            if (m_views.contains(row))
                continue;
            // Leaves 4 pixels on each side, and the title is cut with an ellipsis to fit.
            const QRectF rect = rowRect(row).adjusted(4, 0, -4, 0);
            const QString text =
                painter.fontMetrics().elidedText(title(row), Qt::ElideRight, int(rect.width()));
            painter.drawText(rect, Qt::AlignCenter, text);
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (m_rows == 0)
            return;
        // A press catches a turning wheel where it is and starts the drag from that offset.
        m_turn->stop();
        m_pressY = event->position().y();
        m_pressOffset = m_offset;
        m_dragging = false;
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (m_rows == 0 || !(event->buttons() & Qt::LeftButton))
            return;
        const qreal dy = event->position().y() - m_pressY;
        // Movement under kTapSlop pixels keeps the press a tap; once past it, the press stays a
        // drag until release.
        if (!m_dragging && std::abs(dy) < kTapSlop)
            return;
        m_dragging = true;
        // A drag down moves the offset back by the distance in rows: dragging 72 pixels with
        // 36-pixel rows moves 2 rows. The offset may pass the first and last rows by half a row,
        // and the release pulls it back.
        setOffset(std::clamp(m_pressOffset - dy / m_picker->m_rowHeight, -kOverscroll,
                             m_rows - 1 + kOverscroll));
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (m_rows == 0)
            return;
        // A drag snaps to the nearest row. A tap turns to the row under the pointer: with offset
        // 5, height 216 and row height 36, a tap at y 180 gives 5 + 72 / 36 = row 7.
        int target = int(std::lround(m_offset));
        if (!m_dragging)
            target = int(std::lround(m_offset + (event->position().y() - height() / 2.0) /
                                                    m_picker->m_rowHeight));
        m_dragging = false;
        // Marks the coming turn as the user's, so settled reports the new row.
        m_userTurn = true;
        turnTo(std::clamp(target, 0, m_rows - 1), true);
    }

    void wheelEvent(QWheelEvent* event) override {
        if (m_rows == 0)
            return;
        // A mouse-wheel notch is 120 in angleDelta. Scrolling down gives a negative delta, so it
        // moves to later rows. A delta under one notch gives 0 steps and is ignored.
        const int steps = -event->angleDelta().y() / 120;
        if (steps == 0)
            return;
        // While a turn is running, a step counts from the row it is heading to, so quick notches
        // add up instead of restarting from a fractional offset.
        const int from = m_turn->state() == QAbstractAnimation::Running
                             ? m_turn->endValue().toInt()
                             : int(std::lround(m_offset));
        m_userTurn = true;
        turnTo(std::clamp(from + steps, 0, m_rows - 1), true);
        event->accept();
    }

private:
    QRectF rowRect(int row) const {
        const qreal h = m_picker->m_rowHeight;
        // A row sits centred in the wheel when the offset equals it. With height 216, h 36 and
        // offset 5, row 6 starts at 108 + 36 - 18 = 126.
        return {0, height() / 2.0 + (row - m_offset) * h - h / 2, qreal(width()), h};
    }

    QWidget* askView(int row) {
        if (!m_picker->m_delegate)
            return nullptr;
        // Offers the view most recently put in the pool. The delegate may return it, a new view or
        // none; a pooled view that is not returned is deleted, as the delegate contract says.
        QWidget* reusing = m_reuse.isEmpty() ? nullptr : m_reuse.takeLast();
        QWidget* view = m_picker->m_delegate->viewForRow(m_picker, row, m_component, reusing);
        if (reusing && reusing != view)
            delete reusing;
        if (view) {
            view->setParent(this);
            // Mouse events pass through the row view to the wheel, so drags and taps still turn
            // it.
            view->setAttribute(Qt::WA_TransparentForMouseEvents);
            noFocus(view);
        }
        return view;
    }

    void recycle(QWidget* view) {
        view->hide();
        m_reuse.append(view);
    }

    void setOffset(qreal offset) {
        if (offset == m_offset)
            return;
        m_offset = offset;
        layoutRows();
        update();
    }

    void turnTo(int row, bool animated) {
        m_turn->stop();
        m_target = row;
        // Adds 1 to both sides because qFuzzyCompare is unreliable against 0. A turn without
        // animation, or to the row already shown, settles at once.
        if (!animated || qFuzzyCompare(m_offset + 1, row + 1.0)) {
            setOffset(row);
            settled();
            return;
        }
        m_turn->setStartValue(m_offset);
        m_turn->setEndValue(qreal(row));
        m_turn->start();
    }

    void settled() {
        // Snaps exactly onto the target row, whether the turn ran to its end or was immediate.
        setOffset(m_target);
        if (!m_userTurn)
            return;
        m_userTurn = false;
        // A user turn that ends on the row already selected reports nothing.
        if (m_target == m_selected)
            return;
        m_selected = m_target;
        m_picker->userSelected(m_selected, m_component);
    }

    PickerView* m_picker;
    int m_component;
    int m_rows = 0;
    int m_selected = -1;
    int m_target = 0;
    qreal m_offset = 0;
    bool m_userTurn = false;
    bool m_dragging = false;
    qreal m_pressY = 0;
    qreal m_pressOffset = 0;
    QVariantAnimation* m_turn = nullptr;
    // Ordered by row; it holds only views currently laid out in range.
    QMap<int, QWidget*> m_views;
    // Rows in view whose delegate gave no view; they show their title.
    QHash<int, bool> m_titleOnly;
    // Hidden views waiting for askView to offer them again.
    QList<QWidget*> m_reuse;
    QHash<int, QString> m_titles;

    friend class PickerView;
};

// Above the wheels: the band of the selected rows and the fading of the rows away from it.
class PickerView::Mask : public QWidget {
public:
    explicit Mask(PickerView* picker)
        : QWidget(picker)
        , m_picker(picker) {
        // Drags and taps pass through to the wheels underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // The band is one row tall and centred: height 216 and row height 36 give a band from 90 to
    // 126. Above and below it, the picker's Base colour goes from clear at the band to 0.92 opaque
    // at the edges. A line is drawn along each edge of the band.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const qreal h = m_picker->m_rowHeight;
        const qreal bandTop = height() / 2.0 - h / 2;
        const qreal bandBottom = bandTop + h;
        QColor solid = m_picker->palette().color(QPalette::Base);
        QColor clear = solid;
        solid.setAlphaF(0.92f);
        clear.setAlphaF(0.0f);
        QLinearGradient top(0, 0, 0, bandTop);
        top.setColorAt(0, solid);
        top.setColorAt(1, clear);
        painter.fillRect(QRectF(0, 0, width(), bandTop), top);
        QLinearGradient bottom(0, bandBottom, 0, height());
        bottom.setColorAt(0, clear);
        bottom.setColorAt(1, solid);
        painter.fillRect(QRectF(0, bandBottom, width(), height() - bandBottom), bottom);
        painter.setPen(QPen(kBandLine, 1));
        painter.drawLine(QPointF(0, bandTop), QPointF(width(), bandTop));
        painter.drawLine(QPointF(0, bandBottom), QPointF(width(), bandBottom));
    }

private:
    PickerView* m_picker;
};

PickerView::PickerView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pickerView"));
    setFocusPolicy(Qt::NoFocus);
    // Its wheels turn with the finger wherever the picker is shown.
    TouchRouter::setKeepsDrags(this);
    setAutoFillBackground(false);
    // Created before any wheel; reloadAllComponents raises it again after adding wheels.
    m_mask = new Mask(this);
    resize(375, kDefaultHeight);
}

PickerView::~PickerView() = default;

// The first resize or call to the picker loads it lazily, so a data source set after construction
// is still used.
void PickerView::loadIfNeeded() {
    if (!m_loaded)
        reloadAllComponents();
}

void PickerView::reloadAllComponents() {
    m_loaded = true;
    const int count = std::max(0, m_dataSource ? m_dataSource->numberOfComponents(this) : 0);
    // Extra wheels are removed from the end. Each new wheel takes its index as its component
    // number.
    while (m_wheels.size() > count)
        delete m_wheels.takeLast();
    while (m_wheels.size() < count) {
        auto* wheel = new Wheel(this, int(m_wheels.size()));
        wheel->show();
        m_wheels.append(wheel);
    }
    // Wheels get their size before reloading, so each lays out rows for its real height.
    layoutWheels();
    for (Wheel* wheel : std::as_const(m_wheels))
        wheel->reload();
    // Wheels created after the mask would stack above it, so it is raised to stay on top.
    m_mask->raise();
}

void PickerView::reloadComponent(int component) {
    loadIfNeeded();
    if (component < 0 || component >= m_wheels.size())
        return;
    m_wheels[component]->reload();
}

int PickerView::numberOfRowsInComponent(int component) const {
    return component >= 0 && component < m_wheels.size() ? m_wheels[component]->rows() : 0;
}

int PickerView::selectedRowInComponent(int component) const {
    return component >= 0 && component < m_wheels.size() ? m_wheels[component]->selected() : -1;
}

void PickerView::selectRow(int row, int component, bool animated) {
    loadIfNeeded();
    if (component >= 0 && component < m_wheels.size())
        m_wheels[component]->select(row, animated);
}

QWidget* PickerView::viewForRow(int row, int component) const {
    return component >= 0 && component < m_wheels.size() ? m_wheels[component]->viewFor(row)
                                                         : nullptr;
}

// Asks the delegate directly each time, without the wheel's title cache.
QString PickerView::titleForRow(int row, int component) {
    return m_delegate ? m_delegate->titleForRow(this, row, component) : QString();
}

void PickerView::setRowHeight(qreal height) {
    // At least 1, since the wheels divide by the row height.
    m_rowHeight = std::max<qreal>(1, height);
    for (Wheel* wheel : std::as_const(m_wheels)) {
        wheel->layoutRows();
        wheel->update();
    }
    m_mask->update();
}

void PickerView::layoutWheels() {
    const int count = int(m_wheels.size());
    m_mask->setGeometry(rect());
    if (count == 0)
        return;
    QList<qreal> widths;
    qreal asked = 0;
    int shared = 0;
    for (int i = 0; i < count; ++i) {
        const qreal w = m_delegate ? std::max<qreal>(0, m_delegate->widthForComponent(this, i)) : 0;
        widths.append(w);
        asked += w;
        // A width of 0 from the delegate, or no delegate, marks the wheel as sharing the leftover
        // width.
        shared += w == 0 ? 1 : 0;
    }
    const qreal spacing = kSpacing * (count - 1);
    if (shared > 0) {
        // For example, width 375 with three wheels where one asks 100: spacing is 10, and the
        // other two get (375 - 100 - 10) / 2 = 132.5 each. If the fixed widths overflow, the
        // shared wheels get 0.
        const qreal each = std::max<qreal>(0, (width() - asked - spacing) / shared);
        for (qreal& w : widths)
            if (w == 0)
                w = each;
    }
    qreal total = spacing;
    for (qreal w : widths)
        total += w;
    // Wheels narrower than the picker sit in its middle, as a phone's do.
    qreal x = std::max<qreal>(0, (width() - total) / 2);
    for (int i = 0; i < count; ++i) {
        m_wheels[i]->setGeometry(QRectF(x, 0, widths[i], height()).toAlignedRect());
        x += widths[i] + kSpacing;
    }
}

void PickerView::userSelected(int row, int component) {
    if (m_delegate)
        m_delegate->didSelectRow(this, row, component);
}

void PickerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Loads on the first resize, then fits the wheels and the mask to the new size.
    loadIfNeeded();
    layoutWheels();
}

void PickerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fills the picker with Base. The wheels paint only titles and the mask only the fades, so
    // this is the background they show over.
    painter.fillRect(rect(), palette().color(QPalette::Base));
}

} // namespace kit
