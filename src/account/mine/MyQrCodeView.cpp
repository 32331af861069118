/*
 * Shows the user's code as a white card centred on a backdrop that covers its parent. init builds
 * the widgets through the private constructor, then awakeFromNib draws the code from the stored
 * login name and starts a pop-in that scales the card through a ScaleEffect. pinTo places the view
 * over a host and keeps it sized to that host through an event filter. The close button hides the
 * view and deletes it later.
 */
#include "account/mine/MyQrCodeView.h"

#include "account/login/LoginSettings.h"
#include "account/mine/ScaleEffect.h"
#include "kit/drawing/QrCode.h"
#include "kit/drawing/View.h"
#include "kit/text/Label.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVariantAnimation>

namespace {

// These offsets are inside the 270 by 320 card: the title sits at y 24 and the code at y 70.
constexpr int kTitleTop = 24;
constexpr int kCodeTop = 70;

} // namespace

MyQrCodeView::MyQrCodeView() {
    setObjectName(QStringLiteral("MyQrCodeView"));
    backView = kit::named<QWidget>(QStringLiteral("backView"), this);
    backView->setAttribute(Qt::WA_StyledBackground);
    itmeView = kit::named<QWidget>(QStringLiteral("itmeView"), this);
    itmeView->setAttribute(Qt::WA_StyledBackground);
    auto* title =
        kit::named<kit::Label>(QStringLiteral("qrTitle"), QStringLiteral("我的二维码"), itmeView);
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, kTitleTop, kCardWidth, 26);
    qrCodeImage = kit::named<kit::Label>(QStringLiteral("qrCodeImage"), itmeView);
    // This centres the code across the card: (270 - 210) / 2 = 30, so the code spans x 30 to 240.
    qrCodeImage->setGeometry((kCardWidth - kCodeSide) / 2, kCodeTop, kCodeSide, kCodeSide);
    closeButton =
        kit::named<QPushButton>(QStringLiteral("deletBtn"), QStringLiteral("×"), itmeView);
    closeButton->setAccessibleName(QStringLiteral("关闭"));
    // A 44 by 44 tap area in the card's top-right corner, at x 270 - 44 = 226.
    closeButton->setGeometry(kCardWidth - 44, 0, 44, 44);
    connect(closeButton, &QPushButton::clicked, this, &MyQrCodeView::deletBtn);
}

MyQrCodeView::~MyQrCodeView() = default;

MyQrCodeView* MyQrCodeView::init() {
    // The constructor is private, so init is the only way to make a view, and awakeFromNib must
    // follow it because it fills the code and starts the pop-in.
    auto* view = new MyQrCodeView;
    view->awakeFromNib();
    return view;
}

QString MyQrCodeView::codeText() {
    const QString stored = LoginSettings::userName();
    // Only a null result falls back to "0"; an empty but non-null name is returned as it is.
    return stored.isNull() ? QStringLiteral("0") : stored;
}

void MyQrCodeView::awakeFromNib() {
    // Keeps the backdrop under the card so the card is painted and tapped on top.
    backView->lower();
    setAttribute(Qt::WA_TranslucentBackground);
    // The code is drawn once, at 210 pixels a side, so a later change of the stored name does not
    // redraw it.
    qrCodeImage->setPixmap(QPixmap::fromImage(kit::QrCode::image(codeText(), kCodeSide)));
    shakeToShow(itmeView);
}

void MyQrCodeView::shakeToShow(QWidget* view) {
    if (!view)
        return;
    // The start is set to 0.1 before the animation runs, so the first paint already shows the card
    // small.
    m_scale = new ScaleEffect(view);
    m_scale->setScale(0.1);
    view->setGraphicsEffect(m_scale);
    m_popIn = new QVariantAnimation(this);
    m_popIn->setDuration(kPopInMs);
    // With 500 ms the keys fall at 0, about 167, about 333 and 500 ms: an overshoot to 1.2, a dip
    // to 0.9, then rest at 1.0.
    m_popIn->setKeyValueAt(0, 0.1);
    m_popIn->setKeyValueAt(1.0 / 3, 1.2);
    m_popIn->setKeyValueAt(2.0 / 3, 0.9);
    m_popIn->setKeyValueAt(1, 1.0);
    connect(m_popIn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // The check matters because finished removes the effect, and m_scale is null from then on.
        if (m_scale)
            m_scale->setScale(value.toReal());
    });
    connect(m_popIn, &QVariantAnimation::finished, this, [this, view] {
        // At rest the card is drawn as it is, sharp.
        view->setGraphicsEffect(nullptr);
        // Qt deletes the effect when the widget's effect is replaced by null, so the pointer is
        // cleared and cardScale falls back to 1.
        m_scale = nullptr;
    });
    m_popIn->start();
}

qreal MyQrCodeView::cardScale() const {
    return m_scale ? m_scale->scale() : 1.0;
}

void MyQrCodeView::deletBtn() {
    // deleteLater defers the deletion to the event loop, so the click that called this finishes
    // before the object goes.
    hide();
    deleteLater();
}

void MyQrCodeView::pinTo(QWidget* host) {
    if (!host)
        return;
    // Reparenting hides a widget, which is why show() is called below.
    setParent(host);
    setGeometry(host->rect());
    // The view sees the host's resizes through eventFilter and so keeps covering it.
    host->installEventFilter(this);
    raise();
    show();
}

bool MyQrCodeView::eventFilter(QObject* watched, QEvent* event) {
    // Only events from the current parent count, so a host the view has since left does not move
    // it.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The base result is returned, so the host still gets its own resize.
    return QWidget::eventFilter(watched, event);
}

void MyQrCodeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // This runs for the setGeometry calls in pinTo and eventFilter, so the card stays centred.
    layoutCard();
}

void MyQrCodeView::layoutCard() {
    backView->setGeometry(rect());
    // On a 390 by 844 host the card goes to x (390 - 270) / 2 = 60 and y (844 - 320) / 2 = 262; a
    // host smaller than the card gives negative offsets.
    itmeView->setGeometry((width() - kCardWidth) / 2, (height() - kCardHeight) / 2, kCardWidth,
                          kCardHeight);
}
