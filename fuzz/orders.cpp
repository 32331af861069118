// The customer's orders: the unpaid list ("user/order/get") with paying or cancelling its first
// order ("user/order/confirm"), or the cancelled or completed list; first page, next page, reload.
#include "app/RootViewController.h"
#include "kit/screens/AlertView.h"
#include "kit/text/TextField.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"
#include "ui/RoundedBox.h"
#include "wallet/orders/MyOrderYetCancelViewController.h"
#include "wallet/orders/PayView.h"
#include "wallet/orders/WaitPayViewController.h"

namespace {

// Every row of a list holds one order of its screen.
template <class Screen> bool rowsMatch(Screen* screen) {
    kit::TableView* table = screen->tableView();
    return table->numberOfRowsInSection(0) == screen->dataSouceArray().size();
}

} // namespace

// Choice 0 picks the cancelled or completed list, which returns early; otherwise the unpaid list
// runs, then possibly a pay or cancel of its first order, and ends with the same
// next-page-and-reload pass.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    const QList<QByteArray> parts = fuzz::parts(data, size);
    // Part 0 answers every list request, first pages and later ones alike; part 1 answers the pay
    // or cancel confirmation.
    fuzz::answer(QStringLiteral("user/order/get"), parts.value(0));
    fuzz::answer(QStringLiteral("user/order/confirm"), parts.value(1));
    QVBUserInfo::shareUserInfos()->setCurrentLogined(true);
    QVBUserInfo::shareUserInfos()->setToken(QStringLiteral("token"));

    if (fuzz::choice(data, size, 0)) {
        auto* screen = new MyOrderYetCancelViewController;
        // Choice 1 is read again in the unpaid branch to pick paying over cancelling; the two
        // branches never both run, so the reuse is harmless.
        const bool completed = fuzz::choice(data, size, 1);
        screen->setSelectType(completed ? MyOrderYetCancelViewController::kCompleted
                                        : MyOrderYetCancelViewController::kCancelled);
        screen->setOrderTitle(completed ? QStringLiteral("已完成") : QStringLiteral("已取消"));
        root->pushViewController(screen, false);
        fuzz::settle();
        FUZZ_CHECK(rowsMatch(screen));
        fuzz::walkLists(screen);
        fuzz::pullUpThenDown(screen->tableView(), screen, [&] { return rowsMatch(screen); });
        fuzz::finish();
        return 0;
    }

    auto* screen = new WaitPayViewController;
    root->pushViewController(screen, false);
    fuzz::settle();
    FUZZ_CHECK(rowsMatch(screen));
    fuzz::walkLists(screen);
    // A copy of the list as first shown, so the first order stays the one acted on even if the
    // answer reloads the list.
    const OrderList orders = screen->dataSouceArray();
    // On an empty list neither action runs; only the pull at the end is exercised.
    if (!orders.isEmpty() && fuzz::choice(data, size, 1)) {
        screen->showPayView(orders.first());
        PayView* overlay = screen->payView();
        // The password is fixed, so only part 1 decides how the payment is answered.
        overlay->password_tf->setText(QStringLiteral("123456"));
        overlay->sureBtnAction();
        fuzz::settle();
        // Whatever the answer, the overlay shows one state at a time.
        FUZZ_CHECK(!(overlay->isWrongPasswordShown() && overlay->successView->isVisible()));
        FUZZ_CHECK(rowsMatch(screen));
        fuzz::walkLists(screen);
    } else if (!orders.isEmpty()) {
        screen->askToCancel(orders.first());
        // With no alert shown, nothing is confirmed and the list is only rechecked.
        if (kit::AlertView* alert = fuzz::shownAlert()) {
            screen->alertViewClickedButtonAtIndex(alert, 1);
            alert->dismissWithClickedButtonIndex(1, false);
        }
        fuzz::settle();
        FUZZ_CHECK(rowsMatch(screen));
        fuzz::walkLists(screen);
    }
    fuzz::pullUpThenDown(screen->tableView(), screen, [&] { return rowsMatch(screen); });
    fuzz::finish();
    return 0;
}
