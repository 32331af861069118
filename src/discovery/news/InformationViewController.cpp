/*
 * Runs the news tab: a table under the navigation bar whose first row is the banner cell and whose
 * other rows are news cards. Two shared lists hold the data, and they are made once and emptied in
 * place so cells keep valid references. Pulling down resets the page to 1 and reloads the news
 * list and the banner; pulling up asks for the page after the last one loaded. A generation
 * counter drops list answers that arrive after a newer reload. After each answer the empty-list
 * placeholder is judged against both lists, and selecting a card opens its page.
 */
#include "discovery/news/InformationViewController.h"

#include "discovery/news/InformationBannerTableViewCell.h"
#include "discovery/news/InformationDetailTableViewCell.h"
#include "discovery/news/InformationDetailViewController.h"
#include "kit/drawing/View.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/screens/Window.h"
#include "net/HttpClient.h"
#include "ui/BaseNavigationBar.h"
#include "ui/NoDataSouce.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
// The objects of a JSON list; anything else holds none.
QList<QJsonObject> objectsOf(const QJsonValue& value) {
    // A list that is not an array yields no objects, and entries in the array that are not objects
    // are skipped, so a malformed answer gives an empty page rather than failing.
    QList<QJsonObject> out;
    for (const QJsonValue& entry : value.toArray()) {
        if (entry.isObject())
            out << entry.toObject();
    }
    return out;
}
} // namespace

InformationViewController::InformationViewController(QWidget* parent)
    : BaseViewController(parent) {}

InformationViewController::~InformationViewController() = default;

std::shared_ptr<InformationList> InformationViewController::bannerArray() {
    // Made on first use and never replaced, so the banner cell given this pointer keeps seeing
    // every later update.
    if (!m_bannerArray)
        m_bannerArray = std::make_shared<InformationList>();
    return m_bannerArray;
}

std::shared_ptr<InformationList> InformationViewController::dataSouceArray() {
    // Like the banner list, made once and only ever cleared or appended in place.
    if (!m_dataSouceArray)
        m_dataSouceArray = std::make_shared<InformationList>();
    return m_dataSouceArray;
}

void InformationViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("资讯"));
    naviBar()->setHiddenBackBtn(true);

    m_tableView =
        kit::named<kit::TableView>(QStringLiteral("tableView"), kit::TableView::Style::Plain, this);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Qt::transparent);
    layoutTable();
    m_tableView->show();

    QPointer<InformationViewController> self(this);
    // Pressing the placeholder starts the same pull-down reload the user could start by hand; the
    // guarded pointer skips the call if the screen has gone away.
    NoDataSouce::addNoDatasouceWithCallback(
        m_tableView,
        [self] {
            if (self && self->m_tableView)
                if (auto* header = kit::PullRefreshControl::header(self->m_tableView))
                    header->beginRefreshing();
        },
        QStringLiteral("暂时没有数据"), QStringLiteral("pic_2"), true);
    // The banner row keeps its height with or without banners.
    NoDataSouce::setBannerRowHeight(
        m_tableView, InformationBannerTableViewCell::rowHeight(kit::Window::screenSize().width()));

    getBannerRequest();

    // A pull-down always asks again from page 1, and also fetches the banner again.
    kit::PullRefreshControl* header = kit::PullRefreshControl::addHeader(m_tableView, [self] {
        if (!self)
            return;
        self->m_page = 1;
        self->alldetailReqest(true);
        self->getBannerRequest();
    });
    kit::PullRefreshControl::addFooter(m_tableView, [self] {
        if (self)
            self->alldetailReqest(false);
    });
    // Starting the header's refresh right away gives the first load of the list.
    header->beginRefreshing();
}

void InformationViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Every return to the tab redraws the rows from the current lists.
    if (m_tableView)
        m_tableView->reloadData();
}

void InformationViewController::endRefreshing() {
    if (!m_tableView)
        return;
    // Both the header and the footer are stopped, because either one may be spinning when an error
    // or a failed answer arrives.
    if (auto* header = kit::PullRefreshControl::header(m_tableView))
        header->endRefreshing();
    if (auto* footer = kit::PullRefreshControl::footer(m_tableView))
        footer->endRefreshing();
}

void InformationViewController::judgePlaceholder() {
    // The list may have found both lists empty before the banner arrived; the placeholder it
    // showed then would cover the banner row, so it goes before the note comes.
    if (!bannerArray()->isEmpty())
        NoDataSouce::hiddenNoDataSouce(m_tableView);
    NoDataSouce::judgeIsHaveDataSouceAndBannerArray(m_tableView, *dataSouceArray(), *bannerArray());
}

void InformationViewController::getBannerRequest() {
    HttpClient::read(
        this, QStringLiteral("user/information/topInfo/get"), {},
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            // An unsuccessful answer leaves the old banners in place and the header's refresh
            // still running; only the error handler stops it.
            if (!HttpClient::isSuccessResponse(response))
                return;
            // Emptied in place: the banner row and the auto-scroller hold this very list.
            InformationList& banners = *bannerArray();
            banners.clear();
            for (const QJsonObject& object : objectsOf(response.toObject().value("data")))
                banners << InformationBannerModel::modelWithDic(object);
            // The table is reloaded before the placeholder is judged, so the banner row exists
            // when the placeholder decides what to cover.
            m_tableView->reloadData();
            judgePlaceholder();
        },
        [this](const kit::HttpOperation&, const kit::HttpError&) { endRefreshing(); });
}

void InformationViewController::alldetailReqest(bool isRefresh) {
    // Only a reload from page 1 raises the generation. A next-page request started before a
    // pull-down therefore carries an older number, and its answer is dropped.
    if (isRefresh)
        ++m_listGeneration;
    const quint64 generation = m_listGeneration;
    // The page number is taken when the request is made. After a refresh answer with 20 items the
    // page goes from 1 to 2, so the next pull-up asks for page 2.
    const QVariantMap parameters{{QStringLiteral("pageNo"), m_page},
                                 {QStringLiteral("pageSize"), kPageSize}};
    HttpClient::read(
        this, QStringLiteral("user/information/get"), parameters,
        [this, isRefresh, generation](const kit::HttpOperation&, const QJsonValue& response) {
            // An answer from an older generation must not touch the list, the page number or the
            // spinners; the newer request will settle them.
            if (generation != m_listGeneration)
                return;
            if (!HttpClient::isSuccessResponse(response)) {
                endRefreshing();
                return;
            }
            InformationList& items = *dataSouceArray();
            if (isRefresh) {
                // The old items are cleared only once the new first page has arrived, so a failed
                // reload leaves the previous list on screen.
                items.clear();
                if (auto* header = kit::PullRefreshControl::header(m_tableView))
                    header->endRefreshing();
            }
            if (auto* footer = kit::PullRefreshControl::footer(m_tableView))
                footer->endRefreshing();
            const QList<QJsonObject> page =
                objectsOf(response.toObject().value("data").toObject().value("data"));
            // An empty page leaves the page number where it is, so the next pull-up asks for that
            // same page again.
            if (!page.isEmpty())
                ++m_page;
            for (const QJsonObject& object : page)
                items << InformationBannerModel::modelWithDic(object);
            // Here the placeholder is judged before the reload, the opposite order from the banner
            // answer.
            judgePlaceholder();
            m_tableView->reloadData();
        },
        [this, generation](const kit::HttpOperation&, const kit::HttpError&) {
            if (generation == m_listGeneration)
                endRefreshing();
        },
        HttpMethod::Get);
}

void InformationViewController::getTopInfoRequest() {
    HttpClient::read(
        this, QStringLiteral("user/information/title/get"), {},
        [](const kit::HttpOperation&, const QJsonValue&) {},
        [](const kit::HttpOperation&, const kit::HttpError&) {});
}

int InformationViewController::numberOfRowsInSection(kit::TableView*, int) {
    // The extra row is the banner row, which is present even when the news list is empty.
    return int(dataSouceArray()->size()) + 1;
}

kit::TableViewCell*
InformationViewController::cellForRowAtIndexPath(kit::TableView* tableView,
                                                 const kit::IndexPath& indexPath) {
    // Row 0 is always the banner; row n shows item n−1 of the news list.
    if (indexPath.row == 0) {
        auto* cell = qobject_cast<InformationBannerTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(
                InformationBannerTableViewCell::indentify()));
        if (!cell)
            cell = InformationBannerTableViewCell::newCell();
        // The cell is given the shared list itself, not a copy, so later banner answers reach a
        // cell that is already on screen.
        cell->setDataArray(bannerArray());
        return cell;
    }
    auto* cell = qobject_cast<InformationDetailTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(InformationDetailTableViewCell::indentify()));
    if (!cell)
        cell = InformationDetailTableViewCell::newCell();
    const InformationList& items = *dataSouceArray();
    // The bounds check keeps a row past the list's end from reading outside it.
    if (indexPath.row - 1 < items.size())
        cell->setDataModel(items.at(indexPath.row - 1));
    return cell;
}

qreal InformationViewController::heightForRowAtIndexPath(kit::TableView*,
                                                         const kit::IndexPath& indexPath) {
    // The banner row's height follows the screen width. On a 375-wide screen it is 187.5 + 50 + 55
    // + 8 = 300.5.
    if (indexPath.row == 0)
        return InformationBannerTableViewCell::rowHeight(kit::Window::screenSize().width());
    return InformationDetailTableViewCell::kRowHeight;
}

void InformationViewController::didSelectRowAtIndexPath(kit::TableView*,
                                                        const kit::IndexPath& indexPath) {
    const InformationList& items = *dataSouceArray();
    const int index = indexPath.row - 1;
    // Row 0, the banner, gives index −1 and opens nothing. openItem also refuses an item whose
    // address is not a web address.
    if (index < 0 || index >= items.size())
        return;
    InformationDetailViewController::openItem(this, items.at(index));
}

void InformationViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    layoutTable();
}

void InformationViewController::layoutTable() {
    // The table fills the space below the navigation bar, and its height is clamped at zero when
    // the view is shorter than the bar.
    if (m_tableView)
        m_tableView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                                 std::max(0, height() - BaseNavigationBar::kHeight));
}
