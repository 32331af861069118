/*
 * Reads the demo data files in a fixed order and stops at the first one JsonFile::read rejects,
 * passing its error on. It builds lookups by merchant code and by news id that hold positions in
 * the arrays, and groups the demo comments by mchCode.
 */
#include "DemoCatalogue.h"

#include "JsonFile.h"

namespace sandbox {

bool DemoCatalogue::load(const QString& demoDir, QString* error) {
    QJsonDocument doc;
    if (!JsonFile::read(demoDir + "/merchants.json", &doc, error))
        return false;
    m_merchants = doc.array();
    // If two merchants share a code, the later one wins in the index.
    for (int i = 0; i < m_merchants.size(); ++i) {
        m_merchantRecords.push_back(DemoMerchant::fromJson(m_merchants.at(i).toObject()));
        m_merchantIndex.insert(m_merchantRecords.back().code, i);
    }
    if (!JsonFile::read(demoDir + "/trades.json", &doc, error))
        return false;
    m_trades = doc.array();
    if (!JsonFile::read(demoDir + "/news.json", &doc, error))
        return false;
    m_news = doc.array();
    // If two news items share an id, the later one is found.
    for (int i = 0; i < m_news.size(); ++i)
        m_newsIndex.insert(m_news.at(i).toObject().value("id").toString(), i);
    if (!JsonFile::read(demoDir + "/comments.json", &doc, error))
        return false;
    // A merchant's demo comments keep their file order.
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject c = v.toObject();
        m_demoComments[c.value("mchCode").toString()].append(c);
    }
    if (!JsonFile::read(demoDir + "/account.json", &doc, error))
        return false;
    // One demo account, or a list of them.
    m_demoAccounts = doc.isArray() ? doc.array() : QJsonArray{QJsonValue(doc.object())};
    return true;
}

// Returns null for an unknown code; otherwise a pointer into m_merchantRecords.
const DemoMerchant* DemoCatalogue::merchant(const QString& code) const {
    const auto it = m_merchantIndex.constFind(code);
    return it == m_merchantIndex.constEnd() ? nullptr : &m_merchantRecords[size_t(*it)];
}

std::optional<QJsonObject> DemoCatalogue::newsItem(const QString& id) const {
    const auto it = m_newsIndex.constFind(id);
    if (it == m_newsIndex.constEnd())
        return std::nullopt;
    return m_news.at(*it).toObject();
}

// A merchant without demo comments gets an empty array.
QJsonArray DemoCatalogue::demoComments(const QString& mchCode) const {
    return m_demoComments.value(mchCode);
}

} // namespace sandbox
