// The user information that the Mine tab asks for each time it shows ("user/userBaseInfo/get")
// and the first page of its message page ("user/message/get"): the header, the badges, the wallet
// page's sums, then a page (the messages, the orders, or the withdrawal page's card).
#include "account/messages/MessageTable.h"
#include "account/messages/MyMessageView.h"
#include "account/mine/MineViewController.h"
#include "app/RootViewController.h"
#include "kit/core/Money.h"
#include "kit/screens/TabBarController.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"
#include "ui/BadgeText.h"
#include "ui/HomeVerticalBtn.h"
#include "wallet/menu/MyWalletView.h"
#include "wallet/withdrawal/MyWithDrawalView.h"
#include "wallet/withdrawal/WithDrawalTableViewCell.h"

#include <QJsonObject>
#include <QLabel>

namespace {

// An amount as the app writes amounts ("860.50"), whatever the answer held.
bool isAmount(const QLabel* label) {
    const std::optional<kit::Money> money = kit::Money::parse(label->text());
    return money && money->toString() == label->text();
}

// The wallet page's sums are amounts.
void checkSums(MyWalletView* wallet) {
    FUZZ_CHECK(isAmount(wallet->aviableBalance_label));
    FUZZ_CHECK(isAmount(wallet->totalExpectAmount_label));
    FUZZ_CHECK(isAmount(wallet->totalConsumeAmount_label));
}

// The withdrawal page's card shows a bound card's number masked: its first four and last three
// characters at most, whatever the answer held.
void checkCard(QWidget* page) {
    for (WithDrawalTableViewCell* cell : page->findChildren<WithDrawalTableViewCell*>()) {
        const QString shown = cell->card_label->text();
        if (shown.size() <= 7)
            continue;
        qsizetype plain = 0;
        for (QChar c : shown)
            plain += c != u'*' && c != u' ';
        FUZZ_CHECK(plain <= 7);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kit::TabBarController* tabs = fuzz::root()->mainTabBarController();
    const QList<QByteArray> parts = fuzz::parts(data, size);
    fuzz::answer(QStringLiteral("user/userBaseInfo/get"), parts.value(0));
    fuzz::answer(QStringLiteral("user/message/get"), parts.value(1));
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    session->setUserinfoWithdic(QJsonObject{{QStringLiteral("token"), QStringLiteral("fuzz")}});
    session->setCurrentLogined(true);
    tabs->setSelectedIndex(2);
    fuzz::settle();

    auto* mine = qobject_cast<MineViewController*>(tabs->viewControllers().value(2));
    FUZZ_CHECK(mine != nullptr);
    // The session keeps the token it asked with, whatever the answer holds.
    FUZZ_CHECK(session->token() == QLatin1String("fuzz") || !session->currentLogined());
    // The wallet's badge is a whole number when it shows, "99+" beyond two digits.
    HomeVerticalBtn* wallet = mine->items.at(MineViewController::Wallet);
    bool number = false;
    wallet->alerTitle().toLongLong(&number);
    FUZZ_CHECK(!wallet->alerLabel->isVisibleTo(mine) ||
               (number && wallet->alerLabel->text() == ui::badgeCount(wallet->alerTitle())));
    if (mine->myWalletView)
        checkSums(mine->myWalletView);

    if (fuzz::choice(data, size, 0)) {
        mine->itemAction(MineViewController::kItemTagBase + MineViewController::Messages);
        fuzz::settle();
        FUZZ_CHECK(session->messageCount() == QLatin1String("0"));
        MyMessageView* page = mine->myMessageView;
        FUZZ_CHECK(page != nullptr);
        FUZZ_CHECK(page->tableView()->numberOfRowsInSection(0) ==
                   page->messages()->list()->count());
    } else {
        mine->itemAction(MineViewController::kItemTagBase + (fuzz::choice(data, size, 1)
                                                                 ? MineViewController::Orders
                                                                 : MineViewController::Withdrawal));
        fuzz::settle();
        if (mine->myWithDrawalView)
            checkCard(mine->myWithDrawalView);
    }
    fuzz::walkLists(fuzz::window());
    mine->itemAction(MineViewController::kItemTagBase + MineViewController::Wallet);
    tabs->setSelectedIndex(0);
    session->setCurrentLogined(false);
    fuzz::finish();
    return 0;
}
