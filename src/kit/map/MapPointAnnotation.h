/*
 * Holds a coordinate, title and subtitle that the map reads through the MapAnnotation overrides.
 * The setters only change the stored values and tell the map nothing, so a moved coordinate shows
 * once the map lays its views out again.
 */
#pragma once

#include "kit/map/MapAnnotation.h"

namespace kit {

// The plain annotation: a coordinate with a title and a subtitle.
class MapPointAnnotation : public MapAnnotation {
public:
    MapPointAnnotation() = default;
    explicit MapPointAnnotation(Coordinate coordinate, QString title = {})
        : m_coordinate(coordinate)
        , m_title(std::move(title)) {}

    Coordinate coordinate() const override { return m_coordinate; }
    void setCoordinate(Coordinate coordinate) { m_coordinate = coordinate; }
    QString title() const override { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString subtitle() const override { return m_subtitle; }
    void setSubtitle(const QString& subtitle) { m_subtitle = subtitle; }

private:
    Coordinate m_coordinate;
    QString m_title;
    QString m_subtitle;
};

} // namespace kit
