#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The one rule by which every JSON model reads its fields: a missing or null value gives the
// fallback, anything else its text form.
QString stringOrDefault(const QJsonObject& object, const QString& key, const QString& fallback);

// The text form of one JSON value: texts as they are, numbers in decimal form (integers exact to
// 64 bits), true and false as "1" and "0", arrays and objects as compact JSON.
QString jsonValueText(const QJsonValue& value);
