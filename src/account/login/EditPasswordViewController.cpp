/*
 * Builds the change-password form and sends the change. One lambda makes three password boxes, and
 * a round confirm button sits beneath them, tied to a guard against double sends. A tap on the
 * button checks the fields in a fixed order and shows the first failure as a brief tint. It then
 * posts digests of the old and new passwords, with the parameters passed through
 * QVBUserInfo::withSessionToken. One handler stores the new digest for the automatic login. The
 * other shows a tint and pops the screen, unless the screen has been left or the answer is not a
 * success.
 */
#include "account/login/EditPasswordViewController.h"

#include "account/login/FieldBox.h"
#include "account/login/LoginSettings.h"
#include "account/login/ScreenState.h"
#include "kit/drawing/View.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/StatusOverlay.h"
#include "kit/screens/Window.h"
#include "kit/text/TextField.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "net/TextDigest.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Colors.h"

#include <QPushButton>

namespace {

// How long, in seconds, a validation failure's tint stays up; the tint after a successful change
// stays longer.
constexpr double kCheckSeconds = 1.0;
constexpr double kChangedSeconds = 1.5;
// Layout in pixels: the side margin, the height of each box and of the confirm button, and the gap
// between boxes.
constexpr int kMargin = 15;
constexpr int kBoxHeight = 44;
constexpr int kBoxGap = 12;

} // namespace

EditPasswordViewController::EditPasswordViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("EditPasswordViewController"));
}

EditPasswordViewController::~EditPasswordViewController() = default;

void EditPasswordViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("修改密码"));

    // Each box takes its name plus "_view", and its field takes the name plus "_tf"; the field
    // gets password echo and the space filter, and setViewLayer then replaces the white fill
    // FieldBox gives with a transparent one and an outline.
    const auto makeBox = [this](const QString& placeholder, const QString& name) {
        auto* box = kit::named<FieldBox>(name + QStringLiteral("_view"),
                                         QStringLiteral("icon_login_password"), placeholder, this);
        kit::TextField* field = box->field();
        field->setObjectName(name + QStringLiteral("_tf"));
        field->setEchoMode(QLineEdit::Password);
        field->setShouldChange(
            [this, field](const kit::TextChange& change) { return textField(field, change); });
        setViewLayer(box);
        return box;
    };
    oldPassword_view = makeBox(QStringLiteral("请输入旧密码"), QStringLiteral("oldPassword"));
    oldPassword_tf = oldPassword_view->field();
    // The name given here is "pasword", so the next line renames the box to "password_view" while
    // its field keeps "pasword_tf".
    password_view = makeBox(QStringLiteral("请输入新密码(6-18位)"), QStringLiteral("pasword"));
    password_view->setObjectName(QStringLiteral("password_view"));
    pasword_tf = password_view->field();
    surePassword_view = makeBox(QStringLiteral("请重复新密码"), QStringLiteral("surePassword"));
    surePassword_tf = surePassword_view->field();

    sure_view = kit::named<RoundedBox>(QStringLiteral("sure_view"), this);
    sure_view->setFillColor(ui::accentColor());
    sureButton =
        kit::named<QPushButton>(QStringLiteral("sure_btn"), QStringLiteral("确定"), sure_view);
    sureButton->setFlat(true);
    sureButton->setCursor(Qt::PointingHandCursor);
    connect(sureButton, &QPushButton::clicked, this, [this] { sure_btn(); });
    // The guard is tied to the button and checked first in sure_btn, so a second tap while a
    // request is out sends nothing.
    m_sendGuard = new InFlightGuard(this);
    m_sendGuard->setButton(sureButton);
    layoutViews();
}

void EditPasswordViewController::setViewLayer(RoundedBox* view) {
    view->setCornerRadius(8);
    view->setFillColor(Qt::transparent);
    // A clear box shows where it is by its outline alone.
    view->setBorder(1, ui::whitegrayColor());
}

void EditPasswordViewController::layoutViews() {
    // Resize events can come before viewDidLoad has built the views; sure_view is set only after
    // all three boxes exist.
    if (!sure_view)
        return;
    // Before the widget has a width, the screen width stands in.
    const int w = width() > 0 ? width() : kit::Window::screenSize().width();
    // Example: the boxes start at kHeight+20, kHeight+76 and kHeight+132, and the button at
    // kHeight+206, 18 pixels below where a fourth box would start.
    int y = BaseNavigationBar::kHeight + 20;
    for (FieldBox* box : {oldPassword_view, password_view, surePassword_view}) {
        box->setGeometry(kMargin, y, w - 2 * kMargin, kBoxHeight);
        y += kBoxHeight + kBoxGap;
    }
    sure_view->setGeometry(kMargin, y + 18, w - 2 * kMargin, kBoxHeight);
    // Half the height makes both ends fully round: 44 high gives a radius of 22.
    sure_view->setCornerRadius(sure_view->height() / 2.0);
    sureButton->setGeometry(sure_view->rect());
}

void EditPasswordViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    layoutViews();
}

bool EditPasswordViewController::textField(const kit::TextField*,
                                           const kit::TextChange& change) const {
    // Refuses only an edit whose replacement is exactly one space; a paste that holds spaces among
    // other text still goes in.
    return change.replacement != QStringLiteral(" ");
}

bool EditPasswordViewController::emptyTextOfTextField(const QLineEdit* textField) {
    // A missing field counts as empty, so the check fails instead of reading through a null
    // pointer.
    return !textField || textField->text().isEmpty();
}

// Returns the first failing message in screen order, or a null string when every check passes.
QString EditPasswordViewController::firstFailure() const {
    if (emptyTextOfTextField(oldPassword_tf))
        return QStringLiteral("请输入旧密码");
    if (emptyTextOfTextField(pasword_tf))
        return QStringLiteral("请输入新密码");
    const qsizetype length = pasword_tf->text().size();
    // The length rule applies to the new password only, counted in QString units and inclusive at
    // both ends: 5 characters fail and 18 pass.
    if (length < kShortestPassword || length > kLongestPassword)
        return QStringLiteral("您的密码必须在6-18位之间");
    if (emptyTextOfTextField(surePassword_tf))
        return QStringLiteral("请重复新密码");
    // Compared only after the length check, so a short password reports its length before any
    // mismatch.
    if (pasword_tf->text() != surePassword_tf->text())
        return QStringLiteral("两次输入的密码不一致");
    return {};
}

bool EditPasswordViewController::valueValidated() {
    const QString failure = firstFailure();
    if (failure.isEmpty())
        return true;
    // Nothing else changes, so the user can correct the field and tap again.
    JAlertViewHelper::shareAlterHelper()->showTint(failure, kCheckSeconds);
    return false;
}

void EditPasswordViewController::sure_btn() {
    // The in-flight check comes first, so a repeated tap shows no validation tint either.
    if (m_sendGuard->isInFlight() || !valueValidated())
        return;
    kit::StatusOverlay::showWithStatus(QStringLiteral("正在提交请求..."));
    // The digest is taken once and captured, so the stored digest is exactly the one sent, even if
    // the field changes before the answer comes.
    const QString newDigest = passwordDigest(pasword_tf->text());
    HttpClient::change(
        *m_sendGuard, this, QStringLiteral("user/updatePassword"),
        QVBUserInfo::withSessionToken(
            {{QStringLiteral("oldPassword"), passwordDigest(oldPassword_tf->text())},
             {QStringLiteral("newPassword"), newDigest}}),
        [newDigest](const QJsonObject&) { LoginSettings::setPasswordDigest(newDigest); },
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            // Both the answer handler and the error handler dismiss the overlay that was shown
            // before the request.
            kit::StatusOverlay::dismiss();
            // If the screen was left while the request ran, nothing is shown or popped; a
            // non-success answer leaves the form as it is for another try.
            if (login::hasLeft(this) || !HttpClient::isSuccessResponse(response))
                return;
            JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("修改成功"),
                                                           kChangedSeconds);
            // Pops only when a navigation controller holds the screen; otherwise only the tint
            // appears.
            if (kit::NavigationController* navigation = navigationController())
                navigation->popViewControllerAnimated(true);
        },
        [](const kit::HttpOperation&, const kit::HttpError&) { kit::StatusOverlay::dismiss(); });
}
