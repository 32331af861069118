/*
 * Shows one photo-wall record as a picture filling a card with rounded corners and a thin border.
 * setWatch picks how the picture loads: app resources are read directly, and anything else goes
 * through the remote loader. Each resize rebuilds the rounded mask and puts the border above the
 * content. A separate text label is made only on request and is never added to the card, so the
 * cell deletes it itself.
 */
#include "discovery/photos/PhotoWallCell.h"

#include "kit/drawing/View.h"
#include "kit/text/Label.h"
#include "ui/Colors.h"
#include "ui/ImageHelpers.h"
#include "ui/Images.h"
#include "ui/RemoteImage.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace {

// The card's border, drawn above the picture so the picture never covers it.
class CardBorder : public QWidget {
public:
    explicit CardBorder(QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("cardBorder"));
        // Presses pass through the border to the card beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ui::whitegrayColor(), 1));
        // The half-pixel inset keeps the 1-pixel pen wholly inside the widget, so the card's mask
        // does not cut the line off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                                PhotoWallCell::kCornerRadius, PhotoWallCell::kCornerRadius);
    }
};

} // namespace

PhotoWallCell::PhotoWallCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseCollectionViewCell(reuseIdentifier, parent) {
    m_imageView = kit::named<kit::Label>(QStringLiteral("imageView"), contentView());
    // A picture taller than the card is cut at top and bottom rather than squeezed.
    m_imageView->setAlignment(Qt::AlignCenter);
    // The picture label starts with no size and takes the card's size each time a record is set.
    m_imageView->setGeometry(0, 0, 0, 0);
    // The border is a child of the cell itself, not of the content view, so resizeEvent can raise
    // it above everything the content view holds.
    m_border = new CardBorder(this);
}

PhotoWallCell::~PhotoWallCell() {
    // The display label is made without a parent, so no widget owns it and the cell must delete
    // it.
    delete m_displayLabel;
}

bool PhotoWallCell::isBundledPicture(const QString& address) {
    return QUrl(address).scheme() == QLatin1String("qrc");
}

// The picture label takes the card's current size before loading, so the picture is scaled to the
// size the card has at that moment.
void PhotoWallCell::setWatch(const Watch& watch) {
    m_watch = watch;
    m_imageView->setGeometry(rect());
    if (isBundledPicture(watch.img_small)) {
        // The remote loader takes web addresses only; a shipped picture is read directly, and a
        // load still running for an earlier record of this reused card must not replace it.
        ui::cancelCurrentImageLoad(m_imageView);
        // A resource address becomes a resource path: "qrc:/images/a.png" has the path
        // "/images/a.png", which is read as ":/images/a.png".
        QPixmap picture(QLatin1Char(':') + QUrl(watch.img_small).path());
        if (picture.isNull())
            picture = ui::imageNamed(QStringLiteral("loading_error"));
        // A resource that cannot be read falls back to the same loading_error picture used as the
        // remote placeholder, scaled to the card's size.
        m_imageView->setPixmap(ui::imageResizeWithWidthScaleSize(picture, m_imageView->size()));
        return;
    }
    ui::showRemoteImage(m_imageView, watch.img_small,
                        ui::imageNamed(QStringLiteral("loading_error")),
                        ui::RemoteImageOptions(kit::RemoteImageLoader::RefreshCached));
}

QLabel* PhotoWallCell::displayLabel() {
    if (!m_displayLabel) {
        m_displayLabel = new kit::Label;
        m_displayLabel->setGeometry(contentView()->rect());
        m_displayLabel->setAlignment(Qt::AlignCenter);
        m_displayLabel->setObjectName(QStringLiteral("photoWallDisplay"));
    }
    return m_displayLabel;
}

void PhotoWallCell::setDisplayString(const QString& displayString) {
    // Setting the same text again does nothing; this includes the empty text at the start, so no
    // label is made until some text is set.
    if (displayString == m_displayString)
        return;
    m_displayString = displayString;
    displayLabel()->setText(m_displayString);
}

void PhotoWallCell::resizeEvent(QResizeEvent* event) {
    BaseCollectionViewCell::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The mask clips the whole cell, picture included, to the rounded shape; it is rebuilt from
    // each new size.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
    m_border->setGeometry(rect());
    // Raising the border after every resize keeps it above the content view whatever order the
    // children were added in.
    m_border->raise();
    // The display label keeps the content view's size, but only once it has been made.
    if (m_displayLabel)
        m_displayLabel->setGeometry(contentView()->rect());
}
