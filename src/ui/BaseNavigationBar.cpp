/*
 * Draws the gradient navigation bar with a back arrow, back text, centred title and optional
 * detail button. Every setter stores its value, updates the child widget and calls layoutParts,
 * which places all parts from the current texts and widths; resizes and font changes call it too.
 * Taps go first to the delegate through answered. Only an unanswered back-arrow tap falls back to
 * popping or dismissing the owning screen.
 */
#include "ui/BaseNavigationBar.h"

#include "kit/drawing/View.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/ViewController.h"
#include "ui/Colors.h"
#include "ui/ElidedLabel.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace {

// The room a label's whole text takes, with a point to spare for the rounding of its glyphs.
int textWidth(const QLabel* label) {
    // A label whose text is 30.2 wide gets 31 + 1 = 32; an empty label gets 0.
    return label->text().isEmpty()
               ? 0
               : int(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text()))) + 1;
}

} // namespace

// Clears the flag, runs the delegate's operation, and counts it as answered unless the call set
// m_unanswered; the flag is cleared again so the next question starts clean.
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
    // Without a parent the bar starts 375 wide; layoutParts runs again when it is resized.
    resize(parent ? parent->width() : 375, kHeight);

    title_label = kit::named<ElidedLabel>(QStringLiteral("title_label"), this);
    title_label->setAlignment(Qt::AlignCenter);

    back_btn = kit::named<QPushButton>(QStringLiteral("back_btn"), this);
    back_btn->setFlat(true);
    back_btn->setIcon(QIcon(backArrow(devicePixelRatioF())));
    back_btn->setIconSize(QSize(24, 24));
    back_btn->setCursor(Qt::PointingHandCursor);
    connect(back_btn, &QPushButton::clicked, this, &BaseNavigationBar::backBtnTapped);

    back_title = kit::named<ElidedLabel>(QStringLiteral("back_title"), this);
    // The filter lays the parts out again on font changes and turns clicks on the back text into
    // taps.
    back_title->installEventFilter(this);
    title_label->installEventFilter(this);

    detail_btn = kit::named<QPushButton>(QStringLiteral("detail_btn"), this);
    detail_btn->setFlat(true);
    connect(detail_btn, &QPushButton::clicked, this, &BaseNavigationBar::detailBtnTapped);
    detail_btn->installEventFilter(this);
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
    layoutParts();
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
    layoutParts();
}

void BaseNavigationBar::setHiddenDetailBtn(bool hidden) {
    m_hiddenDetailBtn = hidden;
    detail_btn->setVisible(!hidden);
    layoutParts();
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

// The title is centred on the bar, clear of both buttons by as much on either side, and ends in
// "…" where it does not fit between them. The back text beside the arrow (the home screen's city)
// takes what is left up to the title, and ends in "…" there.
void BaseNavigationBar::layoutParts() {
    const int top = 20;
    const int h = kHeight - top;
    back_btn->setGeometry(0, top, kBackButtonWidth, h);
    // A long detail title ("邀请规则说明") gets the room it needs.
    const int detailWidth = qMax(80, detail_btn->sizeHint().width() + 10);
    detail_btn->setGeometry(width() - detailWidth, top, detailWidth, h);

    const int left = m_hiddenBackBtn ? 0 : kBackButtonWidth;
    const int right = m_hiddenDetailBtn ? 0 : detailWidth;
    // Both sides take the larger margin so the title stays centred: with a left of 44 and a right
    // of 80, the title gets 80 on each side.
    const int side = qMax(kTitleMargin, qMax(left, right));
    const int room = qMax(0, width() - 2 * side);
    title_label->setGeometry(side, top, room, h);

    // The title text's own width, not its label's, decides where the back text must stop.
    const int titleWidth = qMin(room, textWidth(title_label));
    // A centred title starts at (width - titleWidth)/2: on a 375 bar with a 100-wide title it
    // starts at 137, and the back text ends kTitleGap before that. With no title, the back text
    // runs up to the right side's reserved width.
    const int backEnd =
        titleWidth > 0 ? (width() - titleWidth) / 2 - kTitleGap : width() - right - kTitleGap;
    const int wholeBack = textWidth(back_title);
    // This is negative when the title reaches the back text's start, and the check below then
    // makes it 0.
    int backWidth = qMin(wholeBack, backEnd - m_backtitleLeading);
    // Cut to less than a character and its "…", the back text says nothing: it makes way.
    if (backWidth < wholeBack && backWidth < 2 * back_title->fontMetrics().height())
        backWidth = 0;
    back_title->setGeometry(m_backtitleLeading, top, backWidth, h);
}

void BaseNavigationBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void BaseNavigationBar::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    // The base colour fills the whole widget, and the gradient covers only its top kHeight.
    painter.fillRect(rect(), m_baseColor);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, ui::gradientStartColor());
    gradient.setColorAt(1, ui::gradientEndColor());
    painter.fillRect(QRect(0, 0, width(), kHeight), gradient);
}

// Drawn in 24×24 logical units on a pixmap sized for the device pixel ratio, so the chevron stays
// sharp; its points open to the right, giving a left-pointing arrow.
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
    // The style sheet gives the texts their fonts once the bar is first shown.
    if (event->type() == QEvent::FontChange &&
        (watched == title_label || watched == back_title || watched == detail_btn))
        layoutParts();
    if (watched == back_title && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A release counts as a tap only for the left button and inside the back text; every
        // release is consumed.
        if (mouse->button() == Qt::LeftButton &&
            back_title->rect().contains(mouse->position().toPoint()))
            backTitleTapped();
        return true;
    }
    // Swallowing the press keeps it from propagating to the bar.
    if (watched == back_title && event->type() == QEvent::MouseButtonPress)
        return true;
    return QWidget::eventFilter(watched, event);
}

void BaseNavigationBar::backBtnTapped() {
    // A delegate that answers backBtnClick replaces the default. Otherwise the owning screen is
    // popped from its navigation stack or, without one, dismissed.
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

// The back text only asks the delegate; if the delegate does not answer, nothing happens.
void BaseNavigationBar::backTitleTapped() {
    if (m_delegate)
        m_delegate->answered(&BasenavigationDelegate::backBtnClick);
}

void BaseNavigationBar::detailBtnTapped() {
    if (m_delegate)
        m_delegate->answered(&BasenavigationDelegate::detailBtnClick);
}
