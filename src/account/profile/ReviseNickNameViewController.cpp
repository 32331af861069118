/*
 * Shows a screen with one field holding the stored nickname and a save button in the navigation
 * bar. Finishing an edit cuts the text to NickNameText's limit. Saving cuts again, trims, rejects
 * an empty result with a tint, and sends the name with the session token through
 * HttpClient::change under m_saveGuard. The first callback stores the name the server answered
 * with and posts kChangeNickNameSucces. The second shows a tint and pops the screen when the
 * response passes isSuccessResponse. viewDidLoad must run first, since it creates the field and
 * the box.
 */
#include "account/profile/ReviseNickNameViewController.h"

#include "account/login/FieldBox.h"
#include "account/profile/NickNameText.h"
#include "kit/core/NotificationCenter.h"
#include "kit/drawing/View.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/TextField.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "session/QVBUserInfo.h"
#include "ui/Colors.h"
#include "ui/NotificationNames.h"

#include <QJsonObject>

namespace {

constexpr int kMargin = 15;
// The box sits 20 points below the navigation bar.
constexpr int kBoxTop = BaseNavigationBar::kHeight + 20;
constexpr int kBoxHeight = 44;

} // namespace

ReviseNickNameViewController::ReviseNickNameViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("ReviseNickNameViewController"));
    m_saveGuard = new InFlightGuard(this);
}

ReviseNickNameViewController::~ReviseNickNameViewController() = default;

void ReviseNickNameViewController::setViewLayer(FieldBox* view) {
    view->setCornerRadius(8);
    view->setFillColor(Qt::transparent);
    // A clear box shows where it is by its outline alone.
    view->setBorder(1, ui::whitegrayColor());
}

void ReviseNickNameViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("修改昵称"));
    naviBar()->setDelegate(this);
    naviBar()->setDetailTitle(QStringLiteral("保存"));
    naviBar()->setHiddenDetailBtn(false);

    nickNameView =
        kit::named<FieldBox>(QStringLiteral("nickNameView"), QStringLiteral("icon_nickname"),
                             QStringLiteral("请输入新的昵称"), this);
    nickName_tf = nickNameView->field();
    nickName_tf->setObjectName(QStringLiteral("nickName_tf"));
    setViewLayer(nickNameView);
    // The field opens on the nickname already held by the shared user info.
    nickName_tf->setText(QVBUserInfo::shareUserInfos()->nickName());
    connect(nickName_tf, &QLineEdit::editingFinished, this,
            &ReviseNickNameViewController::textFieldDidEndEditing);
    layoutViews();
    nickNameView->show();
}

void ReviseNickNameViewController::textFieldDidEndEditing() {
    const QString text = nickName_tf->text();
    const QString cut = NickNameText::cut(text);
    if (cut != text)
        nickName_tf->setText(cut);
}

void ReviseNickNameViewController::detailBtnClick() {
    // Before viewDidLoad there is no field, so a save does nothing.
    if (!nickName_tf)
        return;
    nickName_tf->clearFocus();
    // The text is cut even when editing never finished, as with a long name pasted just before
    // saving. Cutting twice is harmless, because a cut text comes back unchanged.
    textFieldDidEndEditing();
    // Trimming runs after cutting. For example, two spaces followed by "abcdefgh" are cut to two
    // spaces plus "abcdef", then trimmed to "abcdef".
    const QString nickName = NickNameText::trimmed(nickName_tf->text());
    // Writing the text back makes the field show exactly what is sent.
    nickName_tf->setText(nickName);
    // A name made only of spaces or tabs ends up empty, so it gets a tint and no request.
    if (nickName.isEmpty()) {
        JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("请输入新的昵称"), 1.5);
        return;
    }
    const QVariantMap parameters =
        QVBUserInfo::withSessionToken({{QStringLiteral("realName"), nickName}});
    HttpClient::change(
        *m_saveGuard, this, QStringLiteral("user/userInfo/update"), parameters,
        [](const QJsonObject& answer) {
            const QJsonValue saved =
                answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("nickName"));
            // An answer without the saved name keeps the one known before.
            if (saved.isString())
                QVBUserInfo::shareUserInfos()->setNickName(saved.toString());
            kit::NotificationCenter::defaultCenter().postNotificationName(
                NotificationNames::kChangeNickNameSucces);
        },
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            // The tint and the pop come only for a response counted as success.
            if (!HttpClient::isSuccessResponse(response))
                return;
            JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("昵称修改成功"), 1.5);
            kit::NavigationController* navigation = navigationController();
            // The screen is popped only while it is still on top, so a screen pushed over it in
            // the meantime is left alone.
            if (navigation && navigation->topViewController() == this)
                navigation->popViewControllerAnimated(true);
        },
        {});
}

// On a 375-point-wide screen the box gets x 15, width 345 and height 44.
void ReviseNickNameViewController::layoutViews() {
    // A resize can arrive before viewDidLoad has made the box.
    if (nickNameView)
        nickNameView->setGeometry(kMargin, kBoxTop, width() - 2 * kMargin, kBoxHeight);
}

void ReviseNickNameViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    layoutViews();
}
