/*
 * Shows three wallet sums from the shared session, an optional notice line and a four-row table of
 * wallet entries. updataInfo reads the session, fills the sums and rows, sizes the notice and lays
 * the page out again. layoutPage stacks the sums panel, the notice and the table from top to
 * bottom, so it must run after alerHeight changes. Picking a row goes through openRow, which
 * pushes either a record screen of a chosen type or the invitation screen, clearing that row's
 * count in the session first where it has one.
 */
#include "wallet/menu/MyWalletView.h"

#include "kit/core/Money.h"
#include "kit/drawing/View.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/Label.h"
#include "session/QVBUserInfo.h"
#include "ui/AmountLabel.h"
#include "ui/Colors.h"
#include "ui/MyWalletTableViewCell.h"
#include "ui/ScreenHooks.h"
#include "ui/ViewHelpers.h"
#include "wallet/records/MyWalletDetailViewController.h"

#include <QLabel>
#include <QPainter>

namespace {

kit::Money amount(const QString& text) {
    return kit::Money::fromText(text);
}

} // namespace

MyWalletView::MyWalletView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("MyWalletView"));
    tableview =
        kit::named<kit::TableView>(QStringLiteral("tableview"), kit::TableView::Style::Plain, this);
    tableview->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    tableview->setDataSource(this);
    tableview->setDelegate(this);
    tableview->setBackgroundColor(Qt::transparent);

    showMoneyView = kit::named<QWidget>(QStringLiteral("showMoneyView"), this);
    const QStringList captions = {QStringLiteral("可提现余额(元)"), QStringLiteral("预计返现(元)"),
                                  QStringLiteral("累计消费(元)")};
    QList<QLabel*> sums;
    // Each caption gets an amount label. The amounts are taken back out of sums by position below,
    // so their order follows captions.
    for (const QString& text : captions) {
        auto* sum = new AmountLabel(showMoneyView);
        sum->setAlignment(Qt::AlignCenter);
        sums.append(sum);
        auto* caption = kit::named<kit::Label>(QStringLiteral("sumCaption"), text, showMoneyView);
        caption->setAlignment(Qt::AlignCenter);
        m_captions.append(caption);
    }
    aviableBalance_label = sums.at(0);
    aviableBalance_label->setObjectName(QStringLiteral("aviableBalance_label"));
    totalExpectAmount_label = sums.at(1);
    totalExpectAmount_label->setObjectName(QStringLiteral("totalExpectAmount_label"));
    totalConsumeAmount_label = sums.at(2);
    totalConsumeAmount_label->setObjectName(QStringLiteral("totalConsumeAmount_label"));

    alerLabel =
        kit::named<kit::Label>(QStringLiteral("alerLabel"),
                               QStringLiteral("您有一笔返现正在入账中，到账后计入预计返现"), this);
    alerLabel->setAlignment(Qt::AlignCenter);

    // Keeps the table beneath the sums panel and the notice wherever they overlap.
    tableview->lower();
    updataInfo();
}

MyWalletView::~MyWalletView() = default;

// Every amount is exact: sums of cents, never of floating-point numbers.
void MyWalletView::updataInfo() {
    const QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    aviableBalance_label->setText(amount(session->aviableBalance()).toString());
    const kit::Money expected = amount(session->totalExpectAmount());
    const kit::Money waiting = amount(session->wiatJoinAmunt());
    // The shown expected cashback includes the amount still waiting to be credited: 12.50 expected
    // and 3.00 waiting show 15.50.
    totalExpectAmount_label->setText((expected + waiting).toString());
    // The notice shows only when something is waiting and nothing is expected yet. Expected 0 with
    // 3.00 waiting shows it; expected 1.00 hides it.
    const bool notice = waiting > kit::Money() && expected.isZero();
    alerLabel->setVisible(notice);
    // layoutPage reads alerHeight, so it is set before the call below. A value of 0 collapses the
    // notice and moves the table up.
    alerHeight = notice ? kNoticeHeight : 0;
    totalConsumeAmount_label->setText(amount(session->totalConsumeAmount()).toString());

    auto row = [](const QString& title, const QString& image, const QString& count) {
        return MyWalletViewModel::dataWithDic({{QStringLiteral("titel"), title},
                                               {QStringLiteral("image_name"), image},
                                               {QStringLiteral("count"), count}});
    };
    // The order matters: openRow switches on these indexes, 0 to 3.
    datasouceArray = {
        row(QStringLiteral("账户返现"), QStringLiteral("icon_account-consumption"),
            session->feedbackCount()),
        row(QStringLiteral("账户消费"), QStringLiteral("iconfont-xiaofeijilu"),
            QStringLiteral("0")),
        row(QStringLiteral("账户提现"), QStringLiteral("icon_account-withdrawal"),
            session->withdrawCount()),
        row(QStringLiteral("我的邀请"), QStringLiteral("icon_invite"), QStringLiteral("0")),
    };
    layoutPage();
    tableview->reloadData();
}

kit::TableViewCell* MyWalletView::cellForRowAtIndexPath(kit::TableView* tableView,
                                                        const kit::IndexPath& indexPath) {
    // QList::value gives a null model for a row outside the list instead of asserting.
    return MyWalletTableViewCell::cellForRow(tableView, datasouceArray.value(indexPath.row));
}

qreal MyWalletView::heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) {
    return MyWalletTableViewCell::kRowHeight;
}

void MyWalletView::didSelectRowAtIndexPath(kit::TableView* tableView,
                                           const kit::IndexPath& indexPath) {
    // Deselects first so the row isn't left highlighted.
    tableView->deselectRowAtIndexPath(indexPath);
    openRow(indexPath.row);
}

void MyWalletView::openRow(int row) {
    kit::ViewController* owner = ui::owningViewController(this);
    kit::NavigationController* navigation = owner ? owner->navigationController() : nullptr;
    // Nothing happens when the view has no owning screen inside a navigation stack.
    if (!navigation)
        return;
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    int selectType = 0;
    switch (row) {
    case 0:
        // Clears the cashback count in the session. The row shows the new count only after the
        // next updataInfo, since the rows aren't rebuilt here.
        session->setFeedbackCount(QStringLiteral("0"));
        selectType = 1;
        break;
    case 1:
        selectType = 2;
        break;
    case 2:
        session->setWithdrawCount(QStringLiteral("0"));
        selectType = 3;
        break;
    case 3:
        // The invitation screen is pushed through ScreenHooks with the owner, not as a record
        // screen.
        ScreenHooks::pushInvitationController(owner);
        return;
    default:
        return;
    }
    // selectType 1, 2 or 3 picks the cashback, consumption or withdrawal records.
    auto* records = new MyWalletDetailViewController;
    records->setSelectType(selectType);
    navigation->pushViewController(records, true);
}

void MyWalletView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), ui::screenBackgroundColor());
}

void MyWalletView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPage();
}

void MyWalletView::layoutPage() {
    const int w = width();
    showMoneyView->setGeometry(0, 0, w, kSumsHeight);
    // Three equal columns: a 320 width gives 106 each, leaving 2 pixels spare at the right.
    const int column = w / 3;
    const QList<QLabel*> sums = {aviableBalance_label, totalExpectAmount_label,
                                 totalConsumeAmount_label};
    for (int i = 0; i < 3; ++i) {
        // Amounts are inset 4 on each side of their column; captions span the whole column.
        sums.at(i)->setGeometry(i * column + 4, 16, column - 8, 32);
        m_captions.at(i)->setGeometry(i * column, 50, column, 18);
    }
    alerLabel->setGeometry(0, kSumsHeight, w, alerHeight);
    const int top = kSumsHeight + alerHeight;
    // The table is inset 10 at both sides and takes the rest of the height below the sums and the
    // notice, from y 86 + 18 = 104 when the notice shows.
    tableview->setGeometry(10, top, std::max(0, w - 20), std::max(0, height() - top));
}
