#pragma once

#include <QString>
#include <QVariantMap>

// One card-number pattern of the bundled bank list: the bank, its card type code and the pattern
// a whole card number matches; bankTypeName is filled by the lookup.
class BankModel {
public:
    BankModel() = default;
    // From a dictionary with "bankName", "bankType" and "regex".
    explicit BankModel(const QVariantMap& json);

    QString bankName;
    QString regex;
    QString bankTypeName;
    QString bankType;
};
