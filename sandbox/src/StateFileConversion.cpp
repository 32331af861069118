/*
 * Copies an earlier JSON state file into a newly made store: the id counter, each listed user that
 * has a phone, and the merchant comments grouped under their merchant code.
 */
#include "StateFileConversion.h"

#include "DemoAccounts.h"
#include "DemoUser.h"
#include "JsonFile.h"
#include "SqliteDb.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sandbox {

void StateFileConversion::convert(SqliteDb& db, const QString& statePath) {
    QJsonDocument doc;
    QString why;
    if (!JsonFile::read(statePath, &doc, &why))
        throw StoreError(why.toStdString());
    const QJsonObject state = doc.object();
    // max keeps the counter from going down: a smaller or missing nextId (a missing one reads as
    // 0) leaves the current value.
    db.prepare("UPDATE meta SET value = max(value, ?) WHERE key = 'nextId'")
        .bind(1, qint64(state.value("nextId").toDouble()))
        .run();
    // What users changed in the earlier run replaces the demo accounts as shipped.
    for (const QJsonValue& v : state.value("users").toArray()) {
        const DemoUser u = DemoUser::fromJson(v.toObject());
        // Entries without a phone are skipped, since phone is the key of the users table.
        if (!u.phone.isEmpty())
            DemoAccounts::put(db, u);
    }
    const QJsonObject added = state.value("merchantComments").toObject();
    for (auto it = added.begin(); it != added.end(); ++it) {
        // Each comment becomes its own row of compact JSON; a merchant with an empty array adds no
        // rows.
        for (const QJsonValue& c : it.value().toArray())
            db.prepare("INSERT INTO merchant_comments(mch_code, record) VALUES(?, ?)")
                .bind(1, it.key())
                .bind(2, QJsonDocument(c.toObject()).toJson(QJsonDocument::Compact))
                .run();
    }
}

} // namespace sandbox
