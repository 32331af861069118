/*
 * Fills the card binding form field by field with the harness's typing, so the form gets the same
 * key and input method events that a customer's typing gives.
 */
#include "support/CardForm.h"

#include "kit/core/Clock.h"
#include "kit/text/CardNumberField.h"
#include "kit/text/TextField.h"
#include "support/Harness.h"
#include "wallet/bankcard/BingdingCardViewController.h"

namespace support {

void fillCardForm(BingdingCardViewController* form, const CardHolder& holder) {
    type(form->bankCardNu, holder.cardNumber);
    // The two pickers are pressed and left at their defaults. Focus then moves to the name field,
    // and the manual clock's queued calls run before typing goes on.
    form->banLabelBtn();
    form->provincesBtn();
    form->nameTF->setFocus();
    kit::ManualClock::current()->flush();
    type(form->nameTF, holder.name);
    type(form->phoneTF, holder.phone);
    type(form->idCardNUTF, holder.identity);
}

} // namespace support
