#pragma once

#include "DemoMerchant.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace sandbox {

// The demo catalogue (merchants, industries, news, the demo comments) and the demo accounts as
// shipped, read once from the demo data and never changed after: read without a lock.
class DemoCatalogue {
public:
    // Reads the JSON files of `demoDir`; false, with the reason, when one is missing or broken.
    bool load(const QString& demoDir, QString* error);

    const QJsonArray& merchants() const { return m_merchants; }
    const std::vector<DemoMerchant>& merchantRecords() const { return m_merchantRecords; }
    const DemoMerchant* merchant(const QString& code) const;
    const QJsonArray& trades() const { return m_trades; }
    const QJsonArray& news() const { return m_news; }
    std::optional<QJsonObject> newsItem(const QString& id) const;
    QJsonArray demoComments(const QString& mchCode) const;
    const QJsonArray& demoAccounts() const { return m_demoAccounts; }

private:
    QJsonArray m_merchants;
    std::vector<DemoMerchant> m_merchantRecords;
    QHash<QString, int> m_merchantIndex;
    QJsonArray m_trades;
    QJsonArray m_news;
    QHash<QString, int> m_newsIndex;
    QHash<QString, QJsonArray> m_demoComments;
    QJsonArray m_demoAccounts;
};

} // namespace sandbox
