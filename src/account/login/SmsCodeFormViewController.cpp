/*
 * Builds the phone, code and two password boxes plus the send box, and stacks them top to bottom
 * from phoneTop with subclass-set gaps. The get-code button sends codePath through m_codeGuard and
 * starts its countdown on a success answer. The send button clears focus, runs the checks in order
 * and hands the subclass's submit the phone, the code and the password digest. viewDidLoad must
 * run setLoginConrest before layoutViews, and every resize lays the boxes out again.
 */
#include "account/login/SmsCodeFormViewController.h"

#include "account/login/FieldBox.h"
#include "account/login/ScreenState.h"
#include "kit/drawing/View.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/Window.h"
#include "kit/text/TextField.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "net/TextDigest.h"
#include "ui/BaseNavigationBar.h"
#include "ui/Colors.h"
#include "ui/SmsCountdownButton.h"
#include "ui/Verify.h"

#include <QPushButton>

namespace {

// Tint time for a failed form check; the phone-format tint below stays longer.
constexpr double kCheckSeconds = 1.0;
constexpr double kPhoneCheckSeconds = 1.5;
// The margin on each side. boxWidth is w − 80, the same width the radius formula divides.
constexpr int kMargin = 40;
constexpr int kCodeButtonWidth = 92;

} // namespace

SmsCodeFormViewController::SmsCodeFormViewController(QWidget* parent)
    : BaseViewController(parent) {}

SmsCodeFormViewController::~SmsCodeFormViewController() = default;

void SmsCodeFormViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(screenTitle());

    // Each box is named name_view and its field name_tf, and every field's edits go through
    // textField.
    const auto makeBox = [this](const QString& icon, const QString& placeholder,
                                const QString& name) {
        auto* box = kit::named<FieldBox>(name + QStringLiteral("_view"), icon, placeholder, this);
        box->field()->setObjectName(name + QStringLiteral("_tf"));
        kit::TextField* field = box->field();
        field->setShouldChange(
            [this, field](const kit::TextChange& change) { return textField(field, change); });
        return box;
    };
    phone_num_view = makeBox(QStringLiteral("icon_login_phone"), QStringLiteral("请输入手机号码"),
                             QStringLiteral("phone_num"));
    phone_num_tf = phone_num_view->field();
    verifiCode_view = makeBox(QStringLiteral("icon_login_code"), QStringLiteral("请输入验证码"),
                              QStringLiteral("verifi"));
    // Renamed because makeBox would have named it "verifi_view".
    verifiCode_view->setObjectName(QStringLiteral("verifiCode_view"));
    verifi_tf = verifiCode_view->field();
    password_view = makeBox(QStringLiteral("icon_login_password"), passwordPlaceholder(),
                            QStringLiteral("password"));
    password_tf = password_view->field();
    password_tf->setEchoMode(QLineEdit::Password);
    surePassword_view = makeBox(QStringLiteral("icon_login_password"), repeatPlaceholder(),
                                QStringLiteral("surePassword"));
    surePassword_tf = surePassword_view->field();
    surePassword_tf->setEchoMode(QLineEdit::Password);

    verifi_btn =
        kit::named<SmsCountdownButton>(QStringLiteral("verifi_btn"), QStringLiteral("获取验证码"));
    verifi_btn->setCursor(Qt::PointingHandCursor);
    verifi_btn->resize(kCodeButtonWidth, 30);
    verifiCode_view->setAccessory(verifi_btn);
    connect(verifi_btn, &QPushButton::clicked, this, [this] { verifiBtnTapped(); });

    login_view = kit::named<RoundedBox>(QStringLiteral("login_view"), this);
    login_view->setFillColor(ui::accentColor());
    sureButton = kit::named<QPushButton>(QStringLiteral("login_btn"), sureTitle(), login_view);
    sureButton->setFlat(true);
    sureButton->setCursor(Qt::PointingHandCursor);
    connect(sureButton, &QPushButton::clicked, this, [this] { login_btn(); });
    m_sendGuard = new InFlightGuard(this);
    m_sendGuard->setButton(sureButton);
    // The countdown decides when the get-code button is enabled; the guard only keeps a second
    // request from going out.
    m_codeGuard = new InFlightGuard(this);

    // The subclass sets phoneTop and the gaps here, before layoutViews reads them. Calling it from
    // viewDidLoad rather than the constructor lets the virtual call reach the subclass.
    setLoginConrest();
    layoutViews();
}

void SmsCodeFormViewController::layoutViews() {
    // A resize can arrive before viewDidLoad has built the boxes, and then there is nothing to
    // place.
    if (!login_view)
        return;
    const double w = kit::Window::screenSize().width();
    // w = 375 gives radius 24.58, boxWidth 295 and boxHeight qRound(49.17) = 49, so each box's
    // ends are half-circles.
    const double radius = (w - 80) / 12;
    const int boxWidth = qRound(w - 2 * kMargin);
    const int boxHeight = qRound(radius * 2);
    double y = phoneTop;
    const double gaps[] = {distance1, distance2, distance3, sureSpacing()};
    const RoundedBox* boxes[] = {phone_num_view, verifiCode_view, password_view, surePassword_view,
                                 login_view};
    for (int i = 0; i < 5; ++i) {
        auto* box = const_cast<RoundedBox*>(boxes[i]);
        box->setCornerRadius(radius);
        box->setGeometry(kMargin, qRound(y), boxWidth, boxHeight);
        // No gap is added after the send box. Registration at h = 667 places boxes at y 120, 186,
        // 252 and 318, then the send box at 318 + 49 + 50 = 417.
        if (i < 4)
            y += boxHeight + gaps[i];
    }
    // The code button is 14 shorter than its box but never under 24: 49 gives 35.
    verifi_btn->resize(kCodeButtonWidth, std::max(24, boxHeight - 14));
    verifiCode_view->setAccessory(verifi_btn);
    // The send button is a child of login_view, so rect() makes it cover the whole rounded box.
    sureButton->setGeometry(login_view->rect());
    // The send box's bottom() is its last row, so 417 + 49 − 1 + 1 = 466 is the first free row.
    layoutBelow(login_view->geometry().bottom() + 1);
}

void SmsCodeFormViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    layoutViews();
}

// A press on the screen outside the fields takes focus from all four of them.
void SmsCodeFormViewController::mousePressEvent(QMouseEvent* event) {
    BaseViewController::mousePressEvent(event);
    endEditing();
}

void SmsCodeFormViewController::endEditing() {
    for (QWidget* field : {phone_num_tf, verifi_tf, password_tf, surePassword_tf})
        if (field)
            field->clearFocus();
}

void SmsCodeFormViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // A countdown that its screen no longer shows ends at once: back on the screen, the button
    // is ready for a new code.
    if (verifi_btn)
        verifi_btn->stop();
}

// The phone field may not grow past 11 characters. In any field, an edit whose replacement is
// exactly one space is refused, while a pasted "a b" passes.
bool SmsCodeFormViewController::textField(const kit::TextField* field,
                                          const kit::TextChange& change) const {
    if (field == phone_num_tf && !change.fitsLimit(kPhoneLength))
        return false;
    return change.replacement != QStringLiteral(" ");
}

// A missing field counts as empty.
bool SmsCodeFormViewController::emptyTextOfTextField(const QLineEdit* textField) {
    return !textField || textField->text().isEmpty();
}

// The first failing check wins: empties in field order, then a mismatch, then length. "12345"
// against "12346" reports the mismatch, and "12345" twice reports the length. The phone's format
// is not checked here, only in verifiBtnTapped. An empty result means every check passed.
QString SmsCodeFormViewController::firstFailure() const {
    if (emptyTextOfTextField(phone_num_tf))
        return QStringLiteral("请输入手机号码");
    if (emptyTextOfTextField(verifi_tf))
        return QStringLiteral("请输入验证码");
    if (emptyTextOfTextField(password_tf))
        return QStringLiteral("请输入密码");
    if (emptyTextOfTextField(surePassword_tf))
        return repeatEmptyText();
    if (password_tf->text() != surePassword_tf->text())
        return QStringLiteral("两次输入的密码不一致");
    if (password_tf->text().size() < kShortestPassword ||
        surePassword_tf->text().size() < kShortestPassword)
        return QStringLiteral("您的密码长度不能小于6位");
    return {};
}

bool SmsCodeFormViewController::valueValidated() {
    const QString failure = firstFailure();
    if (failure.isEmpty())
        return true;
    JAlertViewHelper::shareAlterHelper()->showTint(failure, kCheckSeconds);
    return false;
}

// Taps are ignored while a code request is out or the countdown runs. The countdown starts only on
// a success answer while the screen is still shown, and a failed request passes no handler.
void SmsCodeFormViewController::verifiBtnTapped() {
    if (m_codeGuard->isInFlight() || verifi_btn->isCounting())
        return;
    const QString phone = phone_num_tf->text();
    if (!Verify().verifyPhoneNumber(phone)) {
        JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("请输入正确的手机号"),
                                                       kPhoneCheckSeconds);
        return;
    }
    HttpClient::change(*m_codeGuard, this, codePath(), {{QStringLiteral("phone"), phone}}, {},
                       [this](const kit::HttpOperation&, const QJsonValue& response) {
                           if (!login::hasLeft(this) && HttpClient::isSuccessResponse(response))
                               verifi_btn->start();
                       },
                       {});
}

// Focus is cleared first. The password reaches submit only as its digest.
void SmsCodeFormViewController::login_btn() {
    endEditing();
    if (m_sendGuard->isInFlight() || !valueValidated())
        return;
    submit(phone_num_tf->text(), verifi_tf->text(), passwordDigest(password_tf->text()));
}
