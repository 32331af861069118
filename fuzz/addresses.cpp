// The shipping addresses ("user/userInfo/address/get"): the list, then one of making an address
// the default ("user/userInfo/address/update"), changing or deleting the first
// ("user/userInfo/address/update", "user/userInfo/address/delete") or adding one
// ("user/userInfo/address/add"), and the list again.
#include "app/RootViewController.h"
#include "kit/screens/AlertView.h"
#include "kit/text/TextField.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"
#include "wallet/addresses/EditShippingAddressViewController.h"
#include "wallet/addresses/ShippingAddressListViewController.h"

namespace {

// The addresses, then the add row.
bool rowsMatch(ShippingAddressListViewController* screen) {
    // There is one row more than the addresses held, for the add row; for example, 3 addresses
    // give 4 rows.
    return screen->tableView()->numberOfRowsInSection(0) == screen->dataSouceArray().size() + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    const QList<QByteArray> parts = fuzz::parts(data, size);
    // Each request gets its own part of the input; parts.value gives an empty QByteArray when the
    // input has fewer parts, so even a short input answers every request.
    fuzz::answer(QStringLiteral("user/userInfo/address/get"), parts.value(0));
    fuzz::answer(QStringLiteral("user/userInfo/address/update"), parts.value(1));
    fuzz::answer(QStringLiteral("user/userInfo/address/add"), parts.value(2));
    fuzz::answer(QStringLiteral("user/userInfo/address/delete"), parts.value(3));
    // The session is marked logged in with a token before the list is pushed, so the screen starts
    // from a logged-in session.
    QVBUserInfo::shareUserInfos()->setCurrentLogined(true);
    QVBUserInfo::shareUserInfos()->setToken(QStringLiteral("token"));

    auto* list = new ShippingAddressListViewController;
    root->pushViewController(list, false);
    fuzz::settle();
    fuzz::walkLists(list);
    FUZZ_CHECK(rowsMatch(list));

    // The addresses are held by value before any action, so the picks below use the list as it was
    // first fetched.
    const ShippingAddressList addresses = list->dataSouceArray();
    // Two input bits pick the path: both set makes the last address the default; only the first
    // opens the first address's form, where the second bit decides between the detail button and
    // saving; otherwise, or with no addresses, a new address is added.
    const bool first = fuzz::choice(data, size, 0);
    const bool second = fuzz::choice(data, size, 1);
    if (!addresses.isEmpty() && first && second) {
        list->askToMakeDefault(addresses.last());
        if (kit::AlertView* alert = fuzz::shownAlert()) {
            // The screen hears button 1 before the alert is dismissed, in the order a tap gives.
            list->alertViewClickedButtonAtIndex(alert, 1);
            alert->dismissWithClickedButtonIndex(1, false);
        }
    } else if (!addresses.isEmpty() && first) {
        list->didSelectRowAtIndexPath(list->tableView(), {0, 0});
        fuzz::settle();
        // If the form is not on top, qobject_cast gives null and the form steps are skipped.
        if (auto* form =
                qobject_cast<EditShippingAddressViewController*>(root->topViewController())) {
            if (second) {
                form->detailBtnClick();
                if (kit::AlertView* alert = fuzz::shownAlert()) {
                    form->alertViewClickedButtonAtIndex(alert, 1);
                    alert->dismissWithClickedButtonIndex(1, false);
                }
            } else {
                form->sure_btn();
            }
        }
    } else {
        list->addAddress();
        fuzz::settle();
        if (auto* form =
                qobject_cast<EditShippingAddressViewController*>(root->topViewController())) {
            // The form is filled with a complete address, with the city set through the picker
            // callback, before sure_btn submits it.
            form->shippingPersonTF->setText(QStringLiteral("王五"));
            form->cityPickerView(form->cityPicker(), QStringLiteral("北京市"),
                                 QStringLiteral("北京市"), QString());
            form->detailAddressTF->setText(QStringLiteral("建国路100号"));
            form->ZipCodeTF->setText(QStringLiteral("100020"));
            form->phoneTF->setText(QStringLiteral("13900139000"));
            form->sure_btn();
        }
    }
    fuzz::settle();
    fuzz::walkLists(root);
    // The list is fetched again after the action, so the row check below runs against the
    // refreshed addresses.
    list->addressRequest();
    fuzz::settle();
    fuzz::walkLists(list);
    FUZZ_CHECK(rowsMatch(list));
    fuzz::finish();
    return 0;
}
