#pragma once

#include "discovery/home/HomeBannerModel.h"
#include "kit/lists/Carousel.h"
#include "kit/lists/TableViewCell.h"

#include <QList>
#include <QPointer>

#include <memory>

class QLabel;

namespace kit {
class PageControl;
}

using HomeBannerList = QList<std::shared_ptr<HomeBannerModel>>;

// The home list's top row: a carousel of recommended merchants with a page control, and the name
// and industry of the merchant in view. It shows the list object it is handed, so later changes
// of that list reach it; every index is checked against the list as it is at that moment.
class HomeBannerTableViewCell : public kit::TableViewCell,
                                public kit::CarouselDataSource,
                                public kit::CarouselDelegate {
    Q_OBJECT
public:
    explicit HomeBannerTableViewCell(const QString& reuseIdentifier = indentify(),
                                     QWidget* parent = nullptr);
    ~HomeBannerTableViewCell() override;

    static QString indentify() { return QStringLiteral("HomeBannerTableViewCell"); }
    static HomeBannerTableViewCell* newCell();
    void awakeFromNib();

    std::shared_ptr<HomeBannerList> array() const { return m_array; }
    void setArray(std::shared_ptr<HomeBannerList> array);
    // The shared list's merchants changed: show them, page through them again.
    void bannersDidChange();

    std::shared_ptr<HomeBannerModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<HomeBannerModel> model);
    bool isYetRefersh() const { return m_isYetRefersh; }

    kit::Carousel* swipeView = nullptr;
    kit::PageControl* pageView = nullptr;
    QLabel* detail_label = nullptr;
    QLabel* mark_label = nullptr;
    QLabel* sort_label = nullptr;

    // The page control's action.
    void pageViewChanged(int page);

    // kit::CarouselDataSource
    int numberOfItems(kit::Carousel*) override;
    QWidget* viewForItem(kit::Carousel* carousel, int index, QWidget* reusingView) override;
    // kit::CarouselDelegate
    void currentItemIndexDidChange(kit::Carousel* carousel) override;
    void didSelectItemAtIndex(kit::Carousel* carousel, int index) override;

    static constexpr int kImageTag = 10;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qsizetype count() const { return m_array ? m_array->size() : 0; }
    std::shared_ptr<HomeBannerModel> merchantAt(int index) const;
    void layoutParts();

    std::shared_ptr<HomeBannerList> m_array;
    std::shared_ptr<HomeBannerModel> m_dataModel;
    bool m_isYetRefersh = false;
};
