/*
 * Shows the news banner row: a carousel of cover pictures, a page-dot strip with the current
 * item's title beside it, and a button that opens the activity page. The cell acts as the
 * carousel's data source and delegate, serving pictures and titles from the list given to
 * setDataArray. That list is also handed to the shared AutoScroller together with the carousel and
 * the dots. itemAt is the bounds-checked lookup that every carousel callback goes through, so an
 * index from a stale or shorter list yields nothing rather than a wrong item.
 */
#include "discovery/news/InformationBannerTableViewCell.h"

#include "discovery/banners/AutoScroller.h"
#include "discovery/news/InformationDetailViewController.h"
#include "discovery/news/InformationImage.h"
#include "kit/drawing/View.h"
#include "kit/lists/PageControl.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"
#include "net/BaseHttpClient.h"
#include "ui/BaseHtmlViewController.h"
#include "ui/Colors.h"
#include "ui/ElidedLabel.h"
#include "ui/ViewHelpers.h"

#include <QLabel>
#include <QPushButton>

InformationBannerTableViewCell::InformationBannerTableViewCell(const QString& reuseIdentifier,
                                                               QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    QWidget* content = contentView();
    m_swipeView = kit::named<kit::Carousel>(QStringLiteral("swipeView"), content);
    m_pageView = kit::named<kit::PageControl>(QStringLiteral("pageView"), content);
    m_pageView->setHidesForSinglePage(false);
    m_adDetailLabel = kit::named<ElidedLabel>(QStringLiteral("adDetailLabel"), content);
    m_activityButton = kit::named<QPushButton>(QStringLiteral("activityButton"),
                                               QStringLiteral("活动详情"), content);
    connect(m_activityButton, &QPushButton::clicked, this, [this] { detailBtn(); });
    setSelectionStyle(SelectionStyle::None);
}

InformationBannerTableViewCell::~InformationBannerTableViewCell() {
    // The carousel may outlive this row's interfaces for a moment while children are deleted.
    m_swipeView->setDataSource(nullptr);
    m_swipeView->setDelegate(nullptr);
}

void InformationBannerTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    // The dots lie on the light strip under the pictures, where white ones would not be seen.
    m_pageView->setPageIndicatorTintColor(ui::pageIndicatorColor());
    m_pageView->setCurrentPageIndicatorTintColor(ui::accentColor());
}

void InformationBannerTableViewCell::setDataArray(std::shared_ptr<InformationList> list) {
    // A null list is replaced by an empty one, so every later use of m_dataArray can dereference
    // it.
    m_dataArray = list ? std::move(list) : std::make_shared<InformationList>();
    m_swipeView->setDataSource(this);
    m_swipeView->setDelegate(this);
    if (!m_dataArray->isEmpty()) {
        // A new list may be shorter than the one whose item is in view; the scroller is about
        // to bring the first item in anyway.
        auto item = itemAt(m_swipeView->currentItemIndex());
        if (!item)
            item = m_dataArray->first();
        m_adDetailLabel->setText(item->title);
    }
    AutoScroller::shareAutoScroller()->autoSwipeViewWithPageViewWithDataSouceArray(
        m_swipeView, m_pageView, m_dataArray);
    // The page count is set before layoutParts, because the dots' width is measured from it.
    m_pageView->setNumberOfPages(int(m_dataArray->size()));
    layoutParts();
    // The carousel reloads only after its source, the list and the geometry are in place.
    m_swipeView->reloadData();
}

std::shared_ptr<InformationBannerModel> InformationBannerTableViewCell::itemAt(int index) const {
    // Negative or past-the-end indexes, or no list at all, give null.
    if (!m_dataArray || index < 0 || index >= m_dataArray->size())
        return nullptr;
    return m_dataArray->at(index);
}

int InformationBannerTableViewCell::numberOfItems(kit::Carousel*) {
    return m_dataArray ? int(m_dataArray->size()) : 0;
}

QWidget* InformationBannerTableViewCell::viewForItem(kit::Carousel* carousel, int index,
                                                     QWidget* reusingView) {
    QWidget* view = reusingView;
    QLabel* imageView = nullptr;
    // A recycled page keeps its image label, found again by its tag; a new page is sized to the
    // whole carousel.
    if (view) {
        imageView = qobject_cast<QLabel*>(kit::viewWithTag(view, kImageTag));
    } else {
        view = new QWidget;
        view->setGeometry(carousel->rect());
    }
    if (!imageView) {
        imageView = kit::named<kit::Label>(QStringLiteral("bannerImage"), view);
        kit::setTag(imageView, kImageTag);
        // Taps pass through the picture to the carousel, which reports the selection.
        imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const int width = int(kit::Window::screenSize().width());
    // The picture is as wide as the screen and centred in the carousel: in a 355-wide carousel on
    // a 375-wide screen it starts at x −10.
    imageView->setGeometry((carousel->width() - width) / 2, 0, width, carousel->height());
    // An index past the list as it is now shows the placeholder rather than another's picture.
    const auto item = itemAt(index);
    showInformationImage(imageView, item ? item->cover : QString(),
                         QStringLiteral("banner_loading_error"));
    return view;
}

void InformationBannerTableViewCell::currentItemIndexDidChange(kit::Carousel* carousel) {
    // The dots and the title follow the carousel, and the title changes only when the index maps
    // to an item.
    m_pageView->setCurrentPage(carousel->currentPage());
    if (auto item = itemAt(carousel->currentItemIndex()))
        m_adDetailLabel->setText(item->title);
}

void InformationBannerTableViewCell::didSelectItemAtIndex(kit::Carousel*, int index) {
    if (auto item = itemAt(index))
        InformationDetailViewController::openItem(ui::owningViewController(this), item);
}

void InformationBannerTableViewCell::detailBtn() {
    kit::ViewController* owner = ui::owningViewController(this);
    kit::NavigationController* navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation)
        return;
    auto* page = new BaseHtmlViewController;
    // The activity page address is the HTTP client's base address followed by
    // "user/activity/list".
    page->setHtmlUrl(QStringLiteral("%1user/activity/list").arg(BaseHttpClient::fullUrlWith({})));
    page->setHtmlTitle(QStringLiteral("活动详情"));
    navigation->pushViewController(page, true);
}

void InformationBannerTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    layoutParts();
}

void InformationBannerTableViewCell::layoutParts() {
    const int width = contentView()->width();
    // The banner is half the screen's width tall: 187 px on a 375-wide screen, since the product
    // is truncated.
    const int bannerHeight = int(kit::Window::screenSize().width() * 0.5);
    m_swipeView->setGeometry(0, 0, width, bannerHeight);
    const QSize dots = kit::PageControl::sizeForNumberOfPages(m_pageView->numberOfPages());
    // The dots always get at least 20 px. At 375 px wide with 20 px of dots they sit at x 340, the
    // title spans 310 px from x 15, and 15 px separates the two.
    const int dotsWidth = std::max(dots.width(), 20);
    m_pageView->setGeometry(width - 15 - dotsWidth, bannerHeight, dotsWidth, 50);
    m_adDetailLabel->setGeometry(15, bannerHeight, std::max(0, width - 45 - dotsWidth), 50);
    // The activity button fills the 45 px below the title strip, inset 15 px on each side.
    m_activityButton->setGeometry(15, bannerHeight + 50, std::max(0, width - 30), 45);
}
