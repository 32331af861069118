/*
 * Declares the banner row of the merchant detail: a carousel of the merchant's pictures, with the
 * name on a strip along the bottom and page dots on that strip. The cell is its own carousel data
 * source and delegate. setDataModel fills m_pictures and reloads the carousel, which then calls
 * numberOfItems and viewForItem. A tap on a page opens the picture viewer on that index.
 */
#pragma once

#include "discovery/merchant/BussessDetailModel.h"
#include "kit/lists/Carousel.h"
#include "ui/BaseTableViewCell.h"

#include <memory>

class QLabel;

namespace kit {
class PageControl;
}

// The merchant's photos in a carousel, with its name over them.
class BussessBannerTableViewCell : public BaseTableViewCell,
                                   public kit::CarouselDataSource,
                                   public kit::CarouselDelegate {
    Q_OBJECT
public:
    explicit BussessBannerTableViewCell(const QString& reuseIdentifier = indentify(),
                                        QWidget* parent = nullptr);
    ~BussessBannerTableViewCell() override;

    static QString indentify() { return indentifyOf<BussessBannerTableViewCell>(); }
    static BussessBannerTableViewCell* newCell() { return newCellOf<BussessBannerTableViewCell>(); }

    // This tag marks the picture label inside a page, so viewForItem can find it again when the
    // carousel reuses that page.
    static constexpr int kImageTag = 10;
    // The deployment setting with the address of the service's default picture.
    static QString defaultPictureAddress();

    void awakeFromNib() override;

    std::shared_ptr<BussessDetailModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<BussessDetailModel> dataModel);
    QStringList pictures() const { return m_pictures; }

    kit::Carousel* swipeView = nullptr;
    kit::PageControl* page_view = nullptr;
    QLabel* name_label = nullptr;

    int numberOfItems(kit::Carousel* carousel) override;
    QWidget* viewForItem(kit::Carousel* carousel, int index, QWidget* reusingView) override;
    void currentItemIndexDidChange(kit::Carousel* carousel) override;
    void didSelectItemAtIndex(kit::Carousel* carousel, int index) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sizes the dots to their hint and places them at the right end of the name strip, 10 from the
    // edge. It then raises them above the carousel.
    void placePageControl();

    std::shared_ptr<BussessDetailModel> m_dataModel;
    // What the carousel shows: the merchant's photos, or the service's default picture.
    QStringList m_pictures;
};
