/*
 * Builds and drives the withdrawal page's single row: a tappable card box, a pill-shaped withdraw
 * button and a wrapped notice. awakeFromNib styles the pieces and calls fill, which reads the
 * binding state from the session singleton and sets the texts, the chevron's visibility and
 * whether the button is enabled. Taps reach the card box through the event filter and the button
 * through its clicked signal; both go through push, which hands a new screen to the owning
 * controller's navigation stack. rowHeight is static, so the table can size the row from the
 * screen width alone, using the same spacing constants resizeEvent lays out with.
 */
#include "wallet/withdrawal/WithDrawalTableViewCell.h"

#include "kit/drawing/View.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"
#include "session/QVBUserInfo.h"
#include "ui/Colors.h"
#include "ui/Images.h"
#include "ui/RoundedBox.h"
#include "ui/TextHelpers.h"
#include "ui/ViewHelpers.h"
#include "ui/WalletButton.h"
#include "ui/WrappingLabel.h"
#include "wallet/bankcard/BingdingCardViewController.h"
#include "wallet/withdrawal/WithDrawalViewController.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Vertical spacing shared by rowHeight and resizeEvent. Changing a value here moves the layout and
// the height the table reserves together, which keeps the two in step.
constexpr int kTop = 8;
constexpr int kCardHeight = 50;
constexpr int kCardToButton = 15;
constexpr int kButtonToNotice = 30;
constexpr int kBottom = 30;

// Button height from the screen width, where the 80 matches the 40 px inset on each side of the
// button in resizeEvent. For 375: (375 − 80) / 6 ≈ 49.17, which resizeEvent rounds to 49.
qreal pillHeight(qreal screenWidth) {
    return (screenWidth - 80) / 6;
}

// rowHeight measures the notice in this font, built only from kNoticeFontPixels with the other
// settings left at their defaults.
QFont noticeFont() {
    QFont font;
    font.setPixelSize(WithDrawalTableViewCell::kNoticeFontPixels);
    return font;
}

// The chevron beside "添加", drawn in the detail colour.
QPixmap chevron() {
    // A transparent 10×16 pixmap with a 2-pixel polyline from (2,2) to (8,8) and back to (2,14): a
    // right-pointing arrow kept inside the margins so the round caps are not clipped.
    QPixmap picture(QSize(10, 16));
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ui::secondaryTextColor(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(2, 2), QPointF(8, 8), QPointF(2, 14)}));
    return picture;
}

} // namespace

WithDrawalTableViewCell::WithDrawalTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    cardView = kit::named<RoundedBox>(QStringLiteral("cardView"), contentView());
    // The cell filters the card box's mouse events itself, so the whole box behaves as a button
    // without being one.
    cardView->installEventFilter(this);
    card_label = kit::named<kit::Label>(QStringLiteral("card_label"), cardView);
    detail_label = kit::named<kit::Label>(QStringLiteral("detail_label"), cardView);
    detail_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rightBtn = kit::named<kit::Label>(QStringLiteral("rightBtn"), cardView);
    rightBtn->setPixmap(chevron());
    rightBtn->setAlignment(Qt::AlignCenter);
    // The three labels pass mouse events through, so presses on them land on cardView and reach
    // the filter.
    for (QLabel* label : {card_label, detail_label, rightBtn})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    commit_view = kit::named<RoundedBox>(QStringLiteral("commit_view"), contentView());
    commit_btn =
        kit::named<WalletButton>(QStringLiteral("commit_btn"), QStringLiteral("提现"), commit_view);
    QFont buttonFont = commit_btn->font();
    buttonFont.setPixelSize(17);
    commit_btn->setFont(buttonFont);
    connect(commit_btn, &QPushButton::clicked, this, &WithDrawalTableViewCell::commit_btnTapped);

    notice_label = kit::named<WrappingLabel>(QStringLiteral("notice_label"), contentView());
    notice_label->setWordWrap(true);
    notice_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notice_label->setText(noticeText());
}

WithDrawalTableViewCell::~WithDrawalTableViewCell() = default;

QString WithDrawalTableViewCell::noticeText() {
    return QStringLiteral("每位用户只能使用一个科维兰账户并绑定该用户名下银行卡进行提现等操作,"
                          "如有违反，将对该用户名下所有账号进行冻结处理，无法参与返现，"
                          "由此造成的后果由用户自行承担");
}

// Worked example for width 375: the notice is wrapped to 355 px, then 50 + 8 + 15 + 30 + 49.17 +
// 30 = 182.17 is added to its height.
qreal WithDrawalTableViewCell::rowHeight(qreal screenWidth) {
    const qreal notice =
        ui::boundingRectWithSize(noticeText(), QSizeF(screenWidth - 20, 1e6), noticeFont())
            .height();
    return notice + kCardHeight + kTop + kCardToButton + kButtonToNotice + pillHeight(screenWidth) +
           kBottom;
}

// Keeps the first 4 and last 3 characters. For example, 19 digits "6222021234567890123" mask
// indices 4 to 15 and give "6222 **** **** **** 123". A 7-character number masks nothing (the loop
// runs from 4 to below 4) but is still grouped: "1234567" becomes "1234 567".
QString WithDrawalTableViewCell::normalNumToBankNum(const QString& number) {
    if (number.size() <= 6)
        return number;
    QString masked = number;
    for (qsizetype i = 4; i < masked.size() - 3; ++i)
        masked[i] = u'*';
    QStringList groups;
    for (qsizetype i = 0; i < masked.size(); i += 4)
        groups.append(masked.mid(i, 4));
    return groups.join(u' ');
}

// Every corner radius comes from the same screen-width formula as the height resizeEvent gives the
// button, so the pill ends stay round. fill runs here, so the row shows session data as soon as it
// is woken.
void WithDrawalTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    const qreal width = kit::Window::screenSize().width();
    commit_view->setCornerRadius(pillHeight(width) * 0.5);
    commit_btn->setCornerRadius(pillHeight(width) * 0.5);
    cardView->setCornerRadius(8);
    cardView->setFillColor(Qt::white);
    commit_btn->setFillColor(ui::accentColor());
    commit_btn->setTitleColor(Qt::white, ui::screenBackgroundColor());
    commit_btn->setDisabledBackground(ui::imageNamed(QStringLiteral("btn_1_dis")));
    fill();
}

// The row reads the card from the session on every fill, so a card bound a moment ago shows at
// the page's next reload whether the table reuses this cell or makes a new one.
void WithDrawalTableViewCell::fill() {
    const QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    // Only the exact string "1" counts as bound. Any other value, including an empty one, shows
    // the add prompt and disables the withdraw button.
    if (session->bindingFlag() == QLatin1String("1")) {
        card_label->setText(normalNumToBankNum(session->bankAccount()));
        detail_label->setText(session->bankAccountRealName());
        rightBtn->setHidden(true);
        commit_btn->setEnabled(true);
    } else {
        card_label->setText(QStringLiteral("银行卡"));
        detail_label->setText(QStringLiteral("添加"));
        rightBtn->setHidden(false);
        commit_btn->setEnabled(false);
    }
    // Relaid after the chevron's visibility changes, because that decides how wide detail_label
    // may be.
    layoutCard();
}

void WithDrawalTableViewCell::commit_btnTapped() {
    push(new WithDrawalViewController);
}

void WithDrawalTableViewCell::detail_btnTapped() {
    // Checks the session at tap time rather than the shown labels, so a card bound after the last
    // fill still blocks a second binding form.
    if (QVBUserInfo::shareUserInfos()->bindingFlag() == QLatin1String("1"))
        return;
    push(new BingdingCardViewController);
}

// Takes ownership of screen: when no navigation controller is found it deletes it, so callers can
// pass a fresh new object either way.
void WithDrawalTableViewCell::push(kit::ViewController* screen) {
    kit::ViewController* owner = ui::owningViewController(this);
    kit::NavigationController* navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation) {
        delete screen;
        return;
    }
    navigation->pushViewController(screen, true);
}

bool WithDrawalTableViewCell::eventFilter(QObject* watched, QEvent* event) {
    // A release counts as a tap only with the left button and inside the box, so sliding off the
    // box before lifting cancels it. Presses and releases on the box, whatever the button, are
    // swallowed here.
    if (watched == cardView && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            cardView->rect().contains(mouse->position().toPoint()))
            detail_btnTapped();
        return true;
    }
    if (watched == cardView && event->type() == QEvent::MouseButtonPress)
        return true;
    return BaseTableViewCell::eventFilter(watched, event);
}

void WithDrawalTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    const int w = width();
    // The pill height uses the screen width, like rowHeight, rather than the cell's own width.
    const qreal pill = pillHeight(kit::Window::screenSize().width());
    cardView->setGeometry(10, kTop, w - 20, kCardHeight);
    commit_view->setGeometry(40, kTop + kCardHeight + kCardToButton, std::max(0, w - 80),
                             int(pill + 0.5));
    commit_btn->setGeometry(commit_view->rect());
    // The +1 is needed because QRect::bottom() is top + height − 1, so this is the first pixel
    // below the button, plus the gap.
    const int noticeTop = commit_view->geometry().bottom() + 1 + kButtonToNotice;
    // The std::max clamps stop a row shorter than its contents from giving the label a negative
    // height.
    notice_label->setGeometry(10, noticeTop, std::max(0, w - 20),
                              std::max(0, height() - noticeTop - kBottom + 4));
    layoutCard();
}

// Worked example with a 355-wide box: rightBtn sits at x 330; card_label spans 15 plus 217 (177 +
// 40), so its right edge is 231. detail_label then starts at 236 and is 104 wide with the chevron
// hidden (ending at 340), or 89 with it shown (ending at 325).
void WithDrawalTableViewCell::layoutCard() {
    const int w = cardView->width();
    const int h = cardView->height();
    rightBtn->setGeometry(w - 25, 0, 15, h);
    const int detailRight = rightBtn->isHidden() ? w - 15 : w - 30;
    card_label->setGeometry(15, 0, std::max(0, w / 2 + 40), h);
    detail_label->setGeometry(card_label->geometry().right() + 5, 0,
                              std::max(0, detailRight - card_label->geometry().right() - 5), h);
}
