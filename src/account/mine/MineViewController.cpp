/*
 * Runs the Mine tab: a header with the backdrop, avatar, nickname, grade, points and a profile
 * button; a strip of five items with badges and selection marks; and below them the page of the
 * chosen item. viewDidLoad builds all widgets once and subscribes to logout and profile
 * notifications. Each appearance while logged in asks "user/userBaseInfo/get", stores the answer
 * in the shared session, and setUserInfo copies the session into the header and badges, then
 * refreshes the page on screen. Choosing an item marks it and swaps the page through putInPlace,
 * which keeps the other pages hidden inside showView.
 */
#include "account/mine/MineViewController.h"

#include "account/messages/MyMessageView.h"
#include "account/mine/HeaderImageView.h"
#include "account/mine/MyQrCodeView.h"
#include "account/mine/SelectionMark.h"
#include "account/profile/MyInfoEditViewController.h"
#include "kit/core/NotificationCenter.h"
#include "kit/drawing/View.h"
#include "kit/network/WebView.h"
#include "kit/screens/Application.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/TabBarController.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"
#include "kit/text/ShrinkToFitLabel.h"
#include "net/HttpClient.h"
#include "session/QVBUserInfo.h"
#include "ui/ChangeFollower.h"
#include "ui/Colors.h"
#include "ui/HomeVerticalBtn.h"
#include "ui/Images.h"
#include "ui/NotificationNames.h"
#include "ui/RemoteImage.h"
#include "ui/StyleSheet.h"
#include "wallet/comments/MyCommentView.h"
#include "wallet/menu/MyWalletView.h"
#include "wallet/orders/MyOrderView.h"
#include "wallet/withdrawal/MyWithDrawalView.h"

#include <QIcon>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kAvatarSide = 72;
constexpr int kCheckInfoWidth = 84;

// A badge count as the server sends it: its leading whole number, 0 for text without one,
// kept far from the limits so that two of them add up safely.
qint64 countOf(const QString& text) {
    // Clamping to ±10^18 keeps the sum of two counts, at most 2×10^18, well below the qint64
    // maximum of about 9.2×10^18.
    constexpr qint64 kLimit = 1'000'000'000'000'000;
    return std::clamp(QVBUserInfo::leadingInteger(text), -kLimit, kLimit);
}

QPushButton* headerButton(QWidget* parent, const QString& name) {
    auto* button = kit::named<QPushButton>(name, parent);
    button->setFlat(true);
    return button;
}

// A title of the header that shows a number (the grade, the points) whole: a number too long for
// its width is drawn smaller, never cut off.
class HeaderNumber : public QPushButton {
public:
    explicit HeaderNumber(QWidget* parent)
        : QPushButton(parent) {}

protected:
    // Draws the text itself, in a font that fittedFont shrinks to the contents width, on a single
    // left-aligned line.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.setFont(kit::ShrinkToFitLabel::fittedFont(font(), text(), area.width(), 0));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    }
};

QPushButton* headerNumber(QWidget* parent, const QString& name) {
    auto* button = kit::named<HeaderNumber>(name, parent);
    button->setFlat(true);
    return button;
}

} // namespace

MineViewController::MineViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("MineViewController"));
    setTitle(QStringLiteral("我的"));
}

MineViewController::~MineViewController() = default;

// Indexes the name table by the item's value. For example, Item(1) selected gives
// "icon_order_sel", and not selected gives "icon_order_nor".
QString MineViewController::iconName(Item item, bool selected) {
    static const char* const names[] = {"wallet", "order", "withdraw", "comment", "message"};
    return QStringLiteral("icon_%1_%2")
        .arg(QLatin1String(names[item]), selected ? QLatin1String("sel") : QLatin1String("nor"));
}

void MineViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    BaseNavigationBar* bar = naviBar();
    bar->setTitle(QStringLiteral("我的"));
    bar->setBackTitle(QStringLiteral("联系商家"));
    bar->setHiddenBackBtn(true);
    bar->setHiddenBackBtnImage(true);
    // The navigation bar's detail button shows a QR code icon; detailBtnClick opens the QR view.
    bar->detail_btn->setIcon(QIcon(ui::imageNamed(QStringLiteral("icon_2D-barcode"))));
    bar->detail_btn->setIconSize(QSize(24, 24));
    bar->detail_btn->setAccessibleName(QStringLiteral("二维码"));
    bar->setHiddenDetailBtn(false);
    bar->setDelegate(this);

    backView = kit::named<QWidget>(QStringLiteral("backView"), this);
    backImageView = kit::named<HeaderImageView>(QStringLiteral("backImageView"),
                                                HeaderImageView::Shape::Backdrop, backView);
    // The veil lets mouse events through, so clicks reach the widgets beneath it.
    backdropVeil = kit::named<QWidget>(QStringLiteral("backdropVeil"), backView);
    backdropVeil->setAttribute(Qt::WA_StyledBackground);
    backdropVeil->setAttribute(Qt::WA_TransparentForMouseEvents);
    infoView = kit::named<QWidget>(QStringLiteral("infoView"), backView);
    headerImageview = kit::named<HeaderImageView>(QStringLiteral("headerImageview"),
                                                  HeaderImageView::Shape::Round, infoView);
    headerImageview->setBorder(4, Qt::white);
    nick_name = kit::named<kit::Label>(QStringLiteral("nick_name"), infoView);
    vip_name_btn = headerNumber(infoView, QStringLiteral("vip_name_btn"));
    intergaral_btn = headerNumber(infoView, QStringLiteral("intergaral_btn"));
    checkInfoView = kit::named<QWidget>(QStringLiteral("checkInfoView"), infoView);
    checkInfoView->setAttribute(Qt::WA_StyledBackground);
    checkInfoButton = headerButton(checkInfoView, QStringLiteral("checkInfo"));
    checkInfoButton->setText(QStringLiteral("个人信息"));
    // Raising the button puts it above anything else in checkInfoView.
    checkInfoButton->raise();
    connect(checkInfoButton, &QPushButton::clicked, this, &MineViewController::checkInfo);

    item_view = kit::named<QWidget>(QStringLiteral("item_view"), backView);
    blackalpaView = kit::named<QWidget>(QStringLiteral("blackalpaView"), item_view);
    blackalpaView->setAttribute(Qt::WA_StyledBackground);
    // The strip is split into fifths of the screen width; for example, 375 gives 75 per item.
    // layoutViews later places the marks from the view's own width.
    const int itemWidth = kit::Window::screenSize().width() / 5;
    const QStringList captions = {QStringLiteral("我的钱包"), QStringLiteral("我的订单"),
                                  QStringLiteral("我的提现"), QStringLiteral("评论"),
                                  QStringLiteral("消息")};
    const QStringList objectNames = {QStringLiteral("wallet"), QStringLiteral("myorder"),
                                     QStringLiteral("mywithdrawal"), QStringLiteral("mycomment"),
                                     QStringLiteral("mymessage")};
    for (int i = 0; i < 5; ++i) {
        auto* item = kit::named<HomeVerticalBtn>(
            objectNames.at(i), QRect(i * itemWidth, 4, itemWidth, kItemStripHeight - 8), item_view);
        // itemAction finds a caption by the item's tag plus 90, which is why each caption also
        // gets a tag.
        kit::setTag(item, kItemTagBase + i);
        kit::setTag(item->textLabel, kCaptionTagBase + i);
        item->textLabel->setAccessibleName(captions.at(i));
        functionItem(item, iconName(Item(i), i == Wallet), captions.at(i));
        // Captures the index by value, so each item reports its own tag.
        connect(item, &HomeVerticalBtn::clicked, this, [this, i] { itemAction(kItemTagBase + i); });
        items.append(item);
        auto* mark = kit::named<SelectionMark>(QStringLiteral("mark%1").arg(i + 1), item_view);
        marks.append(mark);
    }

    // Stacking: the information and the items over the backdrop, the dimming under the items.
    backImageView->lower();
    // Keeps the veil above the backdrop picture and below the information.
    backdropVeil->stackUnder(infoView);
    infoView->raise();
    item_view->raise();
    blackalpaView->lower();

    showView = kit::named<QWidget>(QStringLiteral("showView"), this);

    // On a 480-pixel-high screen the header is shorter and the profile button is 28 pixels high.
    if (kit::Window::screenSize().height() == 480) {
        headViewHeght = kShortHeaderHeight;
        checkinfoHeight = 28;
        // The style sheet's compact look keeps its corners at half this height.
        ui::setStyleProperty(checkInfoView, "compact", true);
    }
    // The widgets need their places before the wallet page is put into showView.
    layoutViews();

    // The wallet first, marked, with its caption in the accent colour.
    showItemSelected(Wallet);
    addWalletView();

    kit::NotificationCenter& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(this, NotificationNames::kLogOutNSNotification,
                       [this](const kit::Notification&) { logout(); });
    center.addObserver(this, NotificationNames::kChangeHeadImageSuccess,
                       [this](const kit::Notification&) { setUserInfo(); });
    center.addObserver(this, NotificationNames::kChangeNickNameSucces,
                       [this](const kit::Notification&) { setUserInfo(); });
    // The session holds the bound card already; the pages show it at once, on view or not.
    center.addObserver(this, NotificationNames::kBindBankCardSuccess,
                       [this](const kit::Notification&) { setUserInfo(); });
    // What the server now holds after these, the balance and the counts, only it can tell; and a
    // request sent before the change may still bring back the state from before it.
    m_changes = new ChangeFollower(this,
                                   {NotificationNames::kBindBankCardSuccess,
                                    NotificationNames::kOrderStateChanged,
                                    NotificationNames::kWithdrawSuccess},
                                   [this] {
                                       // Asks only while someone is logged in, the same rule
                                       // viewWillAppear follows.
                                       if (QVBUserInfo::shareUserInfos()->currentLogined())
                                           searchUserInfor();
                                   });
}

void MineViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Nobody logged in (a logout on its way back to the home tab, an expired session): there is
    // no session to ask about, and the server would only answer that it expired.
    if (QVBUserInfo::shareUserInfos()->currentLogined())
        searchUserInfor();
}

void MineViewController::functionItem(HomeVerticalBtn* item, const QString& imageName,
                                      const QString& title) {
    if (!item)
        return;
    item->imageView->setPixmap(ui::imageNamed(imageName));
    item->textLabel->setText(title);
    item->title = title;
}

void MineViewController::searchUserInfor() {
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    const QString sent = session->token();
    // Each request gets a new number, and only the reply to the latest one is applied. For
    // example, if request 4 is sent while request 3 is still pending, the reply to 3 is ignored
    // whenever it arrives.
    const quint64 generation = ++m_userInfoGeneration;
    if (m_changes)
        m_changes->reading();
    HttpClient::read(
        this, QStringLiteral("user/userBaseInfo/get"), {{QStringLiteral("token"), sent}},
        [this, sent, generation](const kit::HttpOperation&, const QJsonValue& response) {
            // The later request brings the display up to date.
            if (generation != m_userInfoGeneration)
                return;
            QVBUserInfo* user = QVBUserInfo::shareUserInfos();
            const QJsonValue data = response.toObject().value(QStringLiteral("data"));
            // An answer for a session that has ended since (a logout, another login) and an
            // answer without a user object leave the session as it is.
            if (HttpClient::isSuccessResponse(response) && data.isObject() &&
                user->token() == sent) {
                user->setUserinfoWithdic(data.toObject());
                // Puts the sent token back after storing the user object, so the session ends with
                // the token it had, whatever the object contains.
                user->setToken(sent);
            }
            // Also runs for an unsuccessful answer, so the display shows the session as it stands.
            setUserInfo();
        },
        [this, generation](const kit::HttpOperation&, const kit::HttpError&) {
            if (generation == m_userInfoGeneration)
                setUserInfo();
        });
}

void MineViewController::setUserInfo() {
    // The header widgets are created in viewDidLoad; before that there is nothing to fill.
    if (!isViewLoaded())
        return;
    const QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    nick_name->setText(session->nickName());
    const QPixmap placeholder = ui::imageNamed(QStringLiteral("user_defalut_icon"));
    // The avatar and the backdrop load the same picture and show the placeholder until it arrives.
    for (HeaderImageView* view : {headerImageview, backImageView}) {
        ui::showRemoteImage(view, [view](const QPixmap& picture) { view->setPixmap(picture); },
                            session->avatar(), placeholder, {}, {}, {});
    }
    vip_name_btn->setText(kit::plainButtonTitle(QStringLiteral("  VIP %1").arg(session->grade())));
    intergaral_btn->setText(kit::plainButtonTitle(QStringLiteral("  %1").arg(session->integral())));
    // The points' width depends on their text, so their place is worked out again after every
    // change.
    layoutViews(); // the points take their room by the texts

    // The wallet badge is the sum of two counts. For example, "3" and "2" show "5", and a count
    // without a leading number adds 0. The badge is hidden only when the sum is 0.
    const QString walletCount =
        QString::number(countOf(session->withdrawCount()) + countOf(session->feedbackCount()));
    items.at(Wallet)->setAlerTitle(walletCount);
    items.at(Wallet)->setShowAlerLabel(walletCount != QLatin1String("0"));
    items.at(Orders)->setAlerTitle(session->orderCount());
    items.at(Orders)->setShowAlerLabel(session->orderCount() != QLatin1String("0"));
    items.at(Withdrawal)->setAlerTitle(session->withdrawCount());
    // The withdrawal item shows a mark without a number whenever the binding flag is not "1".
    items.at(Withdrawal)->setShowAlerNumber(false);
    items.at(Withdrawal)->setShowAlerLabel(session->bindingFlag() != QLatin1String("1"));
    items.at(Comments)->setShowAlerLabel(false);
    items.at(Messages)->setAlerTitle(session->messageCount());
    items.at(Messages)->setShowAlerLabel(session->messageCount() != QLatin1String("0"));

    // Only the page on screen is brought up to date; the others are when they are chosen.
    refreshCurrentPage();
}

void MineViewController::refreshCurrentPage() {
    // The message page asks the server, which needs a session.
    if (!m_currentPage || !QVBUserInfo::shareUserInfos()->currentLogined())
        return;
    if (m_currentPage == myWalletView)
        myWalletView->updataInfo();
    else if (m_currentPage == myOrderView)
        myOrderView->updataInfo();
    else if (m_currentPage == myWithDrawalView)
        myWithDrawalView->updataInfo();
    else if (m_currentPage == myCommentView)
        myCommentView->updataInfo();
    else if (m_currentPage == myMessageView)
        myMessageView->updataInfo();
}

// Switches the tab bar to its first tab.
void MineViewController::logout() {
    if (kit::TabBarController* tabs = tabBarController())
        tabs->setSelectedIndex(0);
}

// Shows the mark only under the chosen item, gives it the selected icon and the accent caption
// colour, and resets every other item.
void MineViewController::showItemSelected(Item item) {
    m_selected = item;
    for (int i = 0; i < items.size(); ++i) {
        const bool chosen = i == item;
        marks.at(i)->setVisible(chosen);
        items.at(i)->imageView->setPixmap(ui::imageNamed(iconName(Item(i), chosen)));
        items.at(i)->setTextColor(chosen ? ui::accentColor() : QColor(Qt::white));
    }
}

void MineViewController::itemAction(int tag) {
    for (HomeVerticalBtn* item : std::as_const(items))
        item->setTextColor(Qt::white);
    // Tints the caption whose tag is the item's tag plus 90; showItemSelected below then sets all
    // the colours again.
    if (auto* caption = qobject_cast<QLabel*>(kit::viewWithTag(item_view, tag + 90)))
        for (HomeVerticalBtn* item : std::as_const(items))
            if (item->textLabel == caption)
                item->setTextColor(ui::accentColor());
    switch (tag) {
    case kItemTagBase + Wallet:
        showItemSelected(Wallet);
        addWalletView();
        break;
    case kItemTagBase + Orders:
        showItemSelected(Orders);
        addOrderView();
        break;
    case kItemTagBase + Withdrawal:
        showItemSelected(Withdrawal);
        addwihtDaraView();
        break;
    case kItemTagBase + Comments:
        showItemSelected(Comments);
        addCommentView();
        break;
    case kItemTagBase + Messages:
        // Opening the messages clears the unread count in the session and hides the badge.
        QVBUserInfo::shareUserInfos()->setMessageCount(QStringLiteral("0"));
        items.at(Messages)->setShowAlerLabel(false);
        showItemSelected(Messages);
        addMessageView();
        break;
    default:
        break;
    }
}

void MineViewController::putInPlace(QWidget* page) {
    // The pages not chosen leave the screen but stay with the tab for the next choice of their
    // item (the message page is made anew then).
    for (QWidget* child : showView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != page)
            child->hide();
    // Reparenting moves the page into showView, and it is sized to fill it before it is shown.
    page->setParent(showView);
    page->setGeometry(showView->rect());
    // Remembered so refreshCurrentPage and layoutViews reach the visible page.
    m_currentPage = page;
    page->show();
}

// Creates the page on first use and keeps it after that. It asks the page to reload every time it
// is shown.
template <class Page> void MineViewController::showPage(Page*& page) {
    if (!page)
        page = new Page;
    putInPlace(page);
    page->updataInfo();
}

void MineViewController::addWalletView() {
    showPage(myWalletView);
}

void MineViewController::addOrderView() {
    showPage(myOrderView);
}

void MineViewController::addwihtDaraView() {
    showPage(myWithDrawalView);
}

void MineViewController::addCommentView() {
    showPage(myCommentView);
}

void MineViewController::addMessageView() {
    // A new page each time, which loads its first page when it is shown.
    QWidget* old = myMessageView;
    // The new page loads page 1 on its first show. The old one is hidden by putInPlace and deleted
    // later from the event loop, not at once.
    myMessageView = new MyMessageView;
    putInPlace(myMessageView);
    if (old)
        old->deleteLater();
}

void MineViewController::checkInfo() {
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(new MyInfoEditViewController, true);
}

void MineViewController::backBtnClick() {
    // With no service phone setting, the back button does nothing.
    const QString phone = kit::Application::setting(QStringLiteral("servicePhone")).trimmed();
    if (phone.isEmpty())
        return;
    // One hidden, zero-sized web view, found again by its tag, is reused for every call; it loads
    // a tel: address with the phone number.
    auto* webView = qobject_cast<kit::WebView*>(kit::viewWithTag(this, kCallWebViewTag));
    if (!webView) {
        webView = new kit::WebView(this);
        kit::setTag(webView, kCallWebViewTag);
        webView->setGeometry(0, 0, 0, 0);
        webView->hide();
    }
    webView->loadRequest(QStringLiteral("tel://%1").arg(phone));
}

void MineViewController::detailBtnClick() {
    // The QR view is pinned to the navigation controller, or to the window when there is none.
    QWidget* host = navigationController();
    if (!host)
        host = window();
    MyQrCodeView::init()->pinTo(host);
}

void MineViewController::layoutViews() {
    const int w = width();
    const int headTop = BaseNavigationBar::kHeight;
    backView->setGeometry(0, headTop, w, headViewHeght);
    backImageView->setGeometry(backView->rect());
    const int infoHeight = headViewHeght - kItemStripHeight;
    infoView->setGeometry(0, 0, w, infoHeight);
    backdropVeil->setGeometry(infoView->geometry());
    const int avatarTop = (infoHeight - kAvatarSide) / 2;
    headerImageview->setGeometry(20, avatarTop, kAvatarSide, kAvatarSide);
    // For example, with w = 375: textLeft = 20 + 72 + 14 = 106, checkLeft = 375 − 15 − 84 = 276,
    // and the nickname is 276 − 106 − 6 = 164 wide.
    const int textLeft = 20 + kAvatarSide + 14;
    const int checkLeft = w - 15 - kCheckInfoWidth;
    nick_name->setGeometry(textLeft, avatarTop + 6, std::max(0, checkLeft - textLeft - 6), 26);
    const int gradeLeft = textLeft - 6;
    constexpr int gradeWidth = 80;
    vip_name_btn->setGeometry(gradeLeft, avatarTop + 38, gradeWidth, 24);
    // The points stand after the grade and end before the profile button. Where that leaves them
    // too little room (a narrow screen, many digits) they start where the grade's text ends, and
    // only then are they drawn smaller.
    const int pointsRight = std::min(textLeft + 78 + 110, checkLeft - 6);
    int pointsLeft = textLeft + 78;
    // Polishing first applies the style sheet's fonts before the texts are measured.
    vip_name_btn->ensurePolished();
    intergaral_btn->ensurePolished();
    // Two extra pixels of slack over the text's advance.
    const int pointsWidth =
        intergaral_btn->fontMetrics().horizontalAdvance(intergaral_btn->text()) + 2;
    if (pointsRight - pointsLeft < pointsWidth) {
        const int gradeText = vip_name_btn->fontMetrics().horizontalAdvance(vip_name_btn->text());
        const int gradeEnd = gradeLeft + std::min(gradeWidth, gradeText + 6);
        pointsLeft = std::max(gradeEnd, pointsRight - pointsWidth);
    }
    intergaral_btn->setGeometry(pointsLeft, avatarTop + 38, std::max(0, pointsRight - pointsLeft),
                                24);
    checkInfoView->setGeometry(checkLeft, (infoHeight - checkinfoHeight) / 2, kCheckInfoWidth,
                               checkinfoHeight);
    checkInfoButton->setGeometry(checkInfoView->rect());
    item_view->setGeometry(0, infoHeight, w, kItemStripHeight);
    blackalpaView->setGeometry(item_view->rect());
    const int itemWidth = w / 5;
    // Each mark is centred under its fifth of the strip, at the strip's bottom edge.
    for (int i = 0; i < marks.size(); ++i)
        marks.at(i)->move(i * itemWidth + (itemWidth - SelectionMark::kWidth) / 2,
                          kItemStripHeight - SelectionMark::kHeight);
    // The page area takes all the height below the navigation bar and the header.
    showView->setGeometry(0, headTop + headViewHeght, w, height() - headTop - headViewHeght);
    if (m_currentPage)
        m_currentPage->setGeometry(showView->rect());
}

void MineViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has created the widgets that layoutViews moves.
    if (isViewLoaded())
        layoutViews();
}
