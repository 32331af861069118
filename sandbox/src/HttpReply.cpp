/*
 * Writes JSON and HTML answers and converts text between Qt strings and cpp-httplib's byte strings
 * through UTF-8.
 */
#include "HttpReply.h"

#include <QJsonDocument>

namespace sandbox {

void HttpReply::json(httplib::Response& res, const QJsonObject& body, int status) {
    res.status = status;
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), jsonType);
}

// Leaves the status as it is.
void HttpReply::html(httplib::Response& res, const QString& html) {
    res.set_content(utf8(html), "text/html; charset=utf-8");
}

// The explicit size keeps embedded NUL bytes from cutting the text short.
QString HttpReply::text(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string HttpReply::utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace sandbox
