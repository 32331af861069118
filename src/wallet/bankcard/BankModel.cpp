/*
 * Builds a bank entry from the map's bankName, regex and bankType; absent keys give empty strings.
 */
#include "wallet/bankcard/BankModel.h"

BankModel::BankModel(const QVariantMap& json)
    : bankName(json.value(QStringLiteral("bankName")).toString())
    , regex(json.value(QStringLiteral("regex")).toString())
    , bankType(json.value(QStringLiteral("bankType")).toString()) {}
