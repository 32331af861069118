/*
 * Builds a panel as a mouse-transparent child covering the whole view. It holds a centred box
 * whose layout carries the label; paintEvent draws the dark rounded background and any spinner
 * from the box's geometry. A timer turns the spinner, and an event filter on the view places the
 * panel again after each resize. hideNow marks a panel gone, hides it and deletes it later, and
 * the static lookups skip gone panels.
 */
#include "kit/screens/ProgressHud.h"

#include "kit/core/Clock.h"
#include "kit/drawing/View.h"
#include "kit/text/Label.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kit {

namespace {
constexpr int kSpinnerSize = 37;
constexpr int kMargin = 16;
} // namespace

ProgressHud::ProgressHud(QWidget* view, Mode mode, const QString& text,
                         const std::optional<QFont>& font)
    : QWidget(view)
    , m_mode(mode) {
    setObjectName(QStringLiteral("progressHud"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    m_box = kit::named<QWidget>(QStringLiteral("progressHudBox"), this);
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(m_box);
    // The top margin leaves room for the painted spinner: 16 + 37 + 12 = 65 with text, 53 without
    // text, and 16 in text mode.
    const int top =
        mode == Mode::Spinner ? kMargin + kSpinnerSize + (text.isEmpty() ? 0 : 12) : kMargin;
    layout->setContentsMargins(kMargin, top, kMargin, kMargin);
    m_label = kit::named<Label>(QStringLiteral("progressHudText"), text, m_box);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(palette);
    if (font)
        m_label->setFont(*font);
    m_label->setVisible(!text.isEmpty());
    // Polished first, so a style's font is in place before the text is measured.
    m_label->ensurePolished();
    const QRect bounds =
        m_label->fontMetrics().boundingRect(QRect(0, 0, 200, 100000), Qt::TextWordWrap, text);
    // Measured wrapped at 200 pixels, plus 2, and kept within 1..200: a text 120 wide gets 122,
    // and a long one gets 200 and wraps.
    m_label->setFixedWidth(std::max(1, std::min(200, bounds.width() + 2)));
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    m_spin = new Timer(this);
    if (mode == Mode::Spinner)
        m_spin->start(1.0 / 12, true, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
    view->installEventFilter(this);
    place();
}

// A null view gives null; the new panel is raised above the view's other children.
ProgressHud* ProgressHud::showHUDAddedTo(QWidget* view, Mode mode, const QString& text,
                                         const std::optional<QFont>& font) {
    if (!view)
        return nullptr;
    auto* hud = new ProgressHud(view, mode, text, font);
    hud->show();
    hud->raise();
    return hud;
}

QList<ProgressHud*> ProgressHud::allHUDsForView(QWidget* view) {
    QList<ProgressHud*> shown;
    if (!view)
        return shown;
    // Direct children only. A panel hidden by hideNow stays a child until its deletion runs, so
    // m_gone filters it out.
    for (ProgressHud* hud : view->findChildren<ProgressHud*>(Qt::FindDirectChildrenOnly))
        if (!hud->m_gone)
            shown << hud;
    return shown;
}

void ProgressHud::hideAllHUDsForView(QWidget* view) {
    for (ProgressHud* hud : allHUDsForView(view))
        hud->hideNow();
}

QString ProgressHud::text() const {
    return m_label->text();
}

QFont ProgressHud::textFont() const {
    return m_label->font();
}

void ProgressHud::hideNow() {
    // Calls after the first do nothing, so the timer is stopped and the deletion queued only once.
    if (m_gone)
        return;
    m_gone = true;
    m_spin->stop();
    hide();
    deleteLater();
}

void ProgressHud::hideAfterDelay(double seconds, std::function<void()> didDismiss) {
    after(seconds, this, [this, didDismiss = std::move(didDismiss)] {
        // Taken away earlier by another call: it was not this delay that dismissed it.
        if (m_gone)
            return;
        hideNow();
        if (didDismiss)
            didDismiss();
    });
}

// The box takes its layout's size, is at least 100 wide for a spinner, and is centred: in a 390 by
// 800 view, a 100 by 90 box goes at (145, 355).
void ProgressHud::place() {
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    m_box->adjustSize();
    m_box->resize(std::max(m_box->width(), m_mode == Mode::Spinner ? 100 : 0), m_box->height());
    m_box->move((width() - m_box->width()) / 2, (height() - m_box->height()) / 2);
}

bool ProgressHud::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void ProgressHud::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = m_box->geometry();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 204));
    painter.drawRoundedRect(box, 10, 10);
    if (m_mode != Mode::Spinner)
        return;
    const QRectF mark(box.center().x() - kSpinnerSize / 2.0, box.top() + kMargin, kSpinnerSize,
                      kSpinnerSize);
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt measures angles in sixteenths of a degree, with positive anticlockwise. Starting at minus
    // m_angle therefore turns the 270-degree arc clockwise, leaving a 90-degree gap.
    painter.drawArc(mark.adjusted(3, 3, -3, -3), -m_angle * 16, 270 * 16);
}

} // namespace kit
