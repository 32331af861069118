/*
 * Builds the password login screen and runs the login request. The phone field is prefilled from
 * LoginSettings, and the layout is derived from the screen size. The login button validates the
 * fields, digests the password and sends it with the device token. A success answer carrying a
 * user object stores the phone and digest, marks the session logged in, fills the session from the
 * data and dismisses the login stack. Register and forgot-password push their own screens onto the
 * same stack.
 */
#include "account/login/LoginViewController.h"

#include "account/login/FieldBox.h"
#include "account/login/ForgetPasswordViewController.h"
#include "account/login/LoginSettings.h"
#include "account/login/RegisterViewController.h"
#include "account/login/ScreenState.h"
#include "kit/drawing/View.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/StatusOverlay.h"
#include "kit/screens/Window.h"
#include "kit/services/AnalyticsService.h"
#include "kit/text/Label.h"
#include "kit/text/TextField.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "net/TextDigest.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Colors.h"
#include "ui/Images.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr double kCheckSeconds = 1.0;
constexpr int kMargin = 40;
constexpr int kLinkHeight = 30;

// Flat pointing-hand buttons, used for cancel, register, forgot-password and the login button
// itself.
QPushButton* linkButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = kit::named<QPushButton>(name, text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

LoginViewController::LoginViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("LoginViewController"));
}

LoginViewController::~LoginViewController() = default;

// Wraps a new login screen in a navigation stack named "Login" with its bar hidden, so register
// and forgot-password can be pushed over it.
kit::NavigationController* LoginViewController::controller() {
    auto* stack =
        kit::named<kit::NavigationController>(QStringLiteral("Login"), new LoginViewController);
    stack->setNavigationBarHidden(true);
    return stack;
}

// The device token is read from the shared user info at call time, so it is whatever token is
// known when the login is sent.
QVariantMap LoginViewController::loginParameters(const QString& phone,
                                                 const QString& passwordDigest) {
    return {{QStringLiteral("phone"), phone},
            {QStringLiteral("deviceToken"), QVBUserInfo::shareUserInfos()->devicetoken()},
            {QStringLiteral("deviceType"), QStringLiteral("ios")},
            {QStringLiteral("password"), passwordDigest}};
}

bool LoginViewController::opensSession(const QJsonValue& response) {
    // Without a user object there is no session to open.
    return HttpClient::isSuccessResponse(response) &&
           response.toObject().value(QStringLiteral("data")).isObject();
}

// Stores the credentials only after the answer is known to open a session, so a rejected password
// never replaces the stored one; the name and digest are stored before the session is marked
// logged in.
bool LoginViewController::keepLogin(const QString& phone, const QString& passwordDigest,
                                    const QJsonObject& answer) {
    if (!opensSession(answer))
        return false;
    LoginSettings::store(phone, passwordDigest);
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    session->setCurrentLogined(true);
    session->setUserinfoWithdic(answer.value(QStringLiteral("data")).toObject());
    return true;
}

void LoginViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Both the stack's bar and the screen's own bar are hidden; the cancel button at the top left
    // takes their place.
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    naviBar()->hide();

    cancelButton = linkButton(QStringLiteral("取消"), QStringLiteral("cancelLogin"), this);
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelLogin(); });

    logoView = kit::named<kit::Label>(QStringLiteral("logoView"), this);
    logoView->setScaledContents(true);
    logoView->setPixmap(ui::imageNamed(QStringLiteral("appDefaltIcon")));

    user_view =
        kit::named<FieldBox>(QStringLiteral("user_view"), QStringLiteral("icon_login_phone"),
                             QStringLiteral("请输入手机号"), this);
    user_tf = user_view->field();
    user_tf->setObjectName(QStringLiteral("user_tf"));
    usernameImage = user_view->icon();
    usernameImage->setObjectName(QStringLiteral("usernameImage"));
    // A border width of 0 removes the outline on the phone box only.
    user_view->setBorder(0, Qt::transparent);

    password_view =
        kit::named<FieldBox>(QStringLiteral("password_view"), QStringLiteral("icon_login_password"),
                             QStringLiteral("请输入密码"), this);
    password_tf = password_view->field();
    password_tf->setObjectName(QStringLiteral("password_tf"));
    password_tf->setEchoMode(QLineEdit::Password);
    passwordImage = password_view->icon();
    passwordImage->setObjectName(QStringLiteral("passwordImage"));
    // The icons sit behind whatever else their box holds.
    usernameImage->lower();
    passwordImage->lower();

    registerButton = linkButton(QStringLiteral("注册账号"), QStringLiteral("registerButton"), this);
    connect(registerButton, &QPushButton::clicked, this, [this] { registerTapped(); });
    forgetButton = linkButton(QStringLiteral("忘记密码?"), QStringLiteral("forgetButton"), this);
    connect(forgetButton, &QPushButton::clicked, this, [this] { forgetTapped(); });

    login_view = kit::named<RoundedBox>(QStringLiteral("login_view"), this);
    login_view->setFillColor(ui::accentColor());
    loginButton = linkButton(QStringLiteral("登录"), QStringLiteral("login_btn"), login_view);
    connect(loginButton, &QPushButton::clicked, this, [this] { login_btn(); });
    m_loginGuard = new InFlightGuard(this);
    m_loginGuard->setButton(loginButton);

    // A null name means none is stored; otherwise the stored number is put into the field.
    const QString stored = LoginSettings::userName();
    if (!stored.isNull())
        user_tf->setText(stored);
    // The spacing must be computed before layoutViews, which reads logHeight and the gaps.
    setLoginConrest();
    layoutViews();
}

void LoginViewController::setLoginConrest() {
    const double h = kit::Window::screenSize().height();
    // At 667 high: a 106 logo, 58 above the phone box, 20 between the boxes and 7.5 around the
    // links; at 480 the logo is fixed at 35 and the top gap at 20, while the other gaps still
    // scale.
    logHeight = h * 126 / 667 - 20;
    usertop = h * 58 / 667;
    passwordTop = h * 20 / 667;
    loginTop = h * 7.5 / 667;
    if (h == 480) {
        logHeight = 35;
        usertop = 20;
    }
}

void LoginViewController::layoutViews() {
    // Resize events can come before viewDidLoad has built the views; login_view is made after both
    // boxes and the links.
    if (!login_view)
        return;
    const double w = kit::Window::screenSize().width();
    // Example: on a 375-wide screen the radius is 24.58 and each box is 295 wide and 49.17 high, a
    // pill whose height is twice its radius.
    const double radius = (w - 80) / 12;
    const double boxWidth = w - 2 * kMargin;
    const double boxHeight = radius * 2;
    for (RoundedBox* box :
         {static_cast<RoundedBox*>(user_view), static_cast<RoundedBox*>(password_view), login_view})
        box->setCornerRadius(radius);

    cancelButton->setGeometry(10, 20, 60, 44);
    const double logoTop = 44;
    logoView->setGeometry(qRound((w - logHeight) / 2), qRound(logoTop), qRound(logHeight),
                          qRound(logHeight));
    const double userY = logoTop + logHeight + usertop;
    user_view->setGeometry(kMargin, qRound(userY), qRound(boxWidth), qRound(boxHeight));
    const double passwordY = userY + boxHeight + passwordTop;
    password_view->setGeometry(kMargin, qRound(passwordY), qRound(boxWidth), qRound(boxHeight));
    const double linksY = passwordY + boxHeight + loginTop;
    // The links line up with the inside of the rounded ends: 40 + round(24.58 × 0.4) = 50 on that
    // screen.
    const int linkInset = kMargin + qRound(radius * 0.4);
    // adjustSize comes first so each link is as wide as its text; the forgot-password link is then
    // right-aligned by that width.
    registerButton->adjustSize();
    registerButton->setGeometry(linkInset, qRound(linksY), registerButton->width(), kLinkHeight);
    forgetButton->adjustSize();
    forgetButton->setGeometry(int(w) - linkInset - forgetButton->width(), qRound(linksY),
                              forgetButton->width(), kLinkHeight);
    const double loginY = linksY + kLinkHeight + loginTop;
    login_view->setGeometry(kMargin, qRound(loginY), qRound(boxWidth), qRound(boxHeight));
    loginButton->setGeometry(login_view->rect());
}

void LoginViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    layoutViews();
}

void LoginViewController::mousePressEvent(QMouseEvent* event) {
    // A tap anywhere on the screen's background takes the focus from both fields.
    BaseViewController::mousePressEvent(event);
    endEditing();
}

void LoginViewController::endEditing() {
    for (QWidget* field : {static_cast<QWidget*>(user_tf), static_cast<QWidget*>(password_tf)})
        if (field)
            field->clearFocus();
}

bool LoginViewController::emptyTextOfTextField(const QLineEdit* textField) {
    // A missing field counts as empty, so the check fails instead of reading through a null
    // pointer.
    return !textField || textField->text().isEmpty();
}

// Only emptiness is checked here, the phone field first.
bool LoginViewController::valueValidated() {
    const QString failure = emptyTextOfTextField(user_tf) ? QStringLiteral("请输入用户名")
                            : emptyTextOfTextField(password_tf) ? QStringLiteral("请输入密码")
                                                                : QString();
    if (failure.isEmpty())
        return true;
    JAlertViewHelper::shareAlterHelper()->showTint(failure, kCheckSeconds);
    return false;
}

void LoginViewController::login_btn() {
    endEditing();
    // Editing ends even when the tap is ignored; a login already in flight blocks a second one
    // before any tint appears.
    if (m_loginGuard->isInFlight() || !valueValidated())
        return;
    kit::StatusOverlay::showWithStatus(QStringLiteral("正在登录..."));
    // What is kept after a success is what this request carried, whatever the fields hold by
    // the time the answer comes.
    const QString phone = user_tf->text();
    const QString digest = passwordDigest(password_tf->text());
    // A login cancelled before its answer logs nobody in: the answer is the screen's alone.
    HttpClient::read(
        *m_loginGuard, this, QStringLiteral("user/login"), loginParameters(phone, digest),
        [this, phone, digest](const kit::HttpOperation&, const QJsonValue& response) {
            kit::StatusOverlay::dismiss();
            // keepLogin runs only if the screen is still up, so a screen left mid-request stores
            // nothing; a failing answer leaves the fields for another try.
            if (login::hasLeft(this) || !keepLogin(phone, digest, response.toObject()))
                return;
            // The analytics sign-in uses the user id that keepLogin has just filled in.
            kit::AnalyticsService::shared().signIn(QVBUserInfo::shareUserInfos()->userid());
            dismissViewControllerAnimated(true);
            // Shown once the stack is on its way out, since a screen that goes takes the
            // overlay with it.
            kit::StatusOverlay::showSuccessWithStatus(QStringLiteral("登录成功"));
        },
        [](const kit::HttpOperation&, const kit::HttpError&) { kit::StatusOverlay::dismiss(); });
}

void LoginViewController::cancelLogin() {
    // Leaving without logging in dismisses the login stack, as a successful login does.
    dismissViewControllerAnimated(true);
}

void LoginViewController::registerTapped() {
    // Pushed onto the login stack, so a pop from that screen comes back here.
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(new RegisterViewController, true);
}

void LoginViewController::forgetTapped() {
    // Pushed onto the same stack; after a reset that screen pops back here with the phone field
    // unchanged.
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(new ForgetPasswordViewController, true);
}
