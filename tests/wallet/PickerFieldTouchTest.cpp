#include "OrdersFixture.h"

#include "kit/text/TextField.h"
#include "support/Finger.h"
#include "wallet/addresses/EditShippingAddressViewController.h"
#include "wallet/bankcard/BingdingCardViewController.h"

#include <functional>

namespace {

// The fields whose input is a picker: the bank card form's bank and region, the address form's
// region.
class PickerFieldTouchTest : public OrdersFixture {
protected:
    struct Field {
        const char* name;
        std::function<kit::TextField*()> open;
    };
    std::vector<Field> fields() {
        return {
            {"bank card, 发卡银行",
             [this] { return push(new BingdingCardViewController)->bankLabel; }},
            {"bank card, 开户地区",
             [this] { return push(new BingdingCardViewController)->provincesTF; }},
            {"new address, 所在地区",
             [this] {
                 auto* form = new EditShippingAddressViewController;
                 form->setIsAddAddress(true);
                 return push(form)->provincesTF;
             }},
        };
    }
    // The field's picker, slid in or on its way.
    static bool pickerShown(kit::TextField* field) {
        QWidget* picker = field->inputView();
        return picker && picker->isVisible() && picker->parentWidget() &&
               picker->y() < picker->parentWidget()->height();
    }
    void back() {
        navigation->popToRootViewControllerAnimated(false);
        run(0.5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// A picker opens on a tap, once the finger is lifted; a drag that begins on its field moves what
// encloses the field (here nothing) and opens nothing, whichever way it goes.
TEST_F(PickerFieldTouchTest, ADragOnAPickerFieldOpensNothingATapOpensThePicker) {
    const QPoint drags[] = {{0, 150}, {0, -150}, {-150, 0}, {120, 4}, {-90, 110}, {0, 11}};
    support::Finger finger(window.get());
    for (const Field& f : fields()) {
        kit::TextField* field = f.open();
        const QString before = field->text();
        const QPoint on = support::centreInWindow(field);
        for (const QPoint& by : drags) {
            finger.drag(on, on + by);
            run(0.5);
            EXPECT_FALSE(field->hasFocus()) << f.name << " by " << by.x() << "," << by.y();
            EXPECT_FALSE(pickerShown(field)) << f.name << " by " << by.x() << "," << by.y();
        }
        EXPECT_EQ(field->text(), before) << f.name;

        finger.tap(on);
        run(0.5);
        EXPECT_TRUE(field->hasFocus()) << f.name;
        EXPECT_TRUE(pickerShown(field)) << f.name;
        back();
    }
    EXPECT_TRUE(peer->requests().empty());
}
