#pragma once

#include "discovery/photos/PhotoWallWatch.h"
#include "ui/BaseCollectionViewCell.h"

class QLabel;

// A card of the merchant photo wall: the picture filling a rounded, bordered card.
class PhotoWallCell : public BaseCollectionViewCell {
    Q_OBJECT
public:
    static constexpr qreal kCornerRadius = 10;

    explicit PhotoWallCell(const QString& reuseIdentifier = QStringLiteral("WaterfallCell"),
                           QWidget* parent = nullptr);
    ~PhotoWallCell() override;

    const Watch& watch() const { return m_watch; }
    void setWatch(const Watch& watch);
    QLabel* imageView() const { return m_imageView; }

    QString displayString() const { return m_displayString; }
    void setDisplayString(const QString& displayString);
    // Made on first use, and never put on the card.
    QLabel* displayLabel();

    // Addresses of pictures shipped with the app ("qrc:/images/...").
    static bool isBundledPicture(const QString& address);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Watch m_watch;
    QLabel* m_imageView = nullptr;
    QLabel* m_displayLabel = nullptr;
    QWidget* m_border = nullptr;
    QString m_displayString;
};
