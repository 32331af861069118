#pragma once

#include "kit/lists/CollectionView.h"
#include "kit/lists/CollectionViewCell.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class GGBannerView;

namespace kit {
class CollectionViewFlowLayout;
class PageControl;
class Timer;
} // namespace kit

// Both operations are optional: the defaults do nothing.
class GGBannerViewDelegate {
public:
    virtual ~GGBannerViewDelegate() = default;
    // Asked for every item shown: put the picture at the address into the item's image view.
    virtual void imageView(QLabel* imageView, const QString& url) {
        Q_UNUSED(imageView);
        Q_UNUSED(url);
    }
    virtual void bannerView(GGBannerView* bannerView, int index) {
        Q_UNUSED(bannerView);
        Q_UNUSED(index);
    }
};

// One picture of the banner, filling the item.
class GGBannerCollectionViewCell : public kit::CollectionViewCell {
    Q_OBJECT
public:
    explicit GGBannerCollectionViewCell(const QString& reuseIdentifier = QStringLiteral("banner"),
                                        QWidget* parent = nullptr);
    QLabel* imageView() const { return m_imageView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_imageView = nullptr;
};

// A self-paging picture banner. It holds one item more than it has pictures, the last showing
// the first picture again, so that stepping on from the last picture still scrolls forward; once
// there, it jumps back to the first item without animation.
class GGBannerView : public QWidget,
                     public kit::CollectionViewDataSource,
                     public kit::CollectionViewDelegate {
    Q_OBJECT
public:
    explicit GGBannerView(QWidget* parent = nullptr);
    ~GGBannerView() override;

    GGBannerViewDelegate* delegate = nullptr;

    void configBanner(const QStringList& imageArray);
    const QStringList& imageArray() const { return m_imageArray; }

    double interval() const { return m_interval; }
    void setInterval(double seconds);
    bool scrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    // 1 (or anything but 0) scrolls horizontally, 0 vertically.
    int scrollDirection() const { return m_scrollDirection; }
    void setScrollDirection(int direction);

    kit::CollectionView* bannerCollectionView() const { return m_bannerCollectionView; }
    kit::PageControl* pageController() const { return m_pageController; }
    kit::CollectionViewFlowLayout* flowLayout() const { return m_flowLayout; }
    kit::Timer* timer() const { return m_timer; }

    double unitLength() const;
    double offsetLength() const;
    double contentLength() const;

    void changePage();

    int numberOfItemsInSection(kit::CollectionView*, int section) override;
    kit::CollectionViewCell* cellForItemAtIndexPath(kit::CollectionView* view,
                                                    const kit::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(kit::CollectionView*, const kit::IndexPath&) override;
    void scrollViewDidScroll(kit::ScrollView*) override;
    void scrollViewWillBeginDragging(kit::ScrollView*) override;
    void scrollViewDidEndDragging(kit::ScrollView*, bool willDecelerate) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool horizontal() const { return m_scrollDirection != 0; }
    void updatePage();
    void startTimer();
    void jumpToItem(int item);

    QStringList m_imageArray;
    double m_interval = 0;
    bool m_scrollEnabled = true;
    int m_scrollDirection = 1;
    double m_oldOffsetLength = 0;
    kit::CollectionView* m_bannerCollectionView = nullptr;
    kit::CollectionViewFlowLayout* m_flowLayout = nullptr;
    kit::PageControl* m_pageController = nullptr;
    kit::Timer* m_timer = nullptr;
};
