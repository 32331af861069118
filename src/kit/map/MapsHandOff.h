#pragma once

#include "kit/map/Coordinate.h"

#include <QList>
#include <QString>

#include <functional>

namespace kit {

// A place handed to the maps app: the device's current location, or a coordinate with a name.
struct MapItem {
    bool isCurrentLocation = false;
    Coordinate coordinate;
    QString name;

    static MapItem forCurrentLocation() { return {true, {}, {}}; }
    static MapItem forCoordinate(Coordinate coordinate, const QString& name) {
        return {false, coordinate, name};
    }
};

struct MapsLaunchOptions {
    static inline const QString kDirectionsModeDriving = QStringLiteral("driving");
    // Empty: the maps app only shows the places; otherwise the mode of directions between them.
    QString directionsMode;
    // 0 standard, 1 satellite, 2 hybrid.
    int mapType = 0;
    bool showsTraffic = false;
};

// The hand-off to the system's maps app. A desktop has none to hand to, so the app's window
// shows a short notice of what the maps app would have been asked to do (from → to).
class MapsHandOff {
public:
    // False when there is nothing to show (no place, or no window).
    static bool openMapsWithItems(const QList<MapItem>& items, const MapsLaunchOptions& options);

    // The notice's text, e.g. "驾车导航：当前位置 → 小吃店".
    static QString describe(const QList<MapItem>& items, const MapsLaunchOptions& options);

    // Replaces the hand-off (tests record it); an empty handler restores the notice.
    using Handler = std::function<bool(const QList<MapItem>&, const MapsLaunchOptions&)>;
    static void setHandler(Handler handler);

    static constexpr double kNoticeSeconds = 2.5;
};

} // namespace kit
