/*
 * Turns a list of places and launch options into either a call to a replaceable handler or a short
 * notice centred in the key window. describe builds the notice text from placeName for each item.
 * openMapsWithItems checks for places first, then for a handler, then for a window.
 */
#include "kit/map/MapsHandOff.h"

#include "kit/core/Clock.h"
#include "kit/drawing/View.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"

#include <QLabel>

namespace kit {

namespace {

// The one process-wide handler starts empty, so the notice is shown until setHandler stores a
// handler.
MapsHandOff::Handler& handler() {
    static MapsHandOff::Handler instance;
    return instance;
}

// A name takes precedence over the coordinate, and a nameless place puts latitude first: latitude
// 39.9, longitude 116.3 gives "39.900000, 116.300000".
QString placeName(const MapItem& item) {
    if (item.isCurrentLocation)
        return QStringLiteral("当前位置");
    if (!item.name.isEmpty())
        return item.name;
    return QStringLiteral("%1, %2")
        .arg(item.coordinate.latitude, 0, 'f', 6)
        .arg(item.coordinate.longitude, 0, 'f', 6);
}

} // namespace

QString MapsHandOff::describe(const QList<MapItem>& items, const MapsLaunchOptions& options) {
    QStringList places;
    for (const MapItem& item : items)
        places << placeName(item);
    const QString route = places.join(QStringLiteral(" → "));
    if (options.directionsMode == MapsLaunchOptions::kDirectionsModeDriving)
        return QStringLiteral("驾车导航：%1").arg(route);
    if (!options.directionsMode.isEmpty())
        return QStringLiteral("导航：%1").arg(route);
    return QStringLiteral("地图：%1").arg(route);
}

// An empty list fails before the handler is consulted, so a handler never sees zero items.
bool MapsHandOff::openMapsWithItems(const QList<MapItem>& items, const MapsLaunchOptions& options) {
    if (items.isEmpty())
        return false;
    if (handler())
        return handler()(items, options);
    Window* window = Window::keyWindow();
    if (!window)
        return false;
    auto* notice = kit::named<Label>(QStringLiteral("mapsHandOffNotice"), window);
    notice->setProperty("kitOverlay", true);
    notice->setText(describe(items, options));
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setStyleSheet(QStringLiteral(
        "background: rgba(0,0,0,180); color: white; border-radius: 8px; padding: 10px;"));
    // The notice is at most 280 pixels wide and keeps 20 pixels clear of each side; adjustSize
    // then sets the height of the wrapped text before the label is centred.
    notice->setFixedWidth(std::min(280, window->width() - 40));
    notice->adjustSize();
    notice->move((window->width() - notice->width()) / 2,
                 (window->height() - notice->height()) / 2);
    notice->show();
    notice->raise();
    after(kNoticeSeconds, notice, [notice] { notice->deleteLater(); });
    return true;
}

void MapsHandOff::setHandler(Handler replacement) {
    handler() = std::move(replacement);
}

} // namespace kit
