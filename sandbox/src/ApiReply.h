#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace sandbox {

// The envelope {"code", "message", "data"} and the page wrapper of paged lists.
class ApiReply {
public:
    static QJsonObject ok(const QJsonValue& data = QJsonValue::Null,
                          const QString& message = QStringLiteral("成功"));
    // Refusals the user should read: code "1" unless a path defines its own codes.
    static QJsonObject fail(const QString& message, const QString& code = QStringLiteral("1"));
    static QJsonObject expired();
    static QJsonObject badSignature();
    static QJsonObject missing(const QString& key);
    // {"data": items of the page, "pageNo", "pageSize", "totalCount", "totalPage"} plus extra keys.
    static QJsonObject page(const QJsonArray& all, int pageNo, int pageSize,
                            const QJsonObject& extra = {});
    // The same for a page already cut from a list of `totalCount` items, so that long lists
    // build the JSON of one page only.
    static QJsonObject pageOf(const QJsonArray& items, int pageNo, int pageSize,
                              qsizetype totalCount, const QJsonObject& extra = {});
    // The same envelope as compact JSON around items already written (comma-separated objects).
    static QByteArray writtenPage(const QByteArray& items, int pageNo, int pageSize,
                                  qsizetype totalCount);
    // A string as a JSON string literal, quotes included.
    static QByteArray jsonString(const QString& text);
};

} // namespace sandbox
