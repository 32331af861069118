/*
 * A paging banner whose collection view holds the pictures plus one extra item repeating the
 * first, with page dots at the bottom right and an optional step timer. changePage moves the
 * offset on by one item; scrollViewDidScroll sees the offset go past the extra item or before 0,
 * jumps without animation to the matching real item, then sets the dots. Dragging stops the timer
 * and the end of a drag restarts it. Pictures reach cells only through the delegate, which is
 * given each item's image view and address.
 */
#include "discovery/banners/GGBannerView.h"

#include "kit/core/Clock.h"
#include "kit/drawing/View.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/lists/PageControl.h"
#include "kit/text/Label.h"

#include <QLabel>

#include <cmath>

namespace {
// Reuse identifier shared by the cell factory and the dequeue in cellForItemAtIndexPath.
const QString kBanner = QStringLiteral("banner");
}

GGBannerCollectionViewCell::GGBannerCollectionViewCell(const QString& reuseIdentifier,
                                                       QWidget* parent)
    : kit::CollectionViewCell(reuseIdentifier, parent) {
    m_imageView = kit::named<kit::Label>(QStringLiteral("imageView"), contentView());
    // The picture stretches to the whole item.
    m_imageView->setScaledContents(true);
}

void GGBannerCollectionViewCell::resizeEvent(QResizeEvent* event) {
    kit::CollectionViewCell::resizeEvent(event);
    m_imageView->setGeometry(contentView()->rect());
}

GGBannerView::GGBannerView(QWidget* parent)
    : QWidget(parent) {
    auto layout = std::make_unique<kit::CollectionViewFlowLayout>();
    m_flowLayout = layout.get();
    m_flowLayout->scrollDirection = kit::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    m_flowLayout->minimumInteritemSpacing = 0;
    m_flowLayout->minimumLineSpacing = 0;
    // The size at construction is only the starting one; resizeEvent keeps the item size equal to
    // the banner so one item is one page.
    m_flowLayout->itemSize = size();

    m_bannerCollectionView = kit::named<kit::CollectionView>(QStringLiteral("bannerCollectionView"),
                                                             std::move(layout), this);
    m_bannerCollectionView->setPagingEnabled(true);
    m_bannerCollectionView->setShowsHorizontalScrollIndicator(false);
    m_bannerCollectionView->setShowsVerticalScrollIndicator(false);
    m_bannerCollectionView->registerCellFactory(
        kBanner, [] { return new GGBannerCollectionViewCell(kBanner); });
    m_bannerCollectionView->setDataSource(this);
    m_bannerCollectionView->setDelegate(this);

    m_pageController = kit::named<kit::PageControl>(QStringLiteral("pageController"), this);
    m_pageController->setCurrentPage(0);
    m_pageController->setCurrentPageIndicatorTintColor(Qt::white);
    m_pageController->setPageIndicatorTintColor(Qt::lightGray);

    // The timer is created idle and runs only after setInterval is given a positive value.
    m_timer = new kit::Timer(this);
}

GGBannerView::~GGBannerView() {
    m_timer->stop();
}

void GGBannerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_flowLayout->itemSize = size();
    m_bannerCollectionView->setGeometry(rect());
    const QSize dots = m_pageController->sizeHint();
    // A 300 by 150 banner with dots 60 by 20 places them at (230, 130).
    m_pageController->setGeometry(width() - 10 - dots.width(), height() - dots.height(),
                                  dots.width(), dots.height());
    m_pageController->raise();
}

void GGBannerView::configBanner(const QStringList& imageArray) {
    // New pictures neither restart the timer nor move the offset.
    m_imageArray = imageArray;
    m_pageController->setNumberOfPages(int(imageArray.size()));
    // The dots keep to the trailing edge whatever their number.
    const QSize dots = m_pageController->sizeHint();
    m_pageController->setGeometry(width() - 10 - dots.width(), height() - dots.height(),
                                  dots.width(), dots.height());
    m_bannerCollectionView->reloadData();
}

void GGBannerView::setInterval(double seconds) {
    m_interval = seconds;
    // Stopping first makes a new interval replace the old period instead of running beside it.
    m_timer->stop();
    startTimer();
}

void GGBannerView::startTimer() {
    // A negative interval has no meaning as a period; like 0 it means no automatic steps.
    if (m_interval > 0)
        m_timer->start(m_interval, true, [this] { changePage(); });
}

void GGBannerView::setScrollEnabled(bool enabled) {
    m_scrollEnabled = enabled;
    m_bannerCollectionView->setScrollEnabled(enabled);
}

void GGBannerView::setScrollDirection(int direction) {
    if (direction == m_scrollDirection)
        return;
    m_scrollDirection = direction;
    // Any nonzero direction pages horizontally; only 0 gives vertical.
    m_flowLayout->scrollDirection = direction != 0
                                        ? kit::CollectionViewFlowLayout::ScrollDirection::Horizontal
                                        : kit::CollectionViewFlowLayout::ScrollDirection::Vertical;
    m_bannerCollectionView->reloadData();
}

double GGBannerView::unitLength() const {
    // Length of one page along the paging axis.
    return horizontal() ? width() : height();
}

double GGBannerView::offsetLength() const {
    const QPointF offset = m_bannerCollectionView->contentOffset();
    return horizontal() ? offset.x() : offset.y();
}

double GGBannerView::contentLength() const {
    const QSizeF size = m_bannerCollectionView->contentSize();
    return horizontal() ? size.width() : size.height();
}

void GGBannerView::changePage() {
    const double unit = unitLength();
    // Without pictures or before the banner has a size there is nothing to page.
    if (unit <= 0 || m_imageArray.isEmpty())
        return;
    double target = offsetLength() + unit;
    // One point past the repeated first picture, so that the scroll passes the wrap point.
    if (std::abs(target - (contentLength() - unit)) < 1e-6)
        target += 1;
    const QPointF offset = m_bannerCollectionView->contentOffset();
    m_bannerCollectionView->setContentOffset(
        horizontal() ? QPointF(target, offset.y()) : QPointF(offset.x(), target), true);
}

void GGBannerView::jumpToItem(int item) {
    // A null frame from the layout leaves the offset as it is; the jump keeps the offset on the
    // other axis.
    const QRectF frame = m_flowLayout->frameForItemAtIndexPath({0, item});
    if (frame.isNull())
        return;
    const QPointF offset = m_bannerCollectionView->contentOffset();
    m_bannerCollectionView->setContentOffset(
        horizontal() ? QPointF(frame.left(), offset.y()) : QPointF(offset.x(), frame.top()), false);
}

void GGBannerView::scrollViewDidScroll(kit::ScrollView*) {
    const double unit = unitLength();
    const double offset = offsetLength();
    if (unit > 0 && !m_imageArray.isEmpty()) {
        // With 3 pictures and width 300, moving forward past 900 jumps to item 0 at offset 0, and
        // moving backward below 0 jumps to item 3 at 900, which shows the first picture.
        if (m_oldOffsetLength <= offset && offset > contentLength() - unit)
            jumpToItem(0);
        else if (m_oldOffsetLength > offset && offset < 0)
            jumpToItem(int(m_imageArray.size()));
    }
    updatePage();
    // The old offset is read after any jump, so the next comparison starts from the jumped-to
    // position.
    m_oldOffsetLength = offsetLength();
}

void GGBannerView::updatePage() {
    const double unit = unitLength();
    const auto count = int(m_imageArray.size());
    if (unit <= 0 || count == 0) {
        m_pageController->setCurrentPage(0);
        return;
    }
    // The extra last item shows the first picture, so it counts as the first page.
    const int page = std::max(0, int(std::floor(offsetLength() / unit)));
    m_pageController->setCurrentPage(page % count);
}

void GGBannerView::scrollViewWillBeginDragging(kit::ScrollView*) {
    // The timer stops so it does not scroll against the finger.
    m_timer->stop();
}

void GGBannerView::scrollViewDidEndDragging(kit::ScrollView*, bool) {
    updatePage();
    // Restarts only when the interval is positive.
    startTimer();
}

int GGBannerView::numberOfItemsInSection(kit::CollectionView*, int) {
    // No pictures gives no items, not one lone extra item.
    return m_imageArray.isEmpty() ? 0 : int(m_imageArray.size()) + 1;
}

kit::CollectionViewCell* GGBannerView::cellForItemAtIndexPath(kit::CollectionView* view,
                                                              const kit::IndexPath& indexPath) {
    auto* cell = static_cast<GGBannerCollectionViewCell*>(
        view->dequeueReusableCellWithReuseIdentifier(kBanner, indexPath));
    const auto count = int(m_imageArray.size());
    if (delegate && count > 0)
        delegate->imageView(cell->imageView(), m_imageArray.at(indexPath.row % count));
    return cell;
}

void GGBannerView::didSelectItemAtIndexPath(kit::CollectionView*, const kit::IndexPath&) {
    // Reports the dots' page, not the row, so a tap on the extra item reports 0.
    if (delegate)
        delegate->bannerView(this, m_pageController->currentPage());
}
