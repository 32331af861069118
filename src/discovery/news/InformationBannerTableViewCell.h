#pragma once

#include "discovery/news/InformationBannerModel.h"
#include "kit/lists/Carousel.h"
#include "ui/BaseTableViewCell.h"

#include <memory>

class QLabel;
class QPushButton;
namespace kit {
class PageControl;
}

// The news tab's top row: the banner carousel with its page control and the title of the item
// in view, and the button to the activity page.
class InformationBannerTableViewCell : public BaseTableViewCell,
                                       public kit::CarouselDataSource,
                                       public kit::CarouselDelegate {
    Q_OBJECT
public:
    explicit InformationBannerTableViewCell(const QString& reuseIdentifier = indentify(),
                                            QWidget* parent = nullptr);
    ~InformationBannerTableViewCell() override;

    static QString indentify() { return indentifyOf<InformationBannerTableViewCell>(); }
    static InformationBannerTableViewCell* newCell() {
        return newCellOf<InformationBannerTableViewCell>();
    }
    // The row's height for a screen width.
    static qreal rowHeight(qreal screenWidth) { return screenWidth * 0.5 + 50 + 55 + 8; }
    static constexpr int kImageTag = 10;

    void awakeFromNib() override;

    // The screen's own list, shared: the auto-scroller reads it as it changes.
    void setDataArray(std::shared_ptr<InformationList> list);
    std::shared_ptr<InformationList> dataArray() const { return m_dataArray; }

    kit::Carousel* swipeView() const { return m_swipeView; }
    kit::PageControl* pageView() const { return m_pageView; }
    QLabel* adDetailLabel() const { return m_adDetailLabel; }
    QPushButton* activityButton() const { return m_activityButton; }

    int numberOfItems(kit::Carousel* carousel) override;
    QWidget* viewForItem(kit::Carousel* carousel, int index, QWidget* reusingView) override;
    void currentItemIndexDidChange(kit::Carousel* carousel) override;
    void didSelectItemAtIndex(kit::Carousel* carousel, int index) override;

    void detailBtn();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The item at an index of the list as it is now, or none.
    std::shared_ptr<InformationBannerModel> itemAt(int index) const;
    void layoutParts();

    std::shared_ptr<InformationList> m_dataArray;
    kit::Carousel* m_swipeView = nullptr;
    kit::PageControl* m_pageView = nullptr;
    QLabel* m_adDetailLabel = nullptr;
    QPushButton* m_activityButton = nullptr;
};
