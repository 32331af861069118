#include "kit/data/JsonRead.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>

#include <cmath>

QString jsonValueText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double: {
        // Qt's parser keeps integer literals that fit in 64 bits as integers; reading them through
        // toDouble() would round ids above 2^53.
        const QVariant variant = value.toVariant();
        if (variant.typeId() == QMetaType::LongLong)
            return QString::number(variant.toLongLong());
        const double number = value.toDouble();
        // Integral doubles (an unsigned literal beyond 2^63, or 1e3) print without exponent or
        // fraction, as a server's integer would; others in their shortest exact form.
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e21)
            return QString::number(number, 'f', 0);
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

QString stringOrDefault(const QJsonObject& object, const QString& key, const QString& fallback) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    return jsonValueText(value);
}
