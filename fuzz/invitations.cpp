// The invitations: the recommended merchants of the drop-down ("user/recommendProfit/mch/get",
// first part of an input) and the profit records ("user/recommendProfit/get", second part), then,
// as the input chooses, the records of the last merchant of the drop-down.
#include "account/invitations/MyInvitationViewController.h"
#include "app/RootViewController.h"
#include "kit/TableView.h"
#include "support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    fuzz::logIn();
    const QList<QByteArray> parts = fuzz::parts(data, size);
    fuzz::answer(QStringLiteral("user/recommendProfit/mch/get"), parts.value(0));
    fuzz::answer(QStringLiteral("user/recommendProfit/get"), parts.value(1));
    auto* screen = new MyInvitationViewController;
    root->pushViewController(screen, false);
    fuzz::settle();
    fuzz::pageThrough(screen->records(), screen);
    if (fuzz::choice(data, size, 0)) {
        screen->select_btn(nullptr);
        fuzz::settle();
        fuzz::walkLists(screen);
        auto* dropDown = screen->findChild<kit::TableView*>(QStringLiteral("merchantDropDown"));
        if (dropDown && dropDown->isVisible() && dropDown->numberOfRowsInSection(0) > 0) {
            screen->selectMerchant(dropDown->numberOfRowsInSection(0) - 1);
            fuzz::settle();
            fuzz::pageThrough(screen->records(), screen);
        }
    }
    fuzz::finish();
    return 0;
}
