/*
 * Builds the screen that covers the withdrawal form after a success: a MoView disc centred in a
 * top band, a wrapped message and a round "完成" button that pops the owning controller. The
 * constructor creates and styles the children, then calls buttonAction, which keeps the button
 * deaf to taps until the mark's success callback turns taps back on. resizeEvent places everything
 * from the view's width, while the button's side comes from the screen width.
 */
#include "wallet/withdrawal/WithDrawalResultView.h"

#include "kit/drawing/View.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/ViewController.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"
#include "ui/Colors.h"
#include "ui/RoundedBox.h"
#include "ui/ViewHelpers.h"
#include "ui/WalletButton.h"
#include "wallet/result/MoView.h"

#include <QLabel>
#include <QPainter>

namespace {

// Side of the square button, taken as a fixed fraction of the screen width rather than of this
// view, so resizing the view never changes it. Both corner radii below use half of it, which turns
// the square into a circle.
qreal sureSide() {
    return kit::Window::screenSize().width() * 0.2535059331175836;
}

} // namespace

WithDrawalResultView::WithDrawalResultView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("WithDrawalResultView"));
    moView = kit::named<QWidget>(QStringLiteral("moView"), this);
    // Created with an empty rect, so its size comes from MoView itself. The next line reads
    // height() straight after construction, so the ends are fully rounded only if MoView already
    // has its size by then.
    anmintionView = kit::named<MoView>(QStringLiteral("anmintionView"), QRect(), moView);
    anmintionView->setBackgroundColor(ui::systemOrangeColor());
    anmintionView->setCornerRadius(anmintionView->height() / 2.0);

    alerLabel = kit::named<kit::Label>(QStringLiteral("alerLabel"),
                                       QStringLiteral("提现申请已提交，请等待审核"), this);
    alerLabel->setAlignment(Qt::AlignCenter);
    alerLabel->setWordWrap(true);

    sureView = kit::named<RoundedBox>(QStringLiteral("sureView"), this);
    sureView->setCornerRadius(sureSide() * 0.5);
    sure_btn =
        kit::named<WalletButton>(QStringLiteral("sureBtn"), QStringLiteral("完成"), sureView);
    sure_btn->setFillColor(ui::accentColor());
    sure_btn->setTitleColor(Qt::white);
    sure_btn->setCornerRadius(sureSide() * 0.5);
    QFont buttonFont = sure_btn->font();
    buttonFont.setPixelSize(18);
    sure_btn->setFont(buttonFont);
    connect(sure_btn, &QPushButton::clicked, this, &WithDrawalResultView::sureBtn);

    // The mark starts as soon as the view exists, before its first layout. resizeEvent later
    // recentres the disc wherever the band ends up.
    buttonAction();
}

WithDrawalResultView::~WithDrawalResultView() = default;

void WithDrawalResultView::buttonAction() {
    // The view comes up where the finger that confirmed may still be tapping: "完成" takes taps
    // only once the mark has drawn, so a quick second tap cannot close the view unseen.
    sure_btn->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    anmintionView->startLoading();
    anmintionView->success(
        [this] { sure_btn->setAttribute(Qt::WA_TransparentForMouseEvents, false); });
}

// Pops only while the owning controller is on top of its stack, so a second click arriving after
// the pop does nothing. Without an owner or a navigation controller the click is ignored.
void WithDrawalResultView::sureBtn() {
    kit::ViewController* form = ui::owningViewController(this);
    kit::NavigationController* navigation = form ? form->navigationController() : nullptr;
    if (navigation && navigation->topViewController() == form)
        navigation->popViewControllerAnimated(true);
}

void WithDrawalResultView::paintEvent(QPaintEvent*) {
    // An opaque fill of the whole rect, so the form this view covers does not show through.
    QPainter(this).fillRect(rect(), ui::screenBackgroundColor());
}

void WithDrawalResultView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    // The band sits 40 px down and is 120 px tall. The disc is centred inside it: with width 375
    // its x is (375 − disc width) / 2.
    moView->setGeometry(0, 40, w, 120);
    anmintionView->move((moView->width() - anmintionView->width()) / 2,
                        (moView->height() - anmintionView->height()) / 2);
    alerLabel->setGeometry(20, moView->geometry().bottom() + 10, w - 40, 40);
    // Rounds the fractional side to the nearest pixel. For a 375-wide screen the side is about
    // 95.06, which becomes 95.
    const int side = int(sureSide() + 0.5);
    sureView->setGeometry((w - side) / 2, alerLabel->geometry().bottom() + 40, side, side);
    sure_btn->setGeometry(sureView->rect());
}
