#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace sandbox {

// One signed API call as the handlers see it: the form fields and where the caller reached us
// (so that picture and page addresses point back at the same host).
class ApiRequest {
public:
    // The most bytes of a form in a request body; a longer body is refused with 413, in the
    // envelope, before it is read.
    static constexpr size_t mostFormBytes = 8 * 1024;

    QHash<QString, QString> params;
    QString baseUrl; // "http://host:port", no trailing slash

    QString value(const QString& key) const { return params.value(key); }
    bool has(const QString& key) const { return params.contains(key); }
    QString url(const QString& path) const { return baseUrl + path; }

    // pageNo (from 1) and pageSize (1..100, default when absent); an error reply when either
    // is present but not a number in range.
    std::optional<QJsonObject> readPage(int defaultSize, int* pageNo, int* pageSize) const;
    // The first of the keys that is missing or blank, or empty when all are there.
    QString firstMissing(std::initializer_list<const char*> keys) const;
};

} // namespace sandbox
