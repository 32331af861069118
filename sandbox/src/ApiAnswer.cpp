/*
 * Makes and writes ApiAnswer values: written keeps prebuilt bytes that toJson returns as they are,
 * serverError sets status 500, and otherwise toJson writes the object compactly.
 */
#include "ApiAnswer.h"

#include <QJsonDocument>

namespace sandbox {

ApiAnswer ApiAnswer::written(QByteArray compactJson) {
    ApiAnswer answer;
    answer.m_written = std::move(compactJson);
    answer.m_isWritten = true;
    return answer;
}

ApiAnswer ApiAnswer::serverError(const QJsonObject& json) {
    ApiAnswer answer(json);
    answer.m_httpStatus = 500;
    return answer;
}

QByteArray ApiAnswer::toJson() const {
    return m_isWritten ? m_written : QJsonDocument(m_json).toJson(QJsonDocument::Compact);
}

} // namespace sandbox
