#include "ui/BaseNavigationBar.h"

#include "kit/drawing/View.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/ViewController.h"
#include "kit/text/Label.h"
#include "ui/Colors.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

bool BasenavigationDelegate::answered(void (BasenavigationDelegate::*operation)()) {
    m_unanswered = false;
    (this->*operation)();
    const bool has = !m_unanswered;
    m_unanswered = false;
    return has;
}

BaseNavigationBar::BaseNavigationBar(QWidget* parent)
    : QWidget(parent)
    , m_baseColor(ui::navigationBaseColor()) {
    setObjectName(QStringLiteral("naviBar"));
    resize(parent ? parent->width() : 375, kHeight);

    title_label = kit::named<kit::Label>(QStringLiteral("title_label"), this);
    title_label->setAlignment(Qt::AlignCenter);

    back_btn = kit::named<QPushButton>(QStringLiteral("back_btn"), this);
    back_btn->setFlat(true);
    back_btn->setIcon(QIcon(backArrow(devicePixelRatioF())));
    back_btn->setIconSize(QSize(24, 24));
    back_btn->setCursor(Qt::PointingHandCursor);
    connect(back_btn, &QPushButton::clicked, this, &BaseNavigationBar::backBtnTapped);

    back_title = kit::named<kit::Label>(QStringLiteral("back_title"), this);
    back_title->installEventFilter(this);

    detail_btn = kit::named<QPushButton>(QStringLiteral("detail_btn"), this);
    detail_btn->setFlat(true);
    connect(detail_btn, &QPushButton::clicked, this, &BaseNavigationBar::detailBtnTapped);
    detail_btn->hide();

    // The texts are white on the gradient (the style sheet's).
    layoutParts();
}

BaseNavigationBar::~BaseNavigationBar() = default;

BaseNavigationBar* BaseNavigationBar::navigationBar() {
    return new BaseNavigationBar;
}

void BaseNavigationBar::setTitle(const QString& title) {
    m_title = title;
    title_label->setText(title);
}

void BaseNavigationBar::setBackTitle(const QString& backTitle) {
    m_backTitle = backTitle;
    back_title->setText(backTitle);
    layoutParts();
}

void BaseNavigationBar::setDetailTitle(const QString& detailTitle) {
    m_detailTitle = detailTitle;
    detail_btn->setText(detailTitle);
    layoutParts();
}

void BaseNavigationBar::setHiddenBackBtn(bool hidden) {
    m_hiddenBackBtn = hidden;
    back_btn->setVisible(!hidden);
}

void BaseNavigationBar::setHiddenDetailBtn(bool hidden) {
    m_hiddenDetailBtn = hidden;
    detail_btn->setVisible(!hidden);
}

void BaseNavigationBar::setHiddenBackBtnImage(bool hidden) {
    m_hiddenBackBtnImage = hidden;
    if (hidden)
        m_backtitleLeading = kBackTitleLeading + kBackTitleShift;
    layoutParts();
}

void BaseNavigationBar::setBaseColor(const QColor& color) {
    m_baseColor = color;
    update();
}

void BaseNavigationBar::layoutParts() {
    const int top = 20;
    const int h = kHeight - top;
    back_btn->setGeometry(0, top, 44, h);
    const int backWidth = back_title->sizeHint().width();
    back_title->setGeometry(m_backtitleLeading, top, qMax(backWidth, 0), h);
    // A long detail title ("邀请规则说明") gets the room it needs; the title stays centred.
    const int detailWidth = qMax(80, detail_btn->sizeHint().width() + 10);
    detail_btn->setGeometry(width() - detailWidth, top, detailWidth, h);
    title_label->setGeometry(detailWidth, top, qMax(0, width() - 2 * detailWidth), h);
}

void BaseNavigationBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void BaseNavigationBar::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), m_baseColor);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, ui::gradientStartColor());
    gradient.setColorAt(1, ui::gradientEndColor());
    painter.fillRect(QRect(0, 0, width(), kHeight), gradient);
}

QPixmap BaseNavigationBar::backArrow(qreal devicePixelRatio) {
    const int side = 24;
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath chevron;
    chevron.moveTo(15, 4);
    chevron.lineTo(7, 12);
    chevron.lineTo(15, 20);
    painter.drawPath(chevron);
    return pixmap;
}

bool BaseNavigationBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == back_title && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            back_title->rect().contains(mouse->position().toPoint()))
            backTitleTapped();
        return true;
    }
    if (watched == back_title && event->type() == QEvent::MouseButtonPress)
        return true;
    return QWidget::eventFilter(watched, event);
}

void BaseNavigationBar::backBtnTapped() {
    if (m_delegate && m_delegate->answered(&BasenavigationDelegate::backBtnClick))
        return;
    kit::ViewController* owner = kit::ViewController::owning(this);
    if (!owner)
        return;
    if (kit::NavigationController* navigation = owner->navigationController())
        navigation->popViewControllerAnimated(true);
    else
        owner->dismissViewControllerAnimated(true);
}

void BaseNavigationBar::backTitleTapped() {
    if (m_delegate)
        m_delegate->answered(&BasenavigationDelegate::backBtnClick);
}

void BaseNavigationBar::detailBtnTapped() {
    if (m_delegate)
        m_delegate->answered(&BasenavigationDelegate::detailBtnClick);
}
