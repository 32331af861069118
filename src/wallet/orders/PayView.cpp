/*
 * Runs the password overlay in which one unpaid order is paid. It builds its panel once, resets to
 * the entry state for each order, sends the confirm request and turns the answer into a success
 * mark, a wrong-password state or a close. A counter of showings ties each request to the showing
 * it was sent in, so a late answer reaches only the delegate. An InFlightGuard is handed the
 * confirm button and the request, and the success mark is rebuilt at each showing so an old
 * animation's callback finds a new showing number.
 */
#include "wallet/orders/PayView.h"

#include "kit/drawing/View.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/text/Label.h"
#include "kit/text/TextField.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "net/TextDigest.h"
#include "session/QVBUserInfo.h"
#include "ui/AmountLabel.h"
#include "ui/ChangeNotice.h"
#include "ui/Colors.h"
#include "ui/NotificationNames.h"
#include "ui/RoundedBox.h"
#include "ui/WalletButton.h"
#include "wallet/orders/PayViewDelegate.h"
#include "wallet/result/MoView.h"

#include <QEvent>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Panel height; the button row takes its bottom 48, starting at 220 - 48 = 172.
constexpr int kPanelHeight = 220;
constexpr int kBoxHeight = 40;
constexpr int kButtonHeight = 48;

void setPixelSize(QWidget* widget, int size) {
    QFont font = widget->font();
    font.setPixelSize(size);
    widget->setFont(font);
}

// A plain filled box used for the one-point separators of the button row.
RoundedBox* hairline(QWidget* parent) {
    auto* line = new RoundedBox(parent);
    line->setFillColor(ui::screenBackgroundColor());
    return line;
}

} // namespace

PayView::PayView(QWidget* parent)
    : QWidget(parent)
    , m_payGuard(new InFlightGuard(this)) {
    setObjectName(QStringLiteral("payView"));
    backView = kit::named<RoundedBox>(QStringLiteral("backView"), this);
    backView->setFillColor(ui::overlayColor());
    // The filter turns releases on the dimmed background into tap(), which closes the overlay.
    backView->installEventFilter(this);

    item_view = kit::named<RoundedBox>(QStringLiteral("item_view"), this);
    item_view->setFillColor(Qt::white);
    item_view->setCornerRadius(10);

    titleLabel = kit::named<kit::Label>(QStringLiteral("titleLabel"),
                                        QStringLiteral("请输入登录密码"), item_view);
    titleLabel->setAlignment(Qt::AlignCenter);
    // A long amount line shrinks to the panel's width instead of losing its ends.
    amountLabel = kit::named<AmountLabel>(QStringLiteral("amountLabel"), item_view);
    amountLabel->setAlignment(Qt::AlignCenter);

    password_view = kit::named<RoundedBox>(QStringLiteral("password_view"), item_view);
    // A radius of half the box height rounds its ends fully.
    password_view->setCornerRadius(kBoxHeight / 2.0);
    password_tf = kit::named<kit::TextField>(QStringLiteral("password_tf"), password_view);
    password_tf->setEchoMode(QLineEdit::Password);
    password_tf->setPlaceholderText(QStringLiteral("登录密码"));
    password_tf->setFrame(false);
    // Pressing Return in the field confirms, just as the button does.
    connect(password_tf, &QLineEdit::returnPressed, this, &PayView::sureBtnAction);

    passorError = kit::named<kit::Label>(QStringLiteral("passorError"),
                                         QStringLiteral("密码错误，请重新输入"), item_view);
    forgetBtn = kit::named<WalletButton>(QStringLiteral("forgetBtn"), QStringLiteral("忘记密码？"),
                                         item_view);
    forgetBtn->setTitleColor(ui::secondaryTextColor());
    setPixelSize(forgetBtn, 12);
    connect(forgetBtn, &QPushButton::clicked, this, &PayView::forgetBtnAction);

    m_buttonLine = hairline(item_view);
    m_buttonDivider = hairline(item_view);
    cancelBtn =
        kit::named<WalletButton>(QStringLiteral("cancel_btn"), QStringLiteral("取消"), item_view);
    cancelBtn->setTitleColor(ui::textColor());
    setPixelSize(cancelBtn, 16);
    connect(cancelBtn, &QPushButton::clicked, this, &PayView::cancelBtnAction);
    sureBtn =
        kit::named<WalletButton>(QStringLiteral("sureBtn"), QStringLiteral("确认支付"), item_view);
    sureBtn->setTitleColor(ui::accentColor(), ui::whitegrayColor());
    setPixelSize(sureBtn, 16);
    connect(sureBtn, &QPushButton::clicked, this, &PayView::sureBtnAction);
    // The guard is given the confirm button; the same guard is passed to HttpClient::change in
    // sureBtnAction.
    m_payGuard->setButton(sureBtn);

    successView = kit::named<RoundedBox>(QStringLiteral("successView"), item_view);
    successView->setFillColor(Qt::white);
    successLabel = kit::named<kit::Label>(QStringLiteral("successLabel"),
                                          QStringLiteral("支付成功"), successView);
    successLabel->setAlignment(Qt::AlignCenter);

    // Starts hidden, and already in the entry state with a success mark in place, before any model
    // is set.
    hide();
    resetToEntry();
}

PayView::~PayView() = default;

MoView* PayView::anmintionView() const {
    return m_anmintionView;
}

void PayView::setDataModel(std::shared_ptr<OrderModel> dataModel) {
    m_dataModel = std::move(dataModel);
    resetToEntry();
}

void PayView::resetToEntry() {
    // Bumping the counter ends the last showing, so an answer to its request no longer changes
    // anything on screen.
    ++m_showing;
    m_paid = false;
    amountLabel->setText(m_dataModel ? m_dataModel->amountText() : QString());
    setWrongPassword(false);
    password_view->show();
    // One mark per showing: the one of the last showing goes with its animation.
    delete m_anmintionView.data();
    m_anmintionView = kit::named<MoView>(QStringLiteral("anmintionView"), QRect(), successView);
    m_anmintionView->setBackgroundColor(ui::systemOrangeColor());
    m_anmintionView->setCornerRadius(m_anmintionView->height() / 2.0);
    successView->hide();
    successLabel->hide();
    passorError->hide();
    forgetBtn->hide();
    password_tf->clear();
    // A confirm still on its way keeps the button off whatever the overlay shows.
    sureBtn->setEnabled(!m_payGuard->isInFlight());
    layoutParts();
}

bool PayView::isWrongPasswordShown() const {
    return !passorError->isHidden();
}

void PayView::setWrongPassword(bool wrong) {
    m_borderColor = wrong ? ui::accentColor() : ui::whitegrayColor();
    password_view->setBorder(1, m_borderColor);
}

void PayView::sureBtnAction() {
    password_tf->clearFocus();
    // After a success, confirming is ignored until the next showing resets m_paid.
    if (m_paid)
        return;
    const QString password = password_tf->text();
    // An empty password only shows a hint; no request goes out.
    if (password.isEmpty()) {
        JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("请先输入密码"), 1.5);
        return;
    }
    if (!m_dataModel)
        return;
    const QVariantMap parameters =
        QVBUserInfo::withSessionToken({{QStringLiteral("orderId"), m_dataModel->orderId},
                                       {QStringLiteral("flag"), QStringLiteral("true")},
                                       {QStringLiteral("password"), passwordDigest(password)}});
    // The showing is captured now, because by the time the answer comes m_showing may have moved
    // on.
    const quint64 showing = m_showing;
    HttpClient::change(
        *m_payGuard, this, QStringLiteral("user/order/confirm"), parameters,
        ui::postWhenStored(NotificationNames::kOrderStateChanged),
        [this, showing](const kit::HttpOperation&, const QJsonValue& response) {
            answered(showing, response);
        },
        nullptr);
}

void PayView::answered(quint64 showing, const QJsonValue& response) {
    if (!response.isObject())
        return;
    const QString code = HttpClient::codeOf(response.toObject());
    // current is false once the overlay was closed or another order was shown after the request;
    // then nothing on screen changes.
    const bool current = showing == m_showing && !isClosed();
    // Code "0" shows the success mark only for the current showing, but the delegate is told
    // either way.
    if (code == QLatin1String("0")) {
        if (current)
            showSuccess();
        if (m_delegate)
            m_delegate->paysuccess();
    } else if (code == QLatin1String("-1")) {
        if (!current)
            return;
        setWrongPassword(true);
        password_view->show();
        passorError->show();
        forgetBtn->show();
        successView->hide();
        successLabel->hide();
    } else if (code == QLatin1String("-2")) {
        if (current)
            close();
        if (m_delegate)
            m_delegate->paysuccess();
    }
}

void PayView::showSuccess() {
    // m_paid blocks a second confirm while the mark animates.
    m_paid = true;
    sureBtn->setEnabled(false);
    password_tf->clear();
    password_view->hide();
    passorError->hide();
    forgetBtn->hide();
    successView->show();
    successView->raise();
    placeMark();
    const quint64 showing = m_showing;
    QPointer<PayView> self(this);
    m_anmintionView->startLoading();
    // The callback holds a QPointer and the showing: if the overlay was destroyed or shown again
    // before the animation ends, it neither shows the label nor closes.
    m_anmintionView->success([self, showing] {
        if (!self || self->m_showing != showing)
            return;
        self->successLabel->show();
        self->close();
    });
}

void PayView::cancelBtnAction() {
    close();
}

void PayView::forgetBtnAction() {}

void PayView::tap() {
    close();
}

// Closing only hides the overlay; the next setDataModel starts a new showing.
void PayView::close() {
    password_tf->clearFocus();
    hide();
}

bool PayView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == backView && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            backView->rect().contains(mouse->position().toPoint()))
            tap();
        // Every release on the background is consumed, but only a left-button release inside it
        // counts as a tap.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void PayView::layoutParts() {
    backView->setGeometry(rect());
    // The panel keeps 30 at each side: an overlay 375 wide gives a panel of 315, split into
    // buttons of 157 and 158.
    const int panelWidth = std::max(0, width() - 60);
    item_view->setGeometry(30, std::max(0, height() / 4), panelWidth, kPanelHeight);
    titleLabel->setGeometry(0, 16, panelWidth, 26);
    amountLabel->setGeometry(12, 46, std::max(0, panelWidth - 24), 20);
    password_view->setGeometry(20, 76, std::max(0, panelWidth - 40), kBoxHeight);
    password_tf->setGeometry(kBoxHeight / 2, 4, std::max(0, password_view->width() - kBoxHeight),
                             kBoxHeight - 8);
    // The error label leaves 130 at its right, where the forget button sits from panelWidth - 100.
    passorError->setGeometry(24, 122, std::max(0, panelWidth - 130), 22);
    forgetBtn->setGeometry(panelWidth - 100, 120, 80, 26);
    const int buttonTop = kPanelHeight - kButtonHeight;
    m_buttonLine->setGeometry(0, buttonTop - 1, panelWidth, 1);
    m_buttonDivider->setGeometry(panelWidth / 2, buttonTop, 1, kButtonHeight);
    cancelBtn->setGeometry(0, buttonTop, panelWidth / 2, kButtonHeight);
    // The confirm button takes the remainder, so an odd width leaves no gap between the buttons.
    sureBtn->setGeometry(panelWidth / 2, buttonTop, panelWidth - panelWidth / 2, kButtonHeight);
    successView->setGeometry(0, 0, panelWidth, kPanelHeight);
    successLabel->setGeometry(0, kPanelHeight - 50, panelWidth, 30);
    // The mark is re-centred because successView has just been resized.
    placeMark();
}

void PayView::placeMark() {
    if (!m_anmintionView)
        return;
    // Centres the mark inside successView, whatever size the mark has.
    const QPoint centre(successView->width() / 2, successView->height() / 2);
    m_anmintionView->move(centre -
                          QPoint(m_anmintionView->width() / 2, m_anmintionView->height() / 2));
}
