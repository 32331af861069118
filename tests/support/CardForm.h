#pragma once

#include <QString>

class BingdingCardViewController;

namespace support {

// What a customer types into the card binding form.
struct CardHolder {
    QString cardNumber = QStringLiteral("6222021234567890");
    QString name = QStringLiteral("王五");
    QString phone = QStringLiteral("13800138000");
    QString identity = QStringLiteral("11010519491231002X");
};

// Every field of the binding form filled as a customer would, the pickers left at their
// defaults: each opens and closes again when the focus moves on.
void fillCardForm(BingdingCardViewController* form, const CardHolder& holder = {});

} // namespace support
