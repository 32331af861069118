/*
 * Draws an annotation's picture stretched over the widget, whose size follows the picture. Without
 * a picture the widget stays zero-sized until setImage is called, and the subclass's paintDefault
 * draws instead.
 */
#include "kit/map/MapAnnotationView.h"

#include <QPainter>

namespace kit {

MapAnnotationView::MapAnnotationView(std::shared_ptr<MapAnnotation> annotation,
                                     const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent)
    , m_annotation(std::move(annotation))
    , m_reuseIdentifier(reuseIdentifier) {
    resize(0, 0);
}

void MapAnnotationView::setAnnotation(std::shared_ptr<MapAnnotation> annotation) {
    m_annotation = std::move(annotation);
}

void MapAnnotationView::setImage(const QPixmap& image) {
    m_image = image;
    // Sized in device-independent units, so a 64×64 pixmap at pixel ratio 2 makes a 32×32 view.
    resize(image.deviceIndependentSize().toSize());
    update();
}

void MapAnnotationView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_image.isNull())
        painter.drawPixmap(rect(), m_image);
    else
        paintDefault(painter);
}

} // namespace kit
