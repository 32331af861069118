// The invitation screen: its merchant filter ("user/recommendProfit/mch/get"), the profit records
// with their total ("user/recommendProfit/get", pages), a merchant picked, and the invitation
// link ("user/recomendInfo/get") shared.
#include "account/invitations/MyInvitationViewController.h"
#include "app/RootViewController.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/services/ShareSheet.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"
#include "ui/PagedRecordList.h"

#include <QLabel>
#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    const QList<QByteArray> parts = fuzz::parts(data, size);
    fuzz::answer(QStringLiteral("user/recommendProfit/mch/get"), parts.value(0));
    fuzz::answer(QStringLiteral("user/recommendProfit/get"), parts.value(1));
    fuzz::answer(QStringLiteral("user/recomendInfo/get"), parts.value(2));
    QVBUserInfo::shareUserInfos()->setCurrentLogined(true);
    auto* screen = new MyInvitationViewController;
    root->pushViewController(screen, false);
    fuzz::settle();

    kit::CollectionView* grid = screen->collectionView;
    const auto cardsMatch = [&] {
        return grid->numberOfItemsInSection(0) == screen->records()->count();
    };
    // The total is an amount with two decimals, or nothing while it is unknown.
    static const QRegularExpression amount(QStringLiteral("^(-?\\d+\\.\\d{2})?$"));
    FUZZ_CHECK(cardsMatch());
    FUZZ_CHECK(amount.match(screen->moneyLabel->text()).hasMatch());
    // The head entry for all merchants comes first whenever the filter has entries.
    FUZZ_CHECK(screen->mchDataSouceArray().isEmpty() ||
               screen->mchDataSouceArray().front()->mchName == QStringLiteral("所有商家"));
    fuzz::walkLists(screen);

    if (screen->mchDataSouceArray().size() >= 2 && fuzz::choice(data, size, 0)) {
        screen->select_btn(screen->selectButton);
        fuzz::settle();
        fuzz::walkLists(screen);
        screen->selectMerchant(int(screen->mchDataSouceArray().size()) - 1);
        fuzz::settle();
        FUZZ_CHECK(!screen->isDropDownOpen());
        FUZZ_CHECK(cardsMatch());
        FUZZ_CHECK(amount.match(screen->moneyLabel->text()).hasMatch());
    }
    if (kit::PullRefreshControl* footer = kit::PullRefreshControl::footer(grid)) {
        footer->beginRefreshing();
        fuzz::settle();
        FUZZ_CHECK(cardsMatch());
        fuzz::walkLists(screen);
    }
    if (fuzz::choice(data, size, 1)) {
        screen->invitationBtn();
        fuzz::settle();
        if (kit::ShareSheet* sheet = kit::ShareSheet::current())
            sheet->dismiss();
        fuzz::settle();
    }
    QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
    fuzz::finish();
    return 0;
}
