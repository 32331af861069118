#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace sandbox {

class DemoCatalogue;
class TransactionEngine;

// What customers wrote about merchants, kept in the store, shown before the demo comments.
class MerchantComments {
public:
    MerchantComments(const DemoCatalogue& catalogue, const TransactionEngine& engine);

    // The users' comments on the merchant, newest first, then the demo ones; inside a
    // transaction or not.
    QJsonArray of(const QString& mchCode) const;
    // Inside a transaction.
    void add(const QString& mchCode, const QJsonObject& comment);

private:
    const DemoCatalogue& m_catalogue;
    const TransactionEngine& m_engine;
};

} // namespace sandbox
