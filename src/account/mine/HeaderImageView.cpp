/*
 * Paints a header picture in one of two shapes. Round clips to a circle over white and can add a
 * ring. Backdrop fills the rectangle with a horizontal gradient and lays the picture over it at
 * 35% opacity. The setters store the pixmap or the border and ask for a repaint, and all drawing
 * happens in paintEvent.
 */
#include "account/mine/HeaderImageView.h"

#include "ui/Colors.h"

#include <QPainter>
#include <QPainterPath>

HeaderImageView::HeaderImageView(Shape shape, QWidget* parent)
    : QWidget(parent)
    , m_shape(shape) {}

HeaderImageView::~HeaderImageView() = default;

void HeaderImageView::setPixmap(const QPixmap& pixmap) {
    m_pixmap = pixmap;
    update();
}

void HeaderImageView::setBorder(qreal width, const QColor& color) {
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

void HeaderImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    QPainterPath clip;
    if (m_shape == Shape::Round)
        clip.addEllipse(bounds);
    else
        clip.addRect(bounds);
    painter.setClipPath(clip);
    if (m_shape == Shape::Backdrop) {
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, ui::gradientStartColor());
        gradient.setColorAt(1, ui::gradientEndColor());
        painter.fillRect(bounds, gradient);
    } else {
        painter.fillRect(bounds, Qt::white);
    }
    // A null pixmap leaves only the white or the gradient fill.
    if (!m_pixmap.isNull()) {
        // Aspect fill: the picture covers the view, centred, cut at its longer sides.
        const QSizeF picture = m_pixmap.deviceIndependentSize();
        // Takes the larger of the two scale factors so the picture covers both sides. For example,
        // with 72×72 bounds and a 100×50 picture the scale is max(0.72, 1.44) = 1.44, giving
        // 144×72 drawn at x = −36, so 36 pixels are cut off on each side.
        const qreal scale =
            std::max(bounds.width() / picture.width(), bounds.height() / picture.height());
        const QSizeF drawn = picture * scale;
        const QRectF target(bounds.center().x() - drawn.width() / 2,
                            bounds.center().y() - drawn.height() / 2, drawn.width(),
                            drawn.height());
        // At 35% opacity the gradient shows through the picture. Opacity goes back to 1 afterwards
        // so the ring is drawn fully opaque.
        if (m_shape == Shape::Backdrop)
            painter.setOpacity(0.35);
        // The source rectangle is the whole pixmap in its own pixels, while the target was scaled
        // from its device-independent size.
        painter.drawPixmap(target, m_pixmap, QRectF(QPointF(0, 0), m_pixmap.size()));
        painter.setOpacity(1);
    }
    // Clipping is turned off so the stroke is not cut by the circle clip. The ellipse is pulled in
    // by half the pen width so the whole ring stays inside the view; for example, a width of 4
    // pulls it in by 2 on each side.
    if (m_shape == Shape::Round && m_borderWidth > 0) {
        painter.setClipping(false);
        QPen pen(m_borderColor, m_borderWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal half = m_borderWidth / 2;
        painter.drawEllipse(bounds.adjusted(half, half, -half, -half));
    }
}
