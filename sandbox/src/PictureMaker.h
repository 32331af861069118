#pragma once

#include <QByteArray>
#include <QString>

namespace sandbox {

// Draws the catalogue's pictures: a coloured card with the first character of a name, so every
// merchant, industry and news item has a recognisable picture without shipping image files.
class PictureMaker {
public:
    // PNG bytes of a width x height card; the colour follows from seed, so a name keeps its colour.
    static QByteArray card(const QString& title, const QString& caption, const QString& seed,
                           int width, int height);
    // How many cards this process has drawn.
    static quint64 cardsDrawn();
};

} // namespace sandbox
