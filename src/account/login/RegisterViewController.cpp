/*
 * Fills in the shared SMS-code form for registration: a terms line under the send button, a
 * "user/register" request on submit, and then a login with the same phone and password. When the
 * registration answer is a success and the screen is still shown, autoLogin sends "user/login"
 * through the same m_sendGuard. Its answer is stored by keepLogin even if the screen has gone. The
 * screen itself shows a success tint and dismisses only when the answer opens a session.
 */
#include "account/login/RegisterViewController.h"

#include "account/login/LoginSettings.h"
#include "account/login/LoginViewController.h"
#include "account/login/ScreenState.h"
#include "kit/drawing/View.h"
#include "kit/screens/Application.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/StatusOverlay.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"
#include "kit/text/TextField.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "net/TextDigest.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseHtmlViewController.h"
#include "ui/Colors.h"

#include <QEvent>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>

namespace {

// How long the success tint stays up after the login that follows registration.
constexpr double kRegisteredSeconds = 1.5;
// protocolRichText only clamps these against the text and does not look for the terms, so a new
// protocolText needs them checked by hand.
constexpr qsizetype kTermsStart = 7;
constexpr qsizetype kTermsLength = 13;

} // namespace

RegisterViewController::RegisterViewController(QWidget* parent)
    : SmsCodeFormViewController(parent) {
    setObjectName(QStringLiteral("RegisterViewController"));
}

RegisterViewController::~RegisterViewController() = default;

void RegisterViewController::viewDidLoad() {
    // Created before the base viewDidLoad runs, so the base's first layoutViews already reaches
    // this label through layoutBelow.
    protocolLabel = kit::named<kit::Label>(QStringLiteral("protocolLabel"), this);
    protocolLabel->setAlignment(Qt::AlignCenter);
    // The app's own words in two colours: the one label that is rich text, with nothing from
    // outside in it.
    protocolLabel->setTextFormat(Qt::RichText);
    protocolLabel->setText(protocolRichText(protocolText()));
    protocolLabel->setCursor(Qt::PointingHandCursor);
    // Taps reach clickProLabel through eventFilter rather than through a signal.
    protocolLabel->installEventFilter(this);
    SmsCodeFormViewController::viewDidLoad();
}

// The 20-character protocolText gives start 7 and length min(13, 13) = 13, so the rest after index
// 20 is empty. A 5-character text gives start 5 and length 0, so it is all in the plain colour.
QString RegisterViewController::protocolRichText(const QString& text) {
    // A shorter text colours what it has; nothing is read past its end.
    const qsizetype start = std::min(kTermsStart, text.size());
    const qsizetype length = std::min(kTermsLength, text.size() - start);
    // Each piece is HTML-escaped before it goes into the markup, and the outer span gives the
    // uncoloured parts the normal text colour.
    return QStringLiteral("<span style=\"color:%1\">%2<span style=\"color:%3\">%4</span>%5</span>")
        .arg(ui::textColor().name(), text.left(start).toHtmlEscaped(), ui::systemRedColor().name(),
             text.mid(start, length).toHtmlEscaped(), text.mid(start + length).toHtmlEscaped());
}

// Heights scale from a 667-high screen: h = 667 gives phoneTop 120, gaps of 17 and a space of 50.
// h = 1334 gives 240, 34 and 100. A height of exactly 480 takes fixed values instead.
// sureBtnHeight is read back as sureSpacing, the gap above the send button.
void RegisterViewController::setLoginConrest() {
    const double h = kit::Window::screenSize().height();
    phoneTop = h * 120 / 667;
    distance1 = distance2 = distance3 = h * 17 / 667;
    sureBtnHeight = h * 50 / 667;
    if (h == 480) {
        phoneTop = 70;
        distance1 = distance2 = distance3 = 18;
        sureBtnHeight = 20;
    }
}

// top is one past the send box's bottom edge, so the label sits 10 below it, 24 high, across the
// full screen width.
void RegisterViewController::layoutBelow(int top) {
    if (protocolLabel)
        protocolLabel->setGeometry(0, top + 10, kit::Window::screenSize().width(), 24);
}

// A left-button release on the label is consumed so it goes no further. Every other event goes to
// the base filter.
bool RegisterViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == protocolLabel && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        clickProLabel();
        return true;
    }
    return SmsCodeFormViewController::eventFilter(watched, event);
}

// Without a navigation controller the tap does nothing. Otherwise the terms page is built from the
// "webHost" setting plus a fixed path and pushed onto this screen's stack.
void RegisterViewController::clickProLabel() {
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* page = new BaseHtmlViewController;
    page->setHtmlTitle(QStringLiteral("用户使用条款及服务协议"));
    page->setHtmlUrl(kit::Application::setting(QStringLiteral("webHost")) +
                     QStringLiteral("html5/forapp/xy_user.html"));
    navigation->pushViewController(page, true);
}

// The guard stays closed from here through the login in autoLogin. A failure answer only clears
// the status overlay, and a non-success answer does nothing.
void RegisterViewController::submit(const QString& phone, const QString& code,
                                    const QString& digest) {
    HttpClient::change(
        *m_sendGuard, this, QStringLiteral("user/register"),
        {{QStringLiteral("phone"), phone},
         {QStringLiteral("verifyCode"), code},
         {QStringLiteral("password"), digest}},
        {},
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            if (!login::hasLeft(this) && HttpClient::isSuccessResponse(response))
                autoLogin();
        },
        [](const kit::HttpOperation&, const kit::HttpError&) { kit::StatusOverlay::dismiss(); });
}

// The form is checked again and the phone and password are read again from the fields. If a check
// fails, a tint appears and no login is sent.
void RegisterViewController::autoLogin() {
    if (!valueValidated())
        return;
    const QString phone = phone_num_tf->text();
    const QString digest = passwordDigest(password_tf->text());
    HttpClient::change(
        *m_sendGuard, this, QStringLiteral("user/login"),
        LoginViewController::loginParameters(phone, digest),
        [phone, digest](const QJsonObject& answer) {
            // Unlike a login on the login screen, no sign-in to the analytics.
            LoginViewController::keepLogin(phone, digest, answer);
        },
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            // The overlay is cleared before the checks, so it goes whether or not the screen has
            // left.
            kit::StatusOverlay::dismiss();
            if (login::hasLeft(this) || !LoginViewController::opensSession(response))
                return;
            JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("注册成功"),
                                                           kRegisteredSeconds);
            dismissViewControllerAnimated(true);
        },
        [](const kit::HttpOperation&, const kit::HttpError&) { kit::StatusOverlay::dismiss(); });
}
