/*
 * Builds the reply envelope and the page wrapper, and holds ApiRequest's field checks. page cuts
 * one page from a full array and pageOf wraps it. writtenPage assembles the same wrapper by
 * concatenation, so items already serialized are not parsed or written again.
 */
#include "ApiReply.h"

#include "ApiRequest.h"

#include <QJsonDocument>

namespace sandbox {

QJsonObject ApiReply::ok(const QJsonValue& data, const QString& message) {
    return {{"code", "0"}, {"message", message}, {"data", data}};
}

QJsonObject ApiReply::fail(const QString& message, const QString& code) {
    return {{"code", code}, {"message", message}, {"data", QJsonValue::Null}};
}

QJsonObject ApiReply::expired() {
    return fail(QStringLiteral("登录信息已过期，请重新登录"), QStringLiteral("-300"));
}

QJsonObject ApiReply::badSignature() {
    return fail(QStringLiteral("签名错误"), QStringLiteral("-1"));
}

QJsonObject ApiReply::missing(const QString& key) {
    return fail(QStringLiteral("缺少参数：%1").arg(key));
}

QJsonObject ApiReply::page(const QJsonArray& all, int pageNo, int pageSize,
                           const QJsonObject& extra) {
    QJsonArray items;
    // Pages start at 1. For example, with 45 items and pageSize 20, page 2 holds items 20–39, page
    // 3 holds 40–44, and page 4 is empty.
    const qsizetype first = qsizetype(pageNo - 1) * pageSize;
    for (qsizetype i = first; i < all.size() && i < first + pageSize; ++i)
        items.append(all.at(i));
    return pageOf(items, pageNo, pageSize, all.size(), extra);
}

QJsonObject ApiReply::pageOf(const QJsonArray& items, int pageNo, int pageSize,
                             qsizetype totalCount, const QJsonObject& extra) {
    QJsonObject body = extra;
    body.insert("data", items);
    body.insert("pageNo", pageNo);
    body.insert("pageSize", pageSize);
    body.insert("totalCount", int(totalCount));
    // Rounds up: 45 items at 20 per page give (45+19)/20 = 3 pages, and no items give 0. pageSize
    // must be at least 1, as readPage ensures.
    body.insert("totalPage", int((totalCount + pageSize - 1) / pageSize));
    return ok(body);
}

QByteArray ApiReply::writtenPage(const QByteArray& items, int pageNo, int pageSize,
                                 qsizetype totalCount) {
    // Built once. The items are spliced between this head and the number fields, and the 96
    // reserved bytes cover that tail.
    static const QByteArray head =
        R"({"code":"0","message":)" + jsonString(QStringLiteral("成功")) + R"(,"data":{"data":[)";
    QByteArray json;
    json.reserve(head.size() + items.size() + 96);
    json += head;
    json += items;
    json += "],\"pageNo\":" + QByteArray::number(pageNo);
    json += ",\"pageSize\":" + QByteArray::number(pageSize);
    json += ",\"totalCount\":" + QByteArray::number(totalCount);
    json += ",\"totalPage\":" + QByteArray::number((totalCount + pageSize - 1) / pageSize);
    json += "}}";
    return json;
}

QByteArray ApiReply::jsonString(const QString& text) {
    // Writes the text as the only element of an array and strips the brackets, keeping the
    // escaping. For example, a"b becomes ["a\"b"] and then "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

std::optional<QJsonObject> ApiRequest::readPage(int defaultSize, int* pageNo, int* pageSize) const {
    bool ok = true;
    *pageNo = has("pageNo") ? value("pageNo").trimmed().toInt(&ok) : 1;
    if (!ok || *pageNo < 1 || *pageNo > 100000)
        return ApiReply::fail(QStringLiteral("参数错误：pageNo 应为正整数"));
    *pageSize = has("pageSize") ? value("pageSize").trimmed().toInt(&ok) : defaultSize;
    if (!ok || *pageSize < 1 || *pageSize > 100)
        return ApiReply::fail(QStringLiteral("参数错误：pageSize 应为 1 到 100 的整数"));
    return std::nullopt;
}

QString ApiRequest::firstMissing(std::initializer_list<const char*> keys) const {
    for (const char* key : keys) {
        // A value of only spaces counts as missing. Keys are tried in the order given, so the
        // reply names the first listed.
        if (value(QLatin1String(key)).trimmed().isEmpty())
            return QLatin1String(key);
    }
    return {};
}

} // namespace sandbox
