/*
 * Drives the banner row from a shared merchant list. setArray makes the cell the carousel's data
 * source and delegate, and hands the carousel, page control and list to the shared AutoScroller.
 * The carousel then asks numberOfItems and viewForItem for pages showing each merchant's first
 * picture. currentItemIndexDidChange keeps the page dots and the name and industry labels on the
 * merchant in view, and a tap opens that merchant. Call bannersDidChange after the list's contents
 * change. Every size is derived from the cell's width.
 */
#include "discovery/home/HomeBannerTableViewCell.h"

#include "discovery/banners/AutoScroller.h"
#include "discovery/home/HomeMerchantListOpener.h"
#include "kit/drawing/View.h"
#include "kit/lists/PageControl.h"
#include "kit/text/Label.h"
#include "ui/ElidedLabel.h"
#include "ui/Images.h"
#include "ui/RemoteImage.h"
#include "ui/ViewHelpers.h"

#include <QEvent>
#include <QLabel>

namespace {
// Carousel height as a share of the row width, the same factor HomeMerchantList::bannerRowHeight
// uses. For a width of 375 it gives int(196.875) = 196.
constexpr double kCarouselShare = 0.525;
}

HomeBannerTableViewCell::HomeBannerTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : kit::TableViewCell(reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    swipeView = kit::named<kit::Carousel>(QStringLiteral("bannerCarousel"), contentView());
    pageView = new kit::PageControl(contentView());
    // Keeps the dots visible even when there is only one banner.
    pageView->setHidesForSinglePage(false);
    detail_label = kit::named<ElidedLabel>(QStringLiteral("bannerName"), contentView());
    mark_label = kit::named<kit::Label>(QStringLiteral("bannerTrade"), contentView());
    // The badge text is fixed; no model field changes it.
    sort_label = kit::named<kit::Label>(QStringLiteral("bannerBadge"), QStringLiteral("推荐"),
                                        contentView());
    sort_label->setAlignment(Qt::AlignCenter);
    connect(pageView, &kit::PageControl::valueChanged, this,
            &HomeBannerTableViewCell::pageViewChanged);
}

// The carousel is a child widget and lives until QWidget's destructor deletes it, after this body
// has run. Clearing both links keeps it from calling back into a cell that is partly destroyed.
HomeBannerTableViewCell::~HomeBannerTableViewCell() {
    swipeView->setDataSource(nullptr);
    swipeView->setDelegate(nullptr);
}

HomeBannerTableViewCell* HomeBannerTableViewCell::newCell() {
    auto* cell = new HomeBannerTableViewCell;
    cell->awakeFromNib();
    return cell;
}

// The badge's frame and the labels' colours are the style sheet's.
void HomeBannerTableViewCell::awakeFromNib() {}

void HomeBannerTableViewCell::setArray(std::shared_ptr<HomeBannerList> array) {
    m_array = std::move(array);
    swipeView->setDataSource(this);
    swipeView->setDelegate(this);
    // A null list binds nothing, leaving the page count and the label text at zero and empty.
    if (m_array)
        AutoScroller::shareAutoScroller()->autoSwipeViewWithPageViewWithDataSouceArray(
            swipeView, pageView, m_array);
    pageView->setNumberOfPages(int(count()));
    if (count() > 0)
        setDataModel(m_array->first());
    // Once numberOfItems has counted a nonempty list, setArray no longer reloads here;
    // bannersDidChange still reloads.
    if (!m_isYetRefersh)
        swipeView->reloadData();
}

// Returns early while no list is set, because there is nothing to bind the scroller to.
void HomeBannerTableViewCell::bannersDidChange() {
    if (!m_array)
        return;
    swipeView->reloadData();
    pageView->setNumberOfPages(int(count()));
    // Binding again starts from the first merchant and pages only through two or more.
    AutoScroller::shareAutoScroller()->autoSwipeViewWithPageViewWithDataSouceArray(
        swipeView, pageView, m_array);
    // An emptied list clears the labels, so they stop naming a merchant that is no longer shown.
    if (count() > 0)
        setDataModel(m_array->first());
    else
        setDataModel(nullptr);
}

void HomeBannerTableViewCell::setDataModel(std::shared_ptr<HomeBannerModel> model) {
    m_dataModel = std::move(model);
    detail_label->setText(m_dataModel ? m_dataModel->name : QString());
    mark_label->setText(m_dataModel ? m_dataModel->trade : QString());
}

std::shared_ptr<HomeBannerModel> HomeBannerTableViewCell::merchantAt(int index) const {
    // The list is shared and may shrink after the carousel asked for an index, so every lookup is
    // checked against the list's size at this moment.
    if (!m_array || index < 0 || index >= m_array->size())
        return nullptr;
    return m_array->at(index);
}

void HomeBannerTableViewCell::pageViewChanged(int page) {
    // Pages outside the current list are ignored, for example a stale page after the list shrank.
    if (page >= 0 && page < count())
        swipeView->setCurrentItemIndex(page);
}

int HomeBannerTableViewCell::numberOfItems(kit::Carousel*) {
    const int n = int(count());
    if (n != 0)
        m_isYetRefersh = true;
    return n;
}

QWidget* HomeBannerTableViewCell::viewForItem(kit::Carousel* carousel, int index,
                                              QWidget* reusingView) {
    QLabel* imageView = nullptr;
    QWidget* view = reusingView;
    // A reused view counts only if it still holds the tagged image label; otherwise a new
    // container is built.
    if (view)
        imageView = qobject_cast<QLabel*>(kit::viewWithTag(view, kImageTag));
    if (!view || !imageView) {
        view = new QWidget;
        view->setGeometry(carousel->rect());
        imageView = new kit::Label(view);
        kit::setTag(imageView, kImageTag);
        imageView->setScaledContents(true);
        // Items are often made before the row has its width; the carousel resizes the container
        // afterwards, and the picture must follow it there.
        view->installEventFilter(this);
    }
    imageView->setGeometry(view->rect());
    const std::shared_ptr<HomeBannerModel> merchant = merchantAt(index);
    const QPixmap placeholder = ui::imageNamed(QStringLiteral("banner_loading_error"));
    // Only a real first address is loaded with RefreshCached. A missing merchant or an empty list
    // gets an empty address, so only the placeholder shows.
    if (merchant && !merchant->slidePic.isEmpty())
        ui::showRemoteImage(imageView, merchant->slidePic.first(), placeholder,
                            kit::RemoteImageLoader::RefreshCached);
    else
        ui::showRemoteImage(imageView, QString(), placeholder);
    return view;
}

void HomeBannerTableViewCell::currentItemIndexDidChange(kit::Carousel* carousel) {
    pageView->setCurrentPage(carousel->currentPage());
    // An index with no merchant behind it leaves the labels on the previous merchant.
    if (std::shared_ptr<HomeBannerModel> merchant = merchantAt(carousel->currentItemIndex()))
        setDataModel(merchant);
}

// The merchant opened is the one the labels show, not the one at the index passed in.
void HomeBannerTableViewCell::didSelectItemAtIndex(kit::Carousel*, int) {
    if (m_dataModel)
        HomeMerchantListOpener::openMerchantDetail(ui::owningViewController(this), m_dataModel);
}

bool HomeBannerTableViewCell::eventFilter(QObject* watched, QEvent* event) {
    // Only containers made in viewForItem install this filter. The event always goes on to the
    // base class, so it is never consumed here.
    if (event->type() == QEvent::Resize) {
        if (auto* view = qobject_cast<QWidget*>(watched)) {
            if (QWidget* imageView = kit::viewWithTag(view, kImageTag))
                imageView->setGeometry(view->rect());
        }
    }
    return kit::TableViewCell::eventFilter(watched, event);
}

void HomeBannerTableViewCell::resizeEvent(QResizeEvent* event) {
    kit::TableViewCell::resizeEvent(event);
    layoutParts();
}

void HomeBannerTableViewCell::layoutParts() {
    const int w = width();
    // With a width of 375 the carousel is 196 high. The name then sits at y 204, the industry at
    // 230 and the badge at x 300, y 214. The labels end at carouselHeight + 52, inside the 60 that
    // bannerRowHeight adds below the carousel.
    const int carouselHeight = int(w * kCarouselShare);
    swipeView->setGeometry(0, 0, w, carouselHeight);
    const QSize dots = kit::PageControl::sizeForNumberOfPages(pageView->numberOfPages());
    // The dots are centred horizontally and sit 4 px above the carousel's bottom edge.
    pageView->setGeometry((w - dots.width()) / 2, carouselHeight - dots.height() - 4, dots.width(),
                          dots.height());
    detail_label->setGeometry(15, carouselHeight + 8, w - 105, 24);
    mark_label->setGeometry(15, carouselHeight + 34, w - 105, 18);
    sort_label->setGeometry(w - 75, carouselHeight + 18, 60, 24);
}
