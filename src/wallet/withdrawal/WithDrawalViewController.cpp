/*
 * Runs the withdrawal form. viewDidLoad builds the balance band, the amount and code fields, the
 * arrival line and the confirm button; layoutForm places them from the current width and the
 * heights that setIsBlowCongqing chose. sendCodeBtn and commentBtn both pass the amount through
 * checkedAmount, which judges it against m_balance with amountFault and toasts the first fault;
 * only commentBtn sends money. A success sets m_withdrawn, which later taps and callbacks check,
 * and covers the form with a WithDrawalResultView. A withdrawal whose outcome is unknown rereads
 * the balance so the shown figure follows the server.
 */
#include "wallet/withdrawal/WithDrawalViewController.h"

#include "kit/drawing/View.h"
#include "kit/screens/Application.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"
#include "kit/text/TextField.h"
#include "net/ChangeOutcome.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "session/QVBUserInfo.h"
#include "ui/AmountLabel.h"
#include "ui/BaseHtmlViewController.h"
#include "ui/ChangeNotice.h"
#include "ui/Colors.h"
#include "ui/NotificationNames.h"
#include "ui/RoundedBox.h"
#include "ui/SmsCountdownButton.h"
#include "ui/WalletButton.h"
#include "wallet/withdrawal/WithDrawalResultView.h"

#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>

namespace {

void toast(const QString& text, double seconds) {
    JAlertViewHelper::shareAlterHelper()->showTint(text, seconds);
}

// The amount as a whole number of yuan: digits only, an optional minus; none for anything else
// ("100.5", "abc", "1e3") or beyond what a withdrawal could be.
std::optional<qint64> wholeAmount(const QString& text) {
    // Capping at 15 digits keeps every match within qint64, so toLongLong cannot overflow.
    // Surrounding spaces are trimmed and leading zeros pass: " 0120 " gives 120.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,15}$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toLongLong();
}

QFont pixelFont(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

WithDrawalViewController::WithDrawalViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("WithDrawalViewController"));
    setTitle(QStringLiteral("提现"));
    // One guard per request kind, both owned by the controller through Qt parenting.
    m_codeGuard = new InFlightGuard(this);
    m_withdrawGuard = new InFlightGuard(this);
}

WithDrawalViewController::~WithDrawalViewController() = default;

void WithDrawalViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("提现"));
    naviBar()->setDetailTitle(QStringLiteral("提现说明"));
    naviBar()->setHiddenDetailBtn(false);
    naviBar()->setDelegate(this);

    showMoneyView = kit::named<QWidget>(QStringLiteral("showMoneyView"), this);
    auto* caption = kit::named<kit::Label>(QStringLiteral("balanceCaption"),
                                           QStringLiteral("可提现金额(元)"), showMoneyView);
    caption->setAlignment(Qt::AlignCenter);
    // Placed once from the screen width; layoutForm does not move the caption again.
    caption->setGeometry(0, 22, kit::Window::screenSize().width(), 20);
    moneyLabel = kit::named<AmountLabel>(QStringLiteral("moneyLabel"), showMoneyView);
    moneyLabel->setAlignment(Qt::AlignCenter);
    // The first balance comes from the session's text. showBalance also stores it in m_balance,
    // which every amount check compares against.
    showBalance(kit::Money::fromText(QVBUserInfo::shareUserInfos()->aviableBalance()));

    editView = kit::named<RoundedBox>(QStringLiteral("editView"), this);
    editView->setCornerRadius(8);
    editView->setFillColor(Qt::white);
    auto* amountCaption = kit::named<kit::Label>(QStringLiteral("amountCaption"),
                                                 QStringLiteral("提现金额"), editView);
    // The caption is 75 px wide from x 15, so layoutForm starts the amount field at 90.
    amountCaption->setGeometry(15, 0, 75, kRowHeight);
    editMoneyTF = kit::named<kit::TextField>(QStringLiteral("editMoneyTF"), editView);
    editMoneyTF->setPlaceholderText(QStringLiteral("100至1000元，10的整数倍"));
    codeTF = kit::named<kit::TextField>(QStringLiteral("codeTF"), editView);
    codeTF->setPlaceholderText(QStringLiteral("请输入验证码"));
    for (kit::TextField* field : {editMoneyTF, codeTF})
        field->setFrame(false);
    sendCodeView = kit::named<RoundedBox>(QStringLiteral("sendCodeView"), editView);
    sendCodeView->setCornerRadius(5);
    sendCodeView->setBorder(1, ui::screenBackgroundColor());
    send_code_btn = kit::named<SmsCountdownButton>(QStringLiteral("sendCodeBtn"),
                                                   QStringLiteral("获取验证码"), sendCodeView);
    send_code_btn->setFlat(true);
    connect(send_code_btn, &QPushButton::clicked, this, &WithDrawalViewController::sendCodeBtn);
    actualView = kit::named<QWidget>(QStringLiteral("actualView"), editView);
    actualLabel = kit::named<AmountLabel>(QStringLiteral("actualLabel"), actualView);
    // layoutForm reaches the separators by index 0 and 1, so exactly two must exist.
    for (int i = 0; i < 2; ++i) {
        auto* line = new RoundedBox(editView);
        line->setFillColor(ui::screenBackgroundColor());
        m_separators.append(line);
    }
    alerLabel =
        kit::named<kit::Label>(QStringLiteral("alerLabel"),
                               QStringLiteral("注：重庆地区的账户提现将扣除5%的手续费"), this);
    alerLabel->setWordWrap(true);

    sureView = kit::named<RoundedBox>(QStringLiteral("sureView"), this);
    // The same pill formula as the button height: half the height gives round ends.
    const qreal pill = (kit::Window::screenSize().width() - 80) / 6.0;
    sureView->setCornerRadius(pill * 0.5);
    sure_btn =
        kit::named<WalletButton>(QStringLiteral("sureBtn"), QStringLiteral("确认提现"), sureView);
    sure_btn->setFont(pixelFont(17));
    sure_btn->setFillColor(ui::accentColor(), ui::whitegrayColor());
    sure_btn->setTitleColor(Qt::white);
    sure_btn->setCornerRadius(pill * 0.5);
    connect(sure_btn, &QPushButton::clicked, this, &WithDrawalViewController::commentBtn);

    // The arrival line follows the amount for as long as the form lives.
    connect(editMoneyTF, &QLineEdit::textChanged, this,
            &WithDrawalViewController::textFieldChanged);
    // setIsBlowCongqing must set editViewHeight and actualViewHeight before layoutForm uses them.
    // textFieldChanged fills the arrival line before the field has changed even once.
    setIsBlowCongqing();
    textFieldChanged();
    layoutForm();
    QVBUserInfo::setjianpianColorwithView(showMoneyView, kit::Window::screenSize().width(),
                                          kBandHeight);
}

void WithDrawalViewController::detailBtnClick() {
    auto* page = new BaseHtmlViewController;
    page->setHtmlTitle(QStringLiteral("提现说明"));
    page->setHtmlUrl(kit::Application::setting(QStringLiteral("webHost")) +
                     QStringLiteral("html5/forapp/getMoney-notice.html"));
    // With no navigation controller the page is deleted, because nothing else would own it.
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        delete page;
}

bool WithDrawalViewController::emptyTextOfTextField(const kit::TextField* field) {
    // A null field counts as empty.
    return !field || field->text().isEmpty();
}

bool WithDrawalViewController::myContainsString(const QString& text, const QString& part) {
    return text.contains(part);
}

// Any province containing "重庆" turns the arrival line on. The heights follow the rows: two 50 px
// rows plus one separator make 101, and a second separator plus a third 50 px row make 152.
void WithDrawalViewController::setIsBlowCongqing() {
    const bool chongqing =
        myContainsString(QVBUserInfo::shareUserInfos()->province(), QStringLiteral("重庆"));
    actualView->setVisible(chongqing);
    alerLabel->setVisible(chongqing);
    actualViewHeight = chongqing ? 50 : 0;
    editViewHeight = chongqing ? 152 : 101;
    layoutForm();
}

void WithDrawalViewController::textFieldChanged() {
    // Shows 95/100 of the typed amount, e.g. 200 gives 190. This runs on every text change, before
    // any check.
    const kit::Money arrives = kit::Money::fromText(editMoneyTF->text()).times(95, 100);
    actualLabel->setText(QStringLiteral("实际到账金额:%1元").arg(arrives.toString()));
}

WithDrawalViewController::AmountFault WithDrawalViewController::amountFault(const QString& text,
                                                                            kit::Money balance) {
    // The order decides which message shows. With a balance of 500: "600" is OverBalance even
    // though 600 is within the range; "105" is NotMultipleOfTen; "90" is OutOfRange; "100.5" can
    // parse as money under the balance but has no whole value, so it is NotMultipleOfTen.
    if (text.isEmpty())
        return AmountFault::Empty;
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const std::optional<kit::Money> amount = kit::Money::parse(text);
    // Digits too many to be read as money are more than any balance.
    if ((amount && *amount > balance) || (!amount && digits.match(text.trimmed()).hasMatch()))
        return AmountFault::OverBalance;
    const std::optional<qint64> whole = wholeAmount(text);
    if (!whole || *whole % 10 != 0)
        return AmountFault::NotMultipleOfTen;
    if (*whole < 100 || *whole > 1000)
        return AmountFault::OutOfRange;
    return AmountFault::None;
}

QString WithDrawalViewController::faultMessage(AmountFault fault) {
    switch (fault) {
    case AmountFault::Empty:
        return QStringLiteral("请输入提现金额");
    case AmountFault::OverBalance:
        return QStringLiteral("您的可提现余额不足，请重新输入");
    case AmountFault::NotMultipleOfTen:
        return QStringLiteral("您的提现金额必须是10的整数倍");
    case AmountFault::OutOfRange:
        return QStringLiteral("您的提现金额不能小于100，并且不能超过1000");
    case AmountFault::None:
        break;
    }
    return {};
}

double WithDrawalViewController::faultSeconds(AmountFault fault) {
    // Only the range message stays 1.5 s; every other fault stays 1 s.
    return fault == AmountFault::OutOfRange ? 1.5 : 1.0;
}

// Once amountFault has passed, wholeAmount must yield a value, because a text without one would
// already have been refused as NotMultipleOfTen.
std::optional<qint64> WithDrawalViewController::checkedAmount() {
    const QString text = editMoneyTF->text();
    const AmountFault fault = amountFault(text, m_balance);
    if (fault != AmountFault::None) {
        toast(faultMessage(fault), faultSeconds(fault));
        return std::nullopt;
    }
    return wholeAmount(text);
}

void WithDrawalViewController::sendCodeBtn() {
    // No code is requested after a success or for a refused amount. The countdown starts only on a
    // success answer, and not if a withdrawal completed while the request was in flight.
    if (m_withdrawn || !checkedAmount())
        return;
    HttpClient::change(*m_codeGuard, this, QStringLiteral("user/withdraw/sendVerifyCode"),
                       QVBUserInfo::withSessionToken(), {},
                       [this](const kit::HttpOperation&, const QJsonValue& response) {
                           if (HttpClient::isSuccessResponse(response) && !m_withdrawn)
                               send_code_btn->start();
                       },
                       {});
}

void WithDrawalViewController::commentBtn() {
    // Focus leaves both fields before any check, so editing ends even when the tap is then
    // refused.
    editMoneyTF->clearFocus();
    codeTF->clearFocus();
    if (m_withdrawn)
        return;
    // Order of checks: an empty amount, then an empty code, then the amount rules. The
    // empty-amount toast reuses the Empty fault's message and duration.
    if (emptyTextOfTextField(editMoneyTF)) {
        toast(faultMessage(AmountFault::Empty), 1.0);
        return;
    }
    if (emptyTextOfTextField(codeTF)) {
        toast(QStringLiteral("请输入验证码"), 1.0);
        return;
    }
    const std::optional<qint64> amount = checkedAmount();
    if (!amount)
        return;
    // The checked whole number is sent, not the typed text, so " 0120 " goes out as "120".
    const QVariantMap parameters = QVBUserInfo::withSessionToken({
        {QStringLiteral("verifyCode"), codeTF->text()},
        {QStringLiteral("withdrawAmount"), QString::number(*amount)},
    });
    // Only a success answer covers the form. Any other answer leaves the form as it is for another
    // try.
    HttpClient::change(
        *m_withdrawGuard, this, QStringLiteral("user/withdraw/add"), parameters,
        ui::postWhenStored(NotificationNames::kWithdrawSuccess),
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            if (HttpClient::isSuccessResponse(response))
                withDrawalSuccess();
        },
        [this](const kit::HttpOperation&, const kit::HttpError& error) {
            // The form stays for another try; the balance tells the customer whether to make it.
            if (ChangeOutcome::isUnknown(error))
                readBalance();
        });
}

// Reached only after a withdrawal of unknown outcome. A failed request or an answer whose
// data.aviableBalance does not parse changes nothing, and nothing is shown once the withdrawal has
// succeeded.
void WithDrawalViewController::readBalance() {
    HttpClient::read(
        this, QStringLiteral("user/userBaseInfo/get"), QVBUserInfo::withSessionToken(),
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            if (!HttpClient::isSuccessResponse(response))
                return;
            const std::optional<kit::Money> balance =
                kit::Money::parseJson(response.toObject()
                                          .value(QStringLiteral("data"))
                                          .toObject()
                                          .value(QStringLiteral("aviableBalance")));
            if (balance && !m_withdrawn)
                showBalance(*balance);
        },
        nullptr);
}

void WithDrawalViewController::showBalance(kit::Money balance) {
    // Updating m_balance here changes which amounts amountFault accepts from now on, not just the
    // figure on screen.
    m_balance = balance;
    moneyLabel->setText(balance.toString());
}

// The money has moved: nothing on the form may send again.
void WithDrawalViewController::withDrawalSuccess() {
    // Set first, because sendCodeBtn, commentBtn and the code and balance callbacks all check it.
    m_withdrawn = true;
    sure_btn->setEnabled(false);
    send_code_btn->stop();
    send_code_btn->setEnabled(false);
    // m_resultView is a QPointer, so a deleted view is built again; otherwise the existing one is
    // reused.
    if (!m_resultView)
        m_resultView = new WithDrawalResultView(this);
    // Covers everything below the navigation bar; resizeEvent applies the same geometry again.
    m_resultView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                              height() - BaseNavigationBar::kHeight);
    m_resultView->show();
    m_resultView->raise();
}

void WithDrawalViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    layoutForm();
    if (m_resultView)
        m_resultView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                                  height() - BaseNavigationBar::kHeight);
}

void WithDrawalViewController::layoutForm() {
    // resizeEvent can run before viewDidLoad has built the widgets, and editView is the first of
    // the laid-out widgets to be created.
    if (!editView)
        return;
    const int w = width();
    showMoneyView->setGeometry(0, BaseNavigationBar::kHeight, w, kBandHeight);
    moneyLabel->setGeometry(0, 48, w, 50);
    // The +1 is there because QRect::bottom() is inclusive, then a 15 px gap follows: the box
    // starts 135 px below the band's top.
    editView->setGeometry(10, showMoneyView->geometry().bottom() + 1 + 15, w - 20, editViewHeight);
    const int inner = editView->width();
    editMoneyTF->setGeometry(90, 0, inner - 105, kRowHeight);
    m_separators.at(0)->setGeometry(15, kRowHeight, inner - 15, 1);
    codeTF->setGeometry(15, kRowHeight + 1, inner - 130, kRowHeight);
    sendCodeView->setGeometry(inner - 110, kRowHeight + 1 + 10, 95, 30);
    send_code_btn->setGeometry(sendCodeView->rect());
    m_separators.at(1)->setGeometry(15, 2 * kRowHeight + 1, inner - 15, 1);
    // The second separator only shows together with the arrival line.
    m_separators.at(1)->setVisible(actualViewHeight > 0);
    actualView->setGeometry(0, 2 * kRowHeight + 2, inner, actualViewHeight);
    actualLabel->setGeometry(15, 0, inner - 30, actualViewHeight);
    int below = editView->geometry().bottom() + 1;
    // isVisibleTo(this) follows the flag set by setIsBlowCongqing even before the controller
    // itself is shown, where isVisible() would still be false.
    if (alerLabel->isVisibleTo(this)) {
        alerLabel->setGeometry(15, below + 8, w - 30, 18);
        below = alerLabel->geometry().bottom() + 1;
    }
    // The button's height comes from the screen width, but its width (w − 80) comes from the
    // controller's own width.
    const int pill = int((kit::Window::screenSize().width() - 80) / 6.0 + 0.5);
    sureView->setGeometry(40, below + 30, w - 80, pill);
    sure_btn->setGeometry(sureView->rect());
}

WithDrawalResultView* WithDrawalViewController::resultView() const {
    return m_resultView;
}
