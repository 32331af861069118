#include "StateFileConversion.h"

#include "DemoAccounts.h"
#include "DemoUser.h"
#include "JsonFile.h"
#include "SqliteDb.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sandbox {

namespace {

// What in `doc` is not as the earlier version wrote it; empty when all is.
QString misshapen(const QJsonDocument& doc) {
    if (!doc.isObject())
        return QStringLiteral("it holds no object");
    const QJsonObject state = doc.object();
    if (state.contains("nextId") && !state.value("nextId").isDouble())
        return QStringLiteral("\"nextId\" is no number");
    if (state.contains("users")) {
        if (!state.value("users").isArray())
            return QStringLiteral("\"users\" is no list");
        for (const QJsonValue& user : state.value("users").toArray()) {
            if (!user.isObject())
                return QStringLiteral("\"users\" holds other things than accounts");
        }
    }
    if (state.contains("merchantComments")) {
        if (!state.value("merchantComments").isObject())
            return QStringLiteral("\"merchantComments\" is no object");
        const QJsonObject comments = state.value("merchantComments").toObject();
        for (auto it = comments.begin(); it != comments.end(); ++it) {
            if (!it.value().isArray())
                return QStringLiteral("\"merchantComments\" holds other things than lists");
        }
    }
    return {};
}

QString refusal(const QString& statePath, const QString& why) {
    return QStringLiteral("%1 is no state file of an earlier qvb-sandbox (%2): move it out of the "
                          "data folder to start from the demo data")
        .arg(statePath, why);
}

} // namespace

bool StateFileConversion::read(const QString& statePath, QJsonObject* state, QString* error) {
    QJsonDocument doc;
    QString why;
    if (!JsonFile::read(statePath, &doc, &why)) {
        *error = why + QStringLiteral(": move it out of the data folder to start from the demo "
                                      "data");
        return false;
    }
    if (const QString wrong = misshapen(doc); !wrong.isEmpty()) {
        *error = refusal(statePath, wrong);
        return false;
    }
    *state = doc.object();
    return true;
}

bool StateFileConversion::check(const QString& statePath, QString* error) {
    QJsonObject state;
    return read(statePath, &state, error);
}

void StateFileConversion::convert(SqliteDb& db, const QString& statePath) {
    QJsonObject state;
    QString why;
    if (!read(statePath, &state, &why))
        throw StoreError(why.toStdString());
    db.prepare("UPDATE meta SET value = max(value, ?) WHERE key = 'nextId'")
        .bind(1, qint64(state.value("nextId").toDouble()))
        .run();
    // What users changed in the earlier run replaces the demo accounts as shipped.
    for (const QJsonValue& v : state.value("users").toArray()) {
        const DemoUser u = DemoUser::fromJson(v.toObject());
        if (!u.phone.isEmpty())
            DemoAccounts::put(db, u);
    }
    const QJsonObject added = state.value("merchantComments").toObject();
    for (auto it = added.begin(); it != added.end(); ++it) {
        for (const QJsonValue& c : it.value().toArray())
            db.prepare("INSERT INTO merchant_comments(mch_code, record) VALUES(?, ?)")
                .bind(1, it.key())
                .bind(2, QJsonDocument(c.toObject()).toJson(QJsonDocument::Compact))
                .run();
    }
}

} // namespace sandbox
