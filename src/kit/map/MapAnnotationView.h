#pragma once

#include "kit/map/MapAnnotation.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

namespace kit {

class MapView;

// The picture of one annotation on the map, centred on its coordinate. Views are reused: the
// map keeps views that scrolled away under their reuse identifier and hands them out again.
// A finger on it is the map's: a tap selects its annotation, a drag pans the map.
class MapAnnotationView : public QWidget {
    Q_OBJECT
public:
    explicit MapAnnotationView(std::shared_ptr<MapAnnotation> annotation = {},
                               const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    const std::shared_ptr<MapAnnotation>& annotation() const { return m_annotation; }
    void setAnnotation(std::shared_ptr<MapAnnotation> annotation);
    QPixmap image() const { return m_image; }
    // The view takes the size of its picture; without one it shows nothing.
    void setImage(const QPixmap& image);
    bool canShowCallout() const { return m_canShowCallout; }
    void setCanShowCallout(bool can) { m_canShowCallout = can; }
    bool isSelected() const { return m_selected; }
    // Where the view sits from being centred on its coordinate, in pixels (a pin lifts itself
    // by half its height so that its tip marks the spot).
    QPointF centerOffset() const { return m_centerOffset; }
    void setCenterOffset(const QPointF& offset) { m_centerOffset = offset; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Drawn when the view has no picture and draws something of its own (the map's defaults).
    virtual void paintDefault(QPainter&) {}

private:
    friend class MapView;
    std::shared_ptr<MapAnnotation> m_annotation;
    QString m_reuseIdentifier;
    QPixmap m_image;
    QPointF m_centerOffset;
    bool m_canShowCallout = false;
    bool m_selected = false;
};

} // namespace kit
