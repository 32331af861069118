/*
 * Keeps one overlay in a guarded global, as a mouse-transparent child of the key window, and
 * builds it again when the key window changes. present() sets the status and lays the box out only
 * when the text differs from the last one laid out. It then either spins an arc or shows a tick.
 * Each present and dismiss raises a generation number, so the delayed dismiss after a success acts
 * only if nothing was shown or dismissed since.
 */
#include "kit/screens/StatusOverlay.h"

#include "kit/core/Clock.h"
#include "kit/drawing/View.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kit {

namespace {
QPointer<StatusOverlay> g_overlay;
constexpr int kMarkSize = 37;
constexpr double kSuccessSeconds = 1.0;
} // namespace

StatusOverlay::StatusOverlay(QWidget* window)
    : QWidget(window) {
    setObjectName(QStringLiteral("statusOverlay"));
    setProperty("kitOverlay", true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    m_box = kit::named<QWidget>(QStringLiteral("statusOverlayBox"), this);
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(m_box);
    // The top margin leaves 12 pixels below the 37-pixel mark, which is drawn 16 pixels from the
    // box's top.
    layout->setContentsMargins(16, 16 + kMarkSize + 12, 16, 16);
    m_label = kit::named<Label>(QStringLiteral("statusOverlayText"), m_box);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("color: white; font-size: 15px;"));
    layout->addWidget(m_label);
    m_spin = new Timer(this);
    // Resizes of the window place the overlay again.
    if (window)
        window->installEventFilter(this);
    // Starts hidden; present() shows it.
    hide();
}

// An overlay on a window that is no longer key is deleted later, and a new one is made over the
// key window. With no key window the result is null.
StatusOverlay* StatusOverlay::instance() {
    Window* window = Window::keyWindow();
    if (g_overlay && g_overlay->parentWidget() != window) {
        g_overlay->deleteLater();
        g_overlay = nullptr;
    }
    if (!g_overlay && window)
        g_overlay = new StatusOverlay(window);
    return g_overlay;
}

// Unlike instance(), this never creates an overlay and may return null.
StatusOverlay* StatusOverlay::current() {
    return g_overlay;
}

QString StatusOverlay::status() const {
    return m_label->text();
}

void StatusOverlay::showWithStatus(const QString& status) {
    if (StatusOverlay* overlay = instance())
        overlay->present(status, false);
}

void StatusOverlay::showSuccessWithStatus(const QString& status) {
    StatusOverlay* overlay = instance();
    if (!overlay)
        return;
    overlay->present(status, true);
    // Example: a success at generation 4 is followed by showWithStatus, which makes it 5. When the
    // second has passed, 5 differs from 4, so the newer status stays.
    const quint64 generation = overlay->m_generation;
    after(kSuccessSeconds, overlay, [overlay, generation] {
        // A later status owns the overlay now.
        if (overlay->m_generation == generation)
            dismiss();
    });
}

// Raising the generation also keeps any pending success dismiss from acting later.
void StatusOverlay::dismiss() {
    if (!g_overlay)
        return;
    ++g_overlay->m_generation;
    g_overlay->m_spin->stop();
    g_overlay->hide();
}

void StatusOverlay::present(const QString& status, bool success) {
    ++m_generation;
    m_success = success;
    // Every request shows the same status: the box is measured and placed only when it changes.
    if (!m_laidOut || *m_laidOut != status) {
        m_label->setText(status);
        m_label->setVisible(!status.isEmpty());
        // As wide as the text, up to the limit, so a short status stays on one line.
        m_label->ensurePolished();
        const QRect bounds =
            m_label->fontMetrics().boundingRect(QRect(0, 0, 200, 100000), Qt::TextWordWrap, status);
        m_label->setFixedWidth(std::max(1, std::min(200, bounds.width() + 2)));
        place();
        m_laidOut = status;
    }
    // A success stops the spinner. A running spinner is left alone, so repeated statuses do not
    // restart its timer.
    if (success)
        m_spin->stop();
    else if (!m_spin->isActive())
        m_spin->start(1.0 / 12, true, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
    show();
    raise();
    update();
}

void StatusOverlay::place() {
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    m_box->adjustSize();
    // The box is at least 100 by 100, even for a short or empty status, leaving room for the mark.
    m_box->resize(std::max(m_box->width(), 100), std::max(m_box->height(), 100));
    m_box->move((width() - m_box->width()) / 2, (height() - m_box->height()) / 2);
}

bool StatusOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void StatusOverlay::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = m_box->geometry();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 190));
    painter.drawRoundedRect(box, 10, 10);

    const QRectF mark(box.center().x() - kMarkSize / 2.0, box.top() + 16, kMarkSize, kMarkSize);
    QPen pen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The tick's three points are fractions of the mark square, so the tick scales with kMarkSize.
    if (m_success) {
        QPainterPath tick;
        tick.moveTo(mark.left() + mark.width() * 0.15, mark.top() + mark.height() * 0.55);
        tick.lineTo(mark.left() + mark.width() * 0.42, mark.top() + mark.height() * 0.8);
        tick.lineTo(mark.left() + mark.width() * 0.88, mark.top() + mark.height() * 0.22);
        painter.drawPath(tick);
    } else {
        // Angles are in sixteenths of a degree; starting at minus m_angle turns the 270-degree arc
        // clockwise as the timer raises the angle.
        painter.drawArc(mark.adjusted(3, 3, -3, -3), -m_angle * 16, 270 * 16);
    }
}

} // namespace kit
