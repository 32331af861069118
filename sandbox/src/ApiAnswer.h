#pragma once

#include <QByteArray>
#include <QJsonObject>

namespace sandbox {

// What a handler answers: a JSON object, or the bytes of one already written. The lists asked
// for most (merchant pages) write their bytes from pieces made at load time, because Qt's JSON
// writer costs more than everything else such a request does.
class ApiAnswer {
public:
    ApiAnswer(const QJsonObject& json) // implicit: most handlers answer an object
        : m_json(json) {}
    static ApiAnswer written(QByteArray compactJson);
    // A request that could not be done (its change could not be kept): HTTP 500, which the app
    // reports as the server being busy.
    static ApiAnswer serverError(const QJsonObject& json);

    QByteArray toJson() const;
    int httpStatus() const { return m_httpStatus; }

private:
    ApiAnswer() = default;

    QJsonObject m_json;
    QByteArray m_written;
    bool m_isWritten = false;
    int m_httpStatus = 200;
};

} // namespace sandbox
