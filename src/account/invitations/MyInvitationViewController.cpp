/*
 * Runs the invitation screen: a head with a merchant drop-down and the total earnings, a grid of
 * invitation records paged by PagedRecordList, and a bar whose button fetches an invite link and
 * opens the share sheet. The merchant list comes from its own request and, on success, starts with
 * an "all merchants" entry. Choosing an entry clears the shown records and total, then changes
 * m_targetMchCodeId, which the paging request reads on every call. showTotal runs after each page
 * answer but updates the total only for first pages. viewDidLoad builds everything and starts both
 * requests; layout tolerates running before it.
 */
#include "account/invitations/MyInvitationViewController.h"

#include "account/invitations/DropArrowView.h"
#include "kit/core/Money.h"
#include "kit/data/JsonRead.h"
#include "kit/drawing/View.h"
#include "kit/screens/Application.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"
#include "kit/services/ShareMessages.h"
#include "kit/services/ShareService.h"
#include "kit/text/Label.h"
#include "kit/text/ShrinkToFitLabel.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "session/QVBUserInfo.h"
#include "ui/AmountLabel.h"
#include "ui/BaseHtmlViewController.h"
#include "ui/Colors.h"
#include "ui/Images.h"
#include "ui/NoDataSouce.h"
#include "ui/PagedRecordList.h"
#include "ui/WalletButton.h"
#include "wallet/records/InnitationModel.h"
#include "wallet/records/MyWallectCollectionViewCell.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QVariantAnimation>

#include <numbers>

namespace {

// Compared with the bundleIdentifier setting to choose between the two key sets in shareAppKey.
const char* const kProductionBundle = "com.qvb.palumorevco";
constexpr int kHeadTop = BaseNavigationBar::kHeight;

} // namespace

MyInvitationViewController::MyInvitationViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("MyInvitationViewController"));
    // Given the invite button in viewDidLoad; invitationBtn passes it to its request.
    m_inviteGuard = new InFlightGuard(this);
}

MyInvitationViewController::~MyInvitationViewController() = default;

// Picks key set 0 for the production bundle and 1 otherwise. A missing set or field yields an
// empty QString, because QJsonArray::at returns Undefined outside its range.
QString MyInvitationViewController::shareAppKey() {
    const QJsonArray sets =
        kit::Application::configuration().value(QStringLiteral("keySets")).toArray();
    const bool production = kit::Application::setting(QStringLiteral("bundleIdentifier")) ==
                            QLatin1String(kProductionBundle);
    return sets.at(production ? 0 : 1).toObject().value(QStringLiteral("serviceKey")).toString();
}

// Two columns with 2 between them. The height is 1.2 times the width, or 1.3 on screens 320 wide
// or narrower. For example, a 322-wide grid on a 375-wide screen gives 160 × 192.
QSizeF MyInvitationViewController::cardSize(qreal gridWidth, qreal screenWidth) {
    const qreal width = (gridWidth - 2) / 2.0;
    return {width, width * (screenWidth > 320 ? 1.2 : 1.3)};
}

// Made on first call; viewDidLoad gives it its data source and delegate and hides it.
kit::TableView* MyInvitationViewController::tableView() {
    if (!m_tableView) {
        m_tableView = kit::named<kit::TableView>(QStringLiteral("merchantDropDown"),
                                                 kit::TableView::Style::Plain, this);
    }
    return m_tableView;
}

// Made without a parent and attached in viewDidLoad. It dims the grid behind the open drop-down
// and takes the grid's rectangle.
QWidget* MyInvitationViewController::backView() {
    if (!m_backView) {
        m_backView = kit::named<QWidget>(QStringLiteral("dropDownDimming"));
        m_backView->setAttribute(Qt::WA_StyledBackground);
    }
    return m_backView;
}

void MyInvitationViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("我的邀请"));

    selectView = kit::named<QWidget>(QStringLiteral("selectView"), this);
    selectView->setAttribute(Qt::WA_StyledBackground);
    selectButton = kit::named<QPushButton>(QStringLiteral("select_btn"), selectView);
    selectButton->setCheckable(true);
    selectButton->setFlat(true);
    // The button is passed so that select_btn can undo its checked state when nothing opens.
    connect(selectButton, &QPushButton::clicked, this, [this] { select_btn(selectButton); });
    auto* name = kit::named<kit::ShrinkToFitLabel>(QStringLiteral("mchLabel"),
                                                   QStringLiteral("所有商家"), selectButton);
    // The label lets clicks pass through to the head button; the arrow below does the same.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    mchLabel = name;
    markImageView = kit::named<DropArrowView>(QStringLiteral("markImageView"), selectButton);
    markImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_totalCaption = kit::named<kit::Label>(QStringLiteral("totalCaption"),
                                            QStringLiteral("累计收益(元)"), selectView);
    m_totalCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    moneyLabel =
        kit::named<AmountLabel>(QStringLiteral("moneyLabel"), QStringLiteral("0.00"), selectView);
    moneyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_inviteBar = kit::named<QWidget>(QStringLiteral("inviteBar"), this);
    QVBUserInfo::setjianpianColorwithView(m_inviteBar, kit::Window::screenSize().width(),
                                          kInviteBarHeight);
    invitationButton = kit::named<WalletButton>(QStringLiteral("invitationBtn"),
                                                QStringLiteral("立即邀请"), m_inviteBar);
    invitationButton->setCornerRadius(8);
    invitationButton->setBorder(1, Qt::white);
    invitationButton->setTitleColor(Qt::white, ui::pressedTitleColor());
    connect(invitationButton, &QPushButton::clicked, this, [this] { invitationBtn(); });
    m_inviteGuard->setButton(invitationButton);

    collectionView = MyWallectCollectionViewCell::newCardGrid(this, this, this);
    collectionView->reloadData();

    // Both the dimming view and the drop-down start hidden; select_btn shows and raises them in
    // order.
    backView()->setParent(this);
    backView()->hide();

    kit::TableView* dropDown = tableView();
    dropDown->setDataSource(this);
    dropDown->setDelegate(this);
    dropDown->hide();
    dropDown->reloadData();

    naviBar()->setDetailTitle(QStringLiteral("邀请规则说明"));
    naviBar()->setHiddenDetailBtn(false);
    naviBar()->setDelegate(this);

    // Starts with an empty target, which the page parameters send and switchTarget compares
    // against.
    m_targetMchCodeId = QString();
    layoutViews();
    // Keeps the drop-down above the head and the grid whenever it is shown.
    dropDown->raise();

    PagedRecordList::Request request;
    request.path = QStringLiteral("user/recommendProfit/get");
    request.pageSize = kPageSize;
    // Read on every page request, so a later change of target applies without rebuilding the
    // request.
    request.parameters = [this] {
        QVariantMap parameters = QVBUserInfo::withSessionToken();
        parameters.insert(QStringLiteral("targetMchCode"), m_targetMchCodeId);
        return parameters;
    };
    PagedRecordList::Placeholder placeholder;
    placeholder.emptyText = QStringLiteral("您还没有邀请商家哦，快去邀请吧！");
    placeholder.picture = QStringLiteral("pic_3");
    placeholder.failureText = QStringLiteral("网络连接不好");
    m_records = new PagedRecordList(collectionView, std::move(request),
                                    PagedRecordList::modelsOf<InnitationModel>(), placeholder);
    m_records->setAnswered(
        [this](const QJsonObject& response, bool reload) { showTotal(response, reload); });

    // Records and the merchant list load side by side; the merchant answer refills the drop-down.
    m_records->beginRefreshing();
    RecommendMerchantListRequest();
}

// Returns 1 until the record list exists.
int MyInvitationViewController::page() const {
    return m_records ? m_records->page() : 1;
}

bool MyInvitationViewController::isDropDownOpen() const {
    return m_tableView && !m_tableView->isHidden();
}

// Called after each page answer. A reload is always page 1. For a further page, records added
// since the last answer mean page() has already moved past the page that was asked for. For
// example, with 20 shown, a next page bringing 15 makes the count 35 and added 15; with page() at
// 3, the asked page is 2 and the total is left alone. Only first-page answers set the total.
void MyInvitationViewController::showTotal(const QJsonObject& response, bool reload) {
    // The page this answer was for: a page that brought records has moved the count on.
    const qsizetype count = m_records->count();
    const qsizetype added = reload ? count : count - m_shownCount;
    const int askedPage = reload ? 1 : (added > 0 ? m_records->page() - 1 : m_records->page());
    m_shownCount = count;
    if (askedPage == 1) {
        const QJsonValue total = response.value(QStringLiteral("data"))
                                     .toObject()
                                     .value(QStringLiteral("totalqueryAmount"));
        moneyLabel->setText(kit::Money::fromJson(total).toString());
    }
    // Two or more entries means at least one merchant besides the "all" entry, so an empty grid
    // gets the general no-data text and picture instead of the invite prompt.
    if (m_mchDataSouceArray.size() >= 2)
        NoDataSouce::changeAlerSring(collectionView, QStringLiteral("亲，暂时没有数据"),
                                     QStringLiteral("pic_2"));
}

void MyInvitationViewController::RecommendMerchantListRequest() {
    HttpClient::read(
        this, QStringLiteral("user/recommendProfit/mch/get"), QVBUserInfo::withSessionToken(),
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            // Cleared before the success check: a failed answer leaves the list empty, while a
            // transport error leaves it as it was.
            m_mchDataSouceArray.clear();
            if (HttpClient::isSuccessResponse(response)) {
                // The first entry stands for all merchants; no merchant code is set on it here.
                auto all = std::make_shared<RecommendMerchantModel>();
                all->mchName = QStringLiteral("所有商家");
                m_mchDataSouceArray.append(all);
                const QJsonArray entries =
                    response.toObject().value(QStringLiteral("data")).toArray();
                // Entries that aren't objects are skipped.
                for (const QJsonValue& entry : entries)
                    if (entry.isObject())
                        m_mchDataSouceArray.append(
                            RecommendMerchantModel::modelWithDic(entry.toObject()));
            }
            tableView()->reloadData();
        },
        [](const kit::HttpOperation&, const kit::HttpError&) {});
}

// Switching the target first clears the old records, so the reload or next page below is for the
// new merchant.
void MyInvitationViewController::invitationRequest(bool isHeader, const QString& targetMchCode) {
    if (!m_records)
        return;
    switchTarget(targetMchCode);
    if (isHeader)
        m_records->reload();
    else
        m_records->loadNextPage();
}

void MyInvitationViewController::select_btn(QPushButton* button) {
    // Exactly one entry means only the "all" entry is there, with nothing to choose. The button is
    // unchecked and a 2-second tint is shown instead.
    if (m_mchDataSouceArray.size() == 1) {
        if (button)
            button->setChecked(false);
        JAlertViewHelper::shareAlterHelper()->showTint(
            QStringLiteral("您暂时还没有邀请商家数据，点击屏幕下方的“立即邀请”按钮马上去邀请吧!"),
            2.0);
        return;
    }
    kit::TableView* dropDown = tableView();
    // Toggles the drop-down. On opening, the dimming view is raised first and the list above it,
    // and the arrow turns half a turn (π); on closing, it turns back to 0.
    dropDown->setHidden(!dropDown->isHidden());
    if (dropDown->isHidden()) {
        backView()->hide();
        turnArrow(0);
    } else {
        backView()->show();
        backView()->raise();
        dropDown->raise();
        turnArrow(std::numbers::pi);
    }
}

// Starts from the arrow's present angle, so reversing mid-turn continues from where the arrow is.
// The single animation is stopped before each start.
void MyInvitationViewController::turnArrow(qreal radians) {
    if (!m_arrowTurn) {
        m_arrowTurn = new QVariantAnimation(this);
        m_arrowTurn->setDuration(kDropDownMs);
        connect(m_arrowTurn, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { markImageView->setRotation(value.toReal()); });
    }
    m_arrowTurn->stop();
    m_arrowTurn->setStartValue(markImageView->rotation());
    m_arrowTurn->setEndValue(radians);
    m_arrowTurn->start();
}

void MyInvitationViewController::selectMerchant(int row) {
    // Rows outside the list are ignored.
    if (row < 0 || row >= m_mchDataSouceArray.size())
        return;
    const std::shared_ptr<RecommendMerchantModel> entry = m_mchDataSouceArray.at(row);
    tableView()->hide();
    mchLabel->setText(entry->mchName);
    backView()->hide();
    turnArrow(0);
    // The head's pressed look stays as it was.
    switchTarget(entry->mchCode);
    // Choosing the same merchant again keeps its records (switchTarget does nothing) but still
    // starts a refresh.
    if (m_records)
        m_records->beginRefreshing();
}

void MyInvitationViewController::switchTarget(const QString& mchCode) {
    // There is nothing to clear before the record list exists or when the target is unchanged.
    if (!m_records || mchCode == m_targetMchCodeId)
        return;
    // Another merchant's records and total never show under this one's name, not even while
    // its own are on their way or after they failed.
    m_targetMchCodeId = mchCode;
    m_records->clear();
    m_shownCount = 0;
    moneyLabel->setText(QString());
}

// The page is pushed when there is a navigation controller. Otherwise nothing would own it, so it
// is deleted.
void MyInvitationViewController::detailBtnClick() {
    auto* page = new BaseHtmlViewController;
    page->setHtmlTitle(QStringLiteral("邀请规则"));
    page->setHtmlUrl(kit::Application::setting(QStringLiteral("webHost")) +
                     QStringLiteral("html5/forapp/introduce-notice.html"));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        delete page;
}

// Acts only on a success answer. It writes the link and titles into the shared messages for both
// chat targets, sets the service key, then opens the sheet offering the session and timeline
// choices.
void MyInvitationViewController::invitationBtn() {
    HttpClient::read(
        *m_inviteGuard, this, QStringLiteral("user/recomendInfo/get"),
        QVBUserInfo::withSessionToken(),
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            if (!HttpClient::isSuccessResponse(response))
                return;
            const QJsonObject data = response.toObject().value(QStringLiteral("data")).toObject();
            const QString url = stringOrDefault(data, QStringLiteral("url"), QString());
            kit::ShareMessages& messages = kit::ShareMessages::defaultData();
            messages.wechatSessionData.url = url;
            messages.wechatTimelineData.url = url;
            messages.wxMessageType = kit::ShareMessages::kWechatWebPage;
            messages.wechatSessionData.title = QStringLiteral("推荐商家");
            messages.wechatTimelineData.title = QStringLiteral("推荐商家");
            const QString appKey = shareAppKey();
            kit::ShareService::shared().setAppKey(appKey);
            kit::ShareSheet::presentSnsIconSheetView(
                this, appKey, stringOrDefault(data, QStringLiteral("title"), QString()),
                ui::imageNamed(QStringLiteral("appDefaltIcon")),
                {kit::ShareSheet::kWechatSession, kit::ShareSheet::kWechatTimeline}, this);
        },
        {});
}

void MyInvitationViewController::didSelectSocialPlatform(const QString&) {}

void MyInvitationViewController::didFinishGetUMSocialDataInViewController(
    const kit::ShareResponse& response) {
    // Only successful shares are logged; other outcomes are dropped.
    if (response.responseCode == kit::ShareResponse::kSuccess)
        qInfo().noquote() << "invitation shared to" << response.platform;
}

// No cells until the record list exists.
int MyInvitationViewController::numberOfItemsInSection(kit::CollectionView*, int) {
    return m_records ? int(m_records->count()) : 0;
}

kit::CollectionViewCell*
MyInvitationViewController::cellForItemAtIndexPath(kit::CollectionView* view,
                                                   const kit::IndexPath& indexPath) {
    auto* card =
        static_cast<MyWallectCollectionViewCell*>(view->dequeueReusableCellWithReuseIdentifier(
            MyWallectCollectionViewCell::indentify(), indexPath));
    // A null card is returned as it is.
    if (card && m_records)
        card->setInviteDataModel(m_records->itemAt<InnitationModel>(indexPath.item()));
    return card;
}

QSizeF MyInvitationViewController::sizeForItemAtIndexPath(kit::CollectionView* view,
                                                          kit::CollectionViewLayout*,
                                                          const kit::IndexPath&) {
    // Every card gets the same size, from the grid's current width.
    return cardSize(view->width(), kit::Window::screenSize().width());
}

int MyInvitationViewController::numberOfRowsInSection(kit::TableView*, int) {
    return int(m_mchDataSouceArray.size());
}

kit::TableViewCell*
MyInvitationViewController::cellForRowAtIndexPath(kit::TableView* table,
                                                  const kit::IndexPath& indexPath) {
    kit::TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("cell"));
    if (!cell)
        cell = new kit::TableViewCell(QStringLiteral("cell"));
    // value() gives a null pointer for a row past the end, which is shown as an empty name.
    const auto entry = m_mchDataSouceArray.value(indexPath.row);
    cell->textLabel()->setText(entry ? entry->mchName : QString());
    return cell;
}

void MyInvitationViewController::didSelectRowAtIndexPath(kit::TableView* table,
                                                         const kit::IndexPath& indexPath) {
    // Deselects first so the row isn't left highlighted after the drop-down closes.
    table->deselectRowAtIndexPath(indexPath);
    selectMerchant(indexPath.row);
}

// Each part is placed only once it exists, so this can run from resizeEvent at any time. The head
// splits the width: the button takes the left half, the caption the third quarter and the total
// the last quarter less 15. With w = 400: button 0–200, arrow at 176, caption 200–296, total
// 300–385.
void MyInvitationViewController::layoutViews() {
    const int w = width();
    const int h = height();
    if (selectView) {
        selectView->setGeometry(0, kHeadTop, w, kHeadBottom - kHeadTop);
        const int headHeight = kHeadBottom - kHeadTop;
        selectButton->setGeometry(0, 0, w / 2, headHeight);
        mchLabel->setGeometry(15, 0, w / 2 - 15 - 26, headHeight);
        markImageView->setGeometry(w / 2 - 24, (headHeight - 12) / 2, 12, 12);
        m_totalCaption->setGeometry(w / 2, 0, w / 4 - 4, headHeight);
        moneyLabel->setGeometry(w * 3 / 4, 0, w / 4 - 15, headHeight);
    }
    // The grid fills the space between the head and the invite bar. The dimming view takes the
    // same rectangle, and the drop-down takes a fixed height from its top.
    if (collectionView)
        collectionView->setGeometry(0, kHeadBottom, w, h - kHeadBottom - kInviteBarHeight);
    if (m_inviteBar) {
        m_inviteBar->setGeometry(0, h - kInviteBarHeight, w, kInviteBarHeight);
        invitationButton->setGeometry(w / 4, 6, w / 2, kInviteBarHeight - 12);
    }
    if (m_backView)
        m_backView->setGeometry(0, kHeadBottom, w, h - kHeadBottom - kInviteBarHeight);
    if (m_tableView)
        m_tableView->setGeometry(0, kHeadBottom, w, kDropDownHeight);
}

void MyInvitationViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    // Before viewDidLoad there is nothing to place.
    if (isViewLoaded())
        layoutViews();
}
