#pragma once

#include <QJsonObject>
#include <QString>

#include <httplib.h>

#include <string>

namespace sandbox {

// Answers of the paths served beside the API: JSON and web pages, and the text conversions
// between cpp-httplib's strings and Qt's.
class HttpReply {
public:
    // The type of every JSON answer, the API's envelope too.
    static constexpr const char* jsonType = "application/json; charset=utf-8";

    static void json(httplib::Response& res, const QJsonObject& body, int status = 200);
    static void html(httplib::Response& res, const QString& html);
    static QString text(const std::string& utf8);
    static std::string utf8(const QString& text);
};

} // namespace sandbox
