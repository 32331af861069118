/*
 * Keeps the comments customers write on merchants as compact JSON rows of a merchant_comments
 * table. It returns them together with the catalogue's demo comments. of() reads through the
 * engine; add() writes through the engine's current transaction.
 */
#include "MerchantComments.h"

#include "DemoCatalogue.h"
#include "SqliteDb.h"
#include "StoreTransaction.h"
#include "TransactionEngine.h"

#include <QJsonDocument>

namespace sandbox {

MerchantComments::MerchantComments(const DemoCatalogue& catalogue, const TransactionEngine& engine)
    : m_catalogue(catalogue)
    , m_engine(engine) {}

QJsonArray MerchantComments::of(const QString& mchCode) const {
    QJsonArray all;
    // The catalogue is read without a transaction: one statement sees one state.
    m_engine.read([&](SqliteDb& db) {
        auto rows =
            db.prepare("SELECT record FROM merchant_comments WHERE mch_code = ? ORDER BY id DESC");
        rows.bind(1, mchCode);
        while (rows.next())
            all.append(QJsonDocument::fromJson(rows.bytes(0)).object());
    });
    for (const QJsonValue& c : m_catalogue.demoComments(mchCode))
        all.append(c);
    return all;
}

void MerchantComments::add(const QString& mchCode, const QJsonObject& comment) {
    // current() is the transaction the caller must already have opened.
    StoreTransaction& t = m_engine.current();
    t.needWrite();
    t.db.prepare("INSERT INTO merchant_comments(mch_code, record) VALUES(?, ?)")
        .bind(1, mchCode)
        .bind(2, QJsonDocument(comment).toJson(QJsonDocument::Compact))
        .run();
}

} // namespace sandbox
