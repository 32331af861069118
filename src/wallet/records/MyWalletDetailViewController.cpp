/*
 * Shows one kind of wallet record, chosen by m_selectType, as a grid of record cards. viewDidLoad
 * titles the screen, builds the grid and sets up a PagedRecordList with the kind's path, model
 * reader and placeholder. For kinds other than 1–3 it stops before the list exists, so every
 * method that reads m_records checks for null. Page 1 reloads on each appearance, and the
 * consumption and withdrawal lists also follow order and withdrawal notices. Cards are bound with
 * the setter of the screen's kind, and the cashback kind adds a rules button that opens a web
 * page.
 */
#include "wallet/records/MyWalletDetailViewController.h"

#include "kit/screens/Application.h"
#include "kit/screens/NavigationController.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseHtmlViewController.h"
#include "ui/ChangeFollower.h"
#include "ui/NotificationNames.h"
#include "ui/PagedRecordList.h"
#include "wallet/records/MyWallectCollectionViewCell.h"

MyWalletDetailViewController::MyWalletDetailViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("MyWalletDetailViewController"));
}

MyWalletDetailViewController::~MyWalletDetailViewController() = default;

QString MyWalletDetailViewController::pathForType(int selectType) {
    switch (selectType) {
    case 1:
        return QStringLiteral("user/wallet/feedback/get");
    case 2:
        return QStringLiteral("user/wallet/consumRecord/get");
    case 3:
        return QStringLiteral("user/wallet/withdraw/get");
    default:
        return {};
    }
}

QString MyWalletDetailViewController::titleForType(int selectType) {
    switch (selectType) {
    case 1:
        return QStringLiteral("账户返现");
    case 2:
        return QStringLiteral("账户消费");
    case 3:
        return QStringLiteral("账户提现");
    default:
        return {};
    }
}

void MyWalletDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Sets both the screen's title and the bar's; an unknown kind gets an empty title.
    setTitle(titleForType(m_selectType));
    naviBar()->setTitle(titleForType(m_selectType));
    // Only cashback has a rules button. The bar's delegate is set only here, so detailBtnClick is
    // reached only on that screen.
    if (m_selectType == 1) {
        naviBar()->setDetailTitle(QStringLiteral("返现规则"));
        naviBar()->setHiddenDetailBtn(false);
        naviBar()->setDelegate(this);
    }

    collectionView = MyWallectCollectionViewCell::newCardGrid(this, this, this);
    // Lowered beneath its siblings so the navigation bar stays on top of it.
    collectionView->lower();

    PagedRecordList::ReadItem read;
    switch (m_selectType) {
    case 1:
        read = PagedRecordList::modelsOf<RuzAzirModel>();
        break;
    case 2:
        read = PagedRecordList::modelsOf<XiaofeiModel>();
        break;
    case 3:
        read = PagedRecordList::modelsOf<TixianModel>();
        break;
    default:
        // Unknown kind: no list is made, so the grid stays empty and the load and refresh calls do
        // nothing.
        return;
    }
    PagedRecordList::Request request;
    request.path = pathForType(m_selectType);
    request.pageSize = kPageSize;
    // Given as a function rather than a ready map, so the token is read when the list calls it,
    // not when the screen loads.
    request.parameters = [] { return QVBUserInfo::withSessionToken(); };
    PagedRecordList::Placeholder placeholder;
    placeholder.emptyText = QStringLiteral("暂无历史记录");
    placeholder.picture = QStringLiteral("pic_2");
    placeholder.failureText = QStringLiteral("网络连接不好");
    m_records = new PagedRecordList(collectionView, std::move(request), std::move(read),
                                    std::move(placeholder));
    // A payment adds a consumption and a withdrawal a withdrawal record.
    if (m_selectType == 2)
        ChangeFollower::follow(this, m_records, {NotificationNames::kOrderStateChanged});
    else if (m_selectType == 3)
        ChangeFollower::follow(this, m_records, {NotificationNames::kWithdrawSuccess});
}

// On an unknown kind m_records is null and nothing reloads.
void MyWalletDetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (m_records)
        m_records->beginRefreshing();
}

void MyWalletDetailViewController::detailBtnClick() {
    // If there is no navigation controller to push onto, the page is deleted at once.
    auto* page = new BaseHtmlViewController;
    page->setHtmlTitle(QStringLiteral("返现规则"));
    // The rules page's address is the webHost setting with a fixed path appended.
    page->setHtmlUrl(kit::Application::setting(QStringLiteral("webHost")) +
                     QStringLiteral("html5/forapp/getMoney-roler.html"));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        delete page;
}

void MyWalletDetailViewController::load(bool isHeader) {
    if (!m_records)
        return;
    if (isHeader)
        m_records->reload();
    else
        m_records->loadNextPage();
}

// Each kind's entry loads only on a screen of that kind; on any other screen it does nothing.
void MyWalletDetailViewController::ruzazirRequestIsHeader(bool isHeader) {
    if (m_selectType == 1)
        load(isHeader);
}

void MyWalletDetailViewController::xiaofeiRequestIsHeader(bool isHeader) {
    if (m_selectType == 2)
        load(isHeader);
}

void MyWalletDetailViewController::TixianRequestIsHeader(bool isHeader) {
    if (m_selectType == 3)
        load(isHeader);
}

int MyWalletDetailViewController::page() const {
    return m_records ? m_records->page() : 1;
}

int MyWalletDetailViewController::numberOfItemsInSection(kit::CollectionView*, int) {
    return m_records ? int(m_records->count()) : 0;
}

kit::CollectionViewCell*
MyWalletDetailViewController::cellForItemAtIndexPath(kit::CollectionView* view,
                                                     const kit::IndexPath& indexPath) {
    // The static_cast relies on the factory newCardGrid registered, which makes only record cards
    // under this identifier.
    auto* card =
        static_cast<MyWallectCollectionViewCell*>(view->dequeueReusableCellWithReuseIdentifier(
            MyWallectCollectionViewCell::indentify(), indexPath));
    if (!m_records)
        return card;
    // Only the current kind's setter is called. A card is reused inside one screen, so the other
    // kinds' records stay null.
    switch (m_selectType) {
    case 1:
        card->setRuzAzirDataModel(m_records->itemAt<RuzAzirModel>(indexPath.item()));
        break;
    case 2:
        card->setXiaofeiDataModel(m_records->itemAt<XiaofeiModel>(indexPath.item()));
        break;
    case 3:
        card->setTixianDataModel(m_records->itemAt<TixianModel>(indexPath.item()));
        break;
    default:
        break;
    }
    return card;
}

QSizeF MyWalletDetailViewController::sizeForItemAtIndexPath(kit::CollectionView* view,
                                                            kit::CollectionViewLayout*,
                                                            const kit::IndexPath&) {
    // Two cards to a row, 2 pixels of the width left uncovered. For a view 352 wide each card is
    // 175 wide and 210 tall (1.2 times the width).
    const qreal width = (view->width() - 2) / 2.0;
    return {width, width * 1.2};
}

void MyWalletDetailViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    // The grid fills everything below the navigation bar; before viewDidLoad it does not exist
    // yet.
    if (collectionView)
        collectionView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                                    height() - BaseNavigationBar::kHeight);
}
