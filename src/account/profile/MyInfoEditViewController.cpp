/*
 * The profile menu screen: six rows built from maps into MyWalletViewModel values, where a tap
 * pushes a screen, opens the avatar sheet or logs out. An avatar change runs as one sequence under
 * an InFlightGuard. It reads an upload token, encodes and uploads the picture to cloud storage,
 * then writes the returned key to the user record. On success it updates the session avatar, posts
 * a notification and pops this screen. Logout clears the session, removes the password and posts
 * the logout notification.
 */
#include "account/profile/MyInfoEditViewController.h"

#include "account/grade/MyGradeViewController.h"
#include "account/login/EditPasswordViewController.h"
#include "account/login/LoginSettings.h"
#include "account/profile/AvatarUpload.h"
#include "account/profile/LogOutTableViewCell.h"
#include "account/profile/ReviseNickNameViewController.h"
#include "kit/core/NotificationCenter.h"
#include "kit/data/UserDefaults.h"
#include "kit/drawing/View.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "kit/services/AnalyticsService.h"
#include "kit/services/Camera.h"
#include "kit/services/CloudUploadClient.h"
#include "kit/services/PhotoPicker.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseNavigationBar.h"
#include "ui/MyWalletTableViewCell.h"
#include "ui/NotificationNames.h"
#include "wallet/addresses/ShippingAddressListViewController.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>

namespace {

constexpr int kSide = 10;
// The table starts 10 pixels below the navigation bar.
constexpr int kTop = BaseNavigationBar::kHeight + 10;

QVariantMap row(const QString& title, const QString& image) {
    return {{QStringLiteral("titel"), title},
            {QStringLiteral("image_name"), image},
            {QStringLiteral("count"), QStringLiteral("0")}};
}

} // namespace

MyInfoEditViewController::MyInfoEditViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("MyInfoEditViewController"));
    m_avatarGuard = new InFlightGuard(this);
    m_tableView = kit::named<kit::TableView>(QStringLiteral("profileTable"),
                                             kit::TableView::Style::Plain, this);
    m_tableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
}

MyInfoEditViewController::~MyInfoEditViewController() = default;

void MyInfoEditViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("个人信息"));
    // The order of these rows must match the Row enum, because cellForRowAtIndexPath and
    // didSelectRowAtIndexPath go by the row index.
    const QList<QVariantMap> rows = {
        row(QStringLiteral("修改头像"), QStringLiteral("icon_invite-1")),
        row(QStringLiteral("修改昵称"), QStringLiteral("icon_nickname")),
        row(QStringLiteral("修改密码"), QStringLiteral("icon_change-password")),
        row(QStringLiteral("我的等级"), QStringLiteral("icon_grade_gray")),
        row(QStringLiteral("收货地址"), QStringLiteral("icon_shipping-address")),
        row(QStringLiteral("退出登录"), QStringLiteral("icon_exit")),
    };
    // The list is cleared first, so a second load does not double the rows.
    m_datasouceArray.clear();
    for (const QVariantMap& dic : rows)
        m_datasouceArray.append(MyWalletViewModel::dataWithDic(dic));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The table is sized here as well as in resizeEvent, since no resize may follow the load; a
    // 375-wide screen gives a table 355 wide.
    m_tableView->setGeometry(kSide, kTop, width() - 2 * kSide, height() - kTop);
    m_tableView->reloadData();
}

int MyInfoEditViewController::numberOfRowsInSection(kit::TableView*, int) {
    return int(m_datasouceArray.size());
}

kit::TableViewCell*
MyInfoEditViewController::cellForRowAtIndexPath(kit::TableView* tableView,
                                                const kit::IndexPath& indexPath) {
    // The logout row has its own cell type; a reused one is taken when there is one, otherwise a
    // new one is made.
    if (indexPath.row == LogOut) {
        auto* cell = qobject_cast<LogOutTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(LogOutTableViewCell::indentify()));
        return cell ? cell : LogOutTableViewCell::newCell();
    }
    // value() gives a null model for an index outside the list instead of failing.
    return MyWalletTableViewCell::cellForRow(tableView, m_datasouceArray.value(indexPath.row));
}

void MyInfoEditViewController::push(kit::ViewController* screen) {
    // With no navigation controller nothing would own the new screen, so it is deleted here.
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void MyInfoEditViewController::didSelectRowAtIndexPath(kit::TableView* tableView,
                                                       const kit::IndexPath& indexPath) {
    // The highlight is cleared before acting, even when the row only opens a sheet.
    tableView->deselectRowAtIndexPath(indexPath);
    switch (indexPath.row) {
    case Avatar:
        showAvatarSheet();
        break;
    case NickName:
        push(new ReviseNickNameViewController);
        break;
    case Password:
        push(new EditPasswordViewController);
        break;
    case Grade:
        push(new MyGradeViewController);
        break;
    case Addresses:
        push(new ShippingAddressListViewController);
        break;
    case LogOut:
        logout();
        break;
    default:
        break;
    }
}

void MyInfoEditViewController::showAvatarSheet() {
    auto* sheet = new kit::ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                       {QStringLiteral("从手机选择"), QStringLiteral("拍照")});
    sheet->showInView(this);
}

void MyInfoEditViewController::actionSheetClickedButtonAtIndex(kit::ActionSheet* actionSheet,
                                                               int buttonIndex) {
    if (!actionSheet || buttonIndex == actionSheet->cancelButtonIndex())
        return;
    // The other buttons follow the order of their titles: the first is the photo library, the next
    // the camera.
    const int first = actionSheet->firstOtherButtonIndex();
    if (buttonIndex == first)
        prsentAlbum();
    else if (buttonIndex == first + 1)
        prsentCamera();
}

void MyInfoEditViewController::prsentAlbum() {
    // The QPointer makes a picker answer that arrives after this screen is gone do nothing; a null
    // picture is ignored too.
    QPointer<MyInfoEditViewController> self(this);
    kit::PhotoPicker::presentOver(this, [self](const QImage& image, const QString&) {
        if (self && !image.isNull())
            self->imagePicked(image);
    });
}

void MyInfoEditViewController::prsentCamera() {
    if (!kit::Camera::isAvailable()) {
        qInfo().noquote() << "该设备不支持照相";
        return;
    }
}

bool MyInfoEditViewController::isSavingAvatar() const {
    // True while the sequence started in imagePicked has not ended.
    return m_avatarGuard->isInFlight();
}

void MyInfoEditViewController::imagePicked(const QImage& image) {
    // One avatar at a time: the token, the upload and the save are one intent.
    HttpClient::sequence(*m_avatarGuard, this, [this, image](const RequestSequence& avatar) {
        // A read: a token asked again is as good, and one never used stores nothing.
        avatar.read(QStringLiteral("user/getQiniuToken"), {},
                    [this, image, avatar](const kit::HttpOperation&, const QJsonValue& response) {
                        // After a refusal the request layer has shown the server's message.
                        if (!HttpClient::isSuccessResponse(response))
                            return;
                        const QJsonValue token = response.toObject().value(QStringLiteral("data"));
                        // A missing, non-string or empty token counts as a failure. Refusals
                        // return earlier because their message has already been shown.
                        if (!token.isString() || token.toString().isEmpty()) {
                            avatarFailed();
                            return;
                        }
                        // The sequence handle is passed on so that the upload and the save stay
                        // part of the same guarded intent.
                        upLoadImage(avatar, image, token.toString());
                    },
                    {});
    });
}

void MyInfoEditViewController::upLoadImage(const RequestSequence& avatar, const QImage& image,
                                           const QString& token) {
    // The extension from encode, jpg or png, becomes the suffix of the object key.
    const AvatarUpload::Encoded encoded = AvatarUpload::encode(image);
    if (encoded.bytes.isEmpty()) {
        avatarFailed();
        return;
    }
    // Two uploads in the same second still get different keys through the six random digits,
    // unless those repeat.
    const QString key = AvatarUpload::objectName(QDateTime::currentDateTime(), encoded.extension);
    kit::CloudUploadClient().putData(
        this, encoded.bytes, key, token,
        avatar.step([this, avatar](const kit::CloudUploadClient::Result& result) {
            if (!result.ok()) {
                avatarFailed();
                return;
            }
            saveAvatar(avatar, result.key);
        }));
}

void MyInfoEditViewController::avatarFailed() {
    JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("头像上传失败,请稍后重试"), 1.5);
}

void MyInfoEditViewController::saveAvatar(const RequestSequence& avatar, const QString& key) {
    // The record update is the sequence's writing step, and its parameters carry the session
    // token.
    avatar.change(
        QStringLiteral("user/userInfo/update"),
        QVBUserInfo::withSessionToken({{QStringLiteral("avatar"), key}}),
        [](const QJsonObject& answer) {
            const QJsonValue saved =
                answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("avatar"));
            // An answer without the saved address keeps the avatar known before.
            if (saved.isString())
                QVBUserInfo::shareUserInfos()->setAvatar(saved.toString());
            // The notification is posted even when the answer lacks an avatar, so listeners reload
            // whatever is known.
            kit::NotificationCenter::defaultCenter().postNotificationName(
                NotificationNames::kChangeHeadImageSuccess);
        },
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            // Refusals stop here; success shows a tint and leaves the menu.
            if (!HttpClient::isSuccessResponse(response))
                return;
            JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("头像修改成功"), 1.5);
            kit::NavigationController* navigation = navigationController();
            // The screen pops only while it is still on top, so a screen pushed since then is not
            // popped.
            if (navigation && navigation->topViewController() == this)
                navigation->popViewControllerAnimated(true);
        },
        {});
}

void MyInfoEditViewController::logout() {
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    // Logout runs in this order: mark the session logged out, clear it, return to the root screen,
    // remove the password, sign off analytics, and save the defaults. The notification is posted
    // last, so listeners see the cleared state.
    session->setCurrentLogined(false);
    // Nothing of the account stays in memory: token, profile, bank card, sums and counts.
    session->setUserinfoWithdic(QJsonObject());
    if (kit::NavigationController* navigation = navigationController())
        navigation->popToRootViewControllerAnimated(true);
    // The phone number stays for the login screen and the QR code.
    LoginSettings::removePassword();
    kit::AnalyticsService::shared().signOff();
    kit::UserDefaults::standardUserDefaults().synchronize();
    kit::NotificationCenter::defaultCenter().postNotificationName(
        NotificationNames::kLogOutNSNotification);
}

void MyInfoEditViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    // Keeps the table filling the screen below the bar after each resize.
    m_tableView->setGeometry(kSide, kTop, width() - 2 * kSide, height() - kTop);
}
