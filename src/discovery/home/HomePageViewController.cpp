/*
 * Runs the home tab: a strip of five industry items under the navigation bar, and a table whose
 * row 0 holds the banners and whose later rows hold the merchants a PagedRecordList fetches page
 * by page. The list's city, industry, keyword and source sit in m_list. Every trigger (quick item,
 * industry panel, keyword notification, location fix, city choice) goes through switchList, which
 * applies the change, repoints the pager's request and reloads. Nothing loads until the guide is
 * entered, when initRequest locates, builds the pager, asks for banners and pulls down. Banner
 * answers for a city already left are dropped.
 */
#include "discovery/home/HomePageViewController.h"

#include "discovery/city/CityListViewController.h"
#include "discovery/home/HomeDetailTableViewCell.h"
#include "discovery/home/HomeGuide.h"
#include "discovery/home/HomeHighqualityTableViewCell.h"
#include "discovery/home/HomeMerchantListOpener.h"
#include "discovery/home/HomePageCities.h"
#include "discovery/home/MoreSortView.h"
#include "discovery/home/SearchViewController.h"
#include "kit/core/NotificationCenter.h"
#include "kit/drawing/GradientLayer.h"
#include "kit/drawing/View.h"
#include "kit/lists/IntroPager.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"
#include "net/HttpClient.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseTableViewCell.h"
#include "ui/Colors.h"
#include "ui/HomeVerticalBtn.h"
#include "ui/Images.h"
#include "ui/LocationManager.h"
#include "ui/NoDataSouce.h"
#include "ui/NotificationNames.h"
#include "ui/PagedRecordList.h"
#include "ui/ScreenHooks.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// The bundled pictures of the navigation bar's buttons and of the empty list.
const QString kSearchIcon = QStringLiteral("icon_search_white");
const QString kLocateIcon = QStringLiteral("icon_locate_white");
const QString kEmptyListPicture = QStringLiteral("pic_2");

// Reads the array at data.data; any missing or wrong-typed level yields an empty array through
// Qt's defaults, so such a successful answer leaves no banners.
QJsonArray listOf(const QJsonValue& response) {
    return response.toObject()
        .value(QStringLiteral("data"))
        .toObject()
        .value(QStringLiteral("data"))
        .toArray();
}

} // namespace

HomePageViewController::HomePageViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("HomePageViewController"));
    setTitle(QStringLiteral("首页"));
}

// The panel's delegate is cleared before deletion so it no longer points at this controller; each
// QPointer reads null once its widget is gone, so each delete only reaches a live one.
HomePageViewController::~HomePageViewController() {
    if (m_moresortView && m_moresortView->delegate == this)
        m_moresortView->delegate = nullptr;
    if (m_introductionView)
        delete m_introductionView.data();
    if (m_moresortView)
        delete m_moresortView.data();
}

void HomePageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("首页"));

    selectSortView = kit::named<QWidget>(QStringLiteral("selectSortView"), this);
    // Each item takes a fifth of the screen width: a 375-wide screen gives items 75 by 70.
    const int w = kit::Window::screenSize().width();
    const QRect item(0, 0, w / 5, kSortStripHeight);
    all_sort = new HomeVerticalBtn(item, selectSortView);
    hotel_sort = new HomeVerticalBtn(item, selectSortView);
    food_sort = new HomeVerticalBtn(item, selectSortView);
    digital_sort = new HomeVerticalBtn(item, selectSortView);
    more_sort = new HomeVerticalBtn(item, selectSortView);
    // The "all" item reaches sort_btn; each other item reaches its own handler.
    connect(all_sort, &HomeVerticalBtn::clicked, this, &HomePageViewController::sort_btn);
    connect(hotel_sort, &HomeVerticalBtn::clicked, this, &HomePageViewController::hotel_btn);
    connect(food_sort, &HomeVerticalBtn::clicked, this, &HomePageViewController::food_btn);
    connect(digital_sort, &HomeVerticalBtn::clicked, this, &HomePageViewController::digital_btn);
    connect(more_sort, &HomeVerticalBtn::clicked, this, &HomePageViewController::more_btn);

    showTableView = kit::named<kit::TableView>(QStringLiteral("showTableView"),
                                               kit::TableView::Style::Plain, this);
    showTableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    selectSortView->show();
    showTableView->show();
    // This runs before the gradient exists, so this pass skips it; setjianpianColor sizes the
    // gradient itself.
    layoutParts();

    setjianpianColor();
    // Until a fix names another city, the city list offers 成都 as the located one.
    m_locationCity = QStringLiteral("成都");
    const QList<HomeVerticalBtn*> items = {all_sort, hotel_sort, food_sort, digital_sort,
                                           more_sort};
    // items and looks pair by index, so both must keep the same five entries in the same order.
    const QList<FunctionItem> looks = functionItems();
    for (int i = 0; i < items.size(); ++i)
        functionItem(items.at(i), looks.at(i).image, looks.at(i).title);
    naviBar()->setHiddenDetailBtn(false);
    // The right-hand button opens search through detailBtnClick; the left one shows the city and
    // opens the city list through backBtnClick.
    naviBar()->detail_btn->setIcon(QIcon(ui::imageNamed(kSearchIcon)));
    // The list fills its own background with the screen's colour: an opaque list scrolls the
    // pixels already drawn instead of repainting everything in view each frame.
    showTableView->setAutoFillBackground(false);
    showTableView->setBackgroundColor(ui::screenBackgroundColor());
    // The back button's title serves as the city label; a fix or a city choice overwrites this
    // text.
    naviBar()->setBackTitle(QStringLiteral("正在定位..."));
    m_list.setCurrentCity(HomeMerchantList::defaultCity());
    naviBar()->back_btn->setIcon(QIcon(ui::imageNamed(kLocateIcon)));
    naviBar()->setDelegate(this);
    // Any keyword posted under this name turns the list into a keyword search through
    // searchKeyWord.
    kit::NotificationCenter::defaultCenter().addObserver(
        this, NotificationNames::kSearchKeyWord, [this](const kit::Notification& note) {
            searchKeyWord(note.userInfo.value(QStringLiteral("keyword")).toString());
        });
    // Nothing loads and nothing is located behind the first launch's guide.
    if (HomeGuide::wasEntered())
        initRequest();
    else
        showGuide();
}

void HomePageViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Only initRequest sets the data source, so nothing reloads while the guide is up.
    if (showTableView && showTableView->dataSource())
        showTableView->reloadData();
}

void HomePageViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    layoutParts();
}

void HomePageViewController::layoutParts() {
    // Returns until viewDidLoad has built the strip, so an earlier resize changes nothing.
    if (!selectSortView)
        return;
    const int top = BaseNavigationBar::kHeight;
    selectSortView->setGeometry(0, top, width(), kSortStripHeight);
    const int itemWidth = width() / 5;
    int x = 0;
    // Items sit at multiples of a fifth of this widget's width: 375 gives x = 0, 75, 150, 225,
    // 300.
    for (HomeVerticalBtn* item : {all_sort, hotel_sort, food_sort, digital_sort, more_sort}) {
        item->move(x, 0);
        x += itemWidth;
    }
    if (m_sortGradient)
        m_sortGradient->setGeometry(0, 0, kit::Window::screenSize().width(), kSortStripHeight);
    // The table takes the remaining height; std::max keeps it at 0 when the widget is shorter than
    // the bar plus the strip.
    showTableView->setGeometry(0, top + kSortStripHeight, width(),
                               std::max(0, height() - top - kSortStripHeight));
}

void HomePageViewController::setjianpianColor() {
    // The gradient is a child of the strip; lower() puts it beneath the five items so they draw
    // over it.
    m_sortGradient =
        new GradientLayer(ui::gradientStartColor(), ui::gradientEndColor(), selectSortView);
    m_sortGradient->setGeometry(0, 0, kit::Window::screenSize().width(), kSortStripHeight);
    m_sortGradient->lower();
    m_sortGradient->show();
}

QList<HomePageViewController::FunctionItem> HomePageViewController::functionItems() {
    return {{QStringLiteral("icon_industry_all_white"), QStringLiteral("所有")},
            {QStringLiteral("icon_industry_hotel_white"), QStringLiteral("酒店住宿")},
            {QStringLiteral("icon_industry_food_white"), QStringLiteral("美食餐饮")},
            {QStringLiteral("icon_industry_Digital_white"), QStringLiteral("通讯数码")},
            {QStringLiteral("icon_industry_more_white"), QStringLiteral("更多")}};
}

// The five industry pictures come first, in strip order.
QStringList HomePageViewController::picturesShownFirst() {
    QStringList names;
    for (const FunctionItem& item : functionItems())
        names << item.image;
    // The navigation bar's buttons, the pictures rows and banners show until theirs arrive, and
    // the empty list's picture.
    return names << kSearchIcon << kLocateIcon << QStringLiteral("loading_error")
                 << QStringLiteral("banner_loading_error") << kEmptyListPicture;
}

void HomePageViewController::functionItem(HomeVerticalBtn* item, const QString& imageName,
                                          const QString& title) {
    item->imageView->setPixmap(ui::imageNamed(imageName));
    item->textLabel->setText(title);
}

// ---- First launch ----

void HomePageViewController::showGuide() {
    // The guide goes on the navigation controller when there is one, so it covers the bar as well
    // as this screen.
    QWidget* host = navigationController() ? static_cast<QWidget*>(navigationController())
                                           : static_cast<QWidget*>(this);
    m_introductionView = HomeGuide::show(host, [this] { guideEntered(); });
}

void HomePageViewController::guideEntered() {
    // The pointer is dropped before loading starts; the entered flag is stored only after
    // initRequest, and once stored the next launch skips the guide.
    m_introductionView = nullptr;
    initRequest();
    HomeGuide::rememberEntered();
}

// ---- Locating ----

bool HomePageViewController::myContainsString(const QString& text, const QString& part) {
    // A case-sensitive substring test, Qt's default.
    return text.contains(part);
}

void HomePageViewController::loadDataUseLocation() {
    LocationManager* location = LocationManager::sharedLocationManager();
    // A fix can arrive after this screen is gone; the QPointer makes it a no-op then. The
    // callback's second value is ignored.
    QPointer<HomePageViewController> self(this);
    location->setFinishLocation([self](const QString& city, const QString&) {
        if (self)
            self->located(city);
    });
    location->startLocationWithGDManager();
}

void HomePageViewController::located(const QString& city) {
    // An empty city means no fix; the fallback sets 成都 and its title but leaves m_locationCity
    // unchanged and asks for no reload.
    if (city.isEmpty()) {
        // A city the user chose stays; only a list still on the default city falls back.
        if (m_cityChosen)
            return;
        m_list.setCurrentCity(QStringLiteral("成都"));
        naviBar()->setBackTitle(QStringLiteral("成都"));
        return;
    }
    QString name = city;
    // "成都市" becomes "成都" before it is stored and shown.
    if (myContainsString(name, QStringLiteral("市")))
        name = HomePageCities::locatedCityName(name);
    // Stored even after a city was chosen, so the city list still offers the located city.
    m_locationCity = name;
    // A fix that comes after the user chose a city must not take the list away from it.
    if (m_cityChosen)
        return;
    naviBar()->setBackTitle(name);
    switchList(HomeMerchantList::switchFor(HomeMerchantList::Trigger::Located, name));
}

// ---- City list ----

void HomePageViewController::backBtnClick() {
    // Presented modally; the history comes from user defaults and the locating section holds just
    // the last located name.
    auto* cityList = new CityListViewController;
    cityList->delegate = this;
    cityList->arrayHotCity = HomePageCities::hotCities();
    cityList->arrayHistoricalCity = HomePageCities::recentCities();
    cityList->arrayLocatingCity = QStringList{m_locationCity};
    presentViewController(cityList, true);
}

void HomePageViewController::didClickedWithCityName(const QString& cityName) {
    // The choice is stored first. m_cityChosen, which nothing here clears, keeps later fixes and
    // the empty-fix fallback from overriding it.
    HomePageCities::rememberChosenCity(cityName);
    m_cityChosen = true;
    naviBar()->setBackTitle(cityName);
    switchList(HomeMerchantList::switchFor(HomeMerchantList::Trigger::City, cityName));
}

void HomePageViewController::detailBtnClick() {
    // Without a navigation controller the button does nothing.
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(new SearchViewController, true);
}

// ---- Industries and keyword ----

MoreSortView* HomePageViewController::moresortView() {
    // Built once, full-screen at the origin and with no parent, with this controller as its
    // delegate.
    if (!m_moresortView) {
        m_moresortView = new MoreSortView(QRect(QPoint(0, 0), kit::Window::screenSize()));
        m_moresortView->delegate = this;
    }
    return m_moresortView;
}

SelectAreaView* HomePageViewController::areaView() {
    if (!m_areaView) {
        const QSize screen = kit::Window::screenSize();
        m_areaView = new SelectAreaView(QRect(QPoint(-screen.width(), 0), screen), this);
    }
    return m_areaView;
}

void HomePageViewController::more_btn() {
    // Shown over the navigation controller when there is one, as the guide is.
    QWidget* host = navigationController() ? static_cast<QWidget*>(navigationController())
                                           : static_cast<QWidget*>(this);
    moresortView()->showInView(host);
}

void HomePageViewController::sort_btn() {
    // The quick items pass only their trigger to switchFor; the industry panel and the keyword
    // also pass a name.
    switchList(HomeMerchantList::switchFor(HomeMerchantList::Trigger::All));
}

void HomePageViewController::hotel_btn() {
    switchList(HomeMerchantList::switchFor(HomeMerchantList::Trigger::Hotel));
}

void HomePageViewController::food_btn() {
    switchList(HomeMerchantList::switchFor(HomeMerchantList::Trigger::Food));
}

void HomePageViewController::digital_btn() {
    switchList(HomeMerchantList::switchFor(HomeMerchantList::Trigger::Digital));
}

void HomePageViewController::selectSortWithSortName(const QString& sortName, const QString&) {
    switchList(HomeMerchantList::switchFor(HomeMerchantList::Trigger::Industry, sortName));
}

void HomePageViewController::searchKeyWord(const QString& keyword) {
    switchList(HomeMerchantList::switchFor(HomeMerchantList::Trigger::Keyword, keyword));
}

// ---- Login ----

void HomePageViewController::loginController() {
    ScreenHooks::presentLoginController(this);
}

// ---- The list ----

void HomePageViewController::initRequest() {
    // Order matters: the pager must exist before installPair, whose request closure reads
    // m_paging. The pull-down starts only once the Default source's request and controls are in
    // place.
    loadDataUseLocation();
    // Until this point the table has no data source.
    showTableView->setDataSource(this);
    showTableView->setDelegate(this);
    startPaging();
    bannerRequrest(m_list.currentCity());
    installPair(HomeMerchantList::Source::Default);
    m_paging->beginRefreshing();
}

void HomePageViewController::startPaging() {
    PagedRecordList::Placeholder placeholder;
    placeholder.emptyText = QStringLiteral("暂时没有数据");
    placeholder.picture = kEmptyListPicture;
    placeholder.failureText = QStringLiteral("网络连接不好");
    m_paging = new PagedRecordList(
        showTableView, {},
        [this](const QJsonObject& dic) -> std::shared_ptr<BaseModel> {
            // The flag comes from the source when a page's answer is parsed; cellForRowAtIndexPath
            // reads it to pick the row style.
            std::shared_ptr<HomeBannerModel> merchant = HomeBannerModel::modelWithDic(dic);
            if (m_list.source() == HomeMerchantList::Source::Search)
                merchant->isSearchResult = true;
            return merchant;
        },
        placeholder);
    m_paging->setOptions(
        {.resetPageOnReload = true, .endsBothControls = true, .keepsViewOnEmptyPullUp = true});
    m_paging->setPlaceholderRule([this](qsizetype count) {
        // The placeholder decision gets the banner count along with the page's item count.
        NoDataSouce::judgeIsHaveDataSouceAndBannerArray(showTableView, count,
                                                        m_bannerArray->size());
    });
    // A pull-down brings the city's banners again after page 1.
    m_paging->setReloading([this] { bannerRequrest(m_list.currentCity()); });
}

// The source's own path and parameters, with a new header and footer for it.
void HomePageViewController::installPair(HomeMerchantList::Source source) {
    // The source comes first, since askForSource reads it; then the request, then new pull
    // controls for it.
    m_list.setSource(source);
    askForSource();
    m_paging->reinstallControls();
}

// Answers asked for before are dropped from here on.
void HomePageViewController::askForSource() {
    const HomeMerchantList::Source source = m_list.source();
    PagedRecordList::Request request;
    request.path = HomeMerchantList::path(source);
    request.pageSize = HomeMerchantList::kPageSize;
    request.method = PagedRecordList::Method::Get;
    // Runs each time a page is asked for, so the page and the coordinate are read then; the source
    // is captured by value at install.
    request.parameters = [this, source] {
        return m_list.pageParameters(source, m_paging->page(),
                                     QVBUserInfo::shareUserInfos()->locationCoordinate());
    };
    m_paging->setRequest(std::move(request));
}

void HomePageViewController::switchList(const HomeMerchantList::Switch& change) {
    // The change lands in m_list even before the pager exists; initRequest later starts from that
    // city but installs the Default source.
    m_list.apply(change);
    if (change.title)
        naviBar()->setTitle(*change.title);
    // Only a change flagged removesPanel closes the industry panel, and only if the panel was ever
    // built.
    if (change.removesPanel && m_moresortView)
        m_moresortView->removeFromSuperview();
    if (!m_paging)
        return; // the guide is still up: nothing loads behind it
    // A change with a source reinstalls the request and the controls; one without only repoints
    // the request.
    if (change.source)
        installPair(*change.source);
    else
        askForSource();
    switch (change.then) {
    case HomeMerchantList::Then::LoadAtOnce:
        m_paging->reload();
        break;
    case HomeMerchantList::Then::BeginPullDown:
        m_paging->beginRefreshing();
        break;
    // The new city's banners are asked for before the pull-down begins.
    case HomeMerchantList::Then::BannerThenPullDown:
        bannerRequrest(m_list.currentCity());
        m_paging->beginRefreshing();
        break;
    }
}

int HomePageViewController::page() const {
    return m_paging ? m_paging->page() : 0;
}

HomeBannerList HomePageViewController::dataSouceArray() const {
    return m_paging ? m_paging->itemsAs<HomeBannerModel>() : HomeBannerList();
}

void HomePageViewController::endRefreshing() {
    // Ends each pull control that exists; a failed banner request calls this so neither spinner
    // keeps running.
    if (auto* header = kit::PullRefreshControl::header(showTableView))
        header->endRefreshing();
    if (auto* footer = kit::PullRefreshControl::footer(showTableView))
        footer->endRefreshing();
}

void HomePageViewController::bannerRequrest(const QString& city) {
    Q_UNUSED(city); // the list's own city is the one asked for
    // The city generation when asked; a city change after this makes both callbacks drop the
    // answer.
    const quint64 askedFor = m_list.cityGeneration();
    HttpClient::read(
        this, HomeMerchantList::bannerPath(), m_list.bannerParameters(),
        [this, askedFor](const kit::HttpOperation&, const QJsonValue& response) {
            if (!m_list.isCurrentBanner(askedFor))
                return;
            // A failed response keeps the banners already shown.
            if (!HttpClient::isSuccessResponse(response))
                return;
            // Rebuilt in place: the banner cell shares this same list, so clearing and refilling
            // changes what it shows. Items that are not objects are skipped.
            m_bannerArray->clear();
            for (const QJsonValue& item : listOf(response))
                if (item.isObject())
                    m_bannerArray->append(HomeBannerModel::modelWithDic(item.toObject()));
            // Bumped so the next banner-cell pass calls bannersDidChange.
            ++m_bannerVersion;
            NoDataSouce::setBannerRowHeight(
                showTableView, HomeMerchantList::bannerRowHeight(
                                   m_bannerArray->size(), kit::Window::screenSize().width()));
            // Banners that come after the page must not leave the page's placeholder stale.
            if (m_paging && m_paging->isShown())
                NoDataSouce::judgeIsHaveDataSouceAndBannerArray(showTableView, m_paging->count(),
                                                                m_bannerArray->size());
            showTableView->reloadData();
        },
        [this, askedFor](const kit::HttpOperation&, const kit::HttpError&) {
            // On error only a current request ends the pull controls; the banners stay as they
            // were.
            if (!m_list.isCurrentBanner(askedFor))
                return;
            endRefreshing();
        },
        HttpMethod::Get);
}

int HomePageViewController::numberOfRowsInSection(kit::TableView*, int) {
    // Row 0 is always the banner row, so an empty list still has one row, and 12 merchants give
    // 13.
    return int(m_paging ? m_paging->count() : 0) + 1;
}

qreal HomePageViewController::heightForRowAtIndexPath(kit::TableView*,
                                                      const kit::IndexPath& indexPath) {
    // The banner row's height follows the banner count and the screen width.
    if (indexPath.row == 0)
        return HomeMerchantList::bannerRowHeight(m_bannerArray->size(),
                                                 kit::Window::screenSize().width());
    return HomeMerchantList::kMerchantRowHeight;
}

kit::TableViewCell* HomePageViewController::cellForRowAtIndexPath(kit::TableView* tableView,
                                                                  const kit::IndexPath& indexPath) {
    if (indexPath.row == 0) {
        auto* cell = qobject_cast<HomeBannerTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(HomeBannerTableViewCell::indentify()));
        if (!cell)
            cell = HomeBannerTableViewCell::newCell();
        // The cell takes the shared list when it has none or an empty one, which counts as showing
        // the current version; later a mismatch such as 3 against 2 calls bannersDidChange and
        // records 3.
        if (!cell->array() || cell->array()->isEmpty()) {
            cell->setArray(m_bannerArray);
            m_bannerVersionShown = m_bannerVersion;
        }
        if (m_bannerVersionShown != m_bannerVersion) {
            cell->bannersDidChange();
            m_bannerVersionShown = m_bannerVersion;
        }
        // The table shows every row it lays out; without banners the row's content goes.
        cell->contentView()->setHidden(m_bannerArray->isEmpty());
        return cell;
    }
    const std::shared_ptr<HomeBannerModel> merchant =
        m_paging ? m_paging->itemAt<HomeBannerModel>(indexPath.row - 1) : nullptr;
    if (!merchant)
        return new kit::TableViewCell;
    // The high-quality layout depends on the page count, the merchant's flag and whether it came
    // from a search.
    if (HomeMerchantList::usesHighQualityRow(m_paging->count(), merchant->highQuality,
                                             merchant->isSearchResult)) {
        auto* cell = qobject_cast<HomeHighqualityTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(
                BaseTableViewCell::indentifyOf<HomeHighqualityTableViewCell>()));
        if (!cell)
            cell = BaseTableViewCell::newCellOf<HomeHighqualityTableViewCell>();
        cell->setDataModel(merchant);
        return cell;
    }
    auto* cell =
        qobject_cast<HomeDetailTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(
            BaseTableViewCell::indentifyOf<HomeDetailTableViewCell>()));
    if (!cell)
        cell = BaseTableViewCell::newCellOf<HomeDetailTableViewCell>();
    cell->setDataModel(merchant);
    return cell;
}

void HomePageViewController::didSelectRowAtIndexPath(kit::TableView*,
                                                     const kit::IndexPath& indexPath) {
    // Rows map to item row - 1; a merchant opens only when the pager returns one.
    if (std::shared_ptr<HomeBannerModel> merchant =
            m_paging ? m_paging->itemAt<HomeBannerModel>(indexPath.row - 1) : nullptr)
        HomeMerchantListOpener::openMerchantDetail(this, merchant);
}
