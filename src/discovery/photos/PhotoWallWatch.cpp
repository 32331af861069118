/*
 * Builds a Watch from the JSON object of one photo-wall record by copying nine string fields, each
 * read under its own key.
 */
#include "discovery/photos/PhotoWallWatch.h"

#include "kit/data/JsonRead.h"

Watch Watch::watchWithDic(const QJsonObject& dic) {
    // One empty string is the default for every key.
    const QString empty;
    Watch watch;
    watch.author = stringOrDefault(dic, QStringLiteral("author"), empty);
    watch.record_id = stringOrDefault(dic, QStringLiteral("record_id"), empty);
    watch.upload_time = stringOrDefault(dic, QStringLiteral("upload_time"), empty);
    // The like count is read from the key "zan", not from a key named after the field.
    watch.like_cout = stringOrDefault(dic, QStringLiteral("zan"), empty);
    watch.height = stringOrDefault(dic, QStringLiteral("height"), empty);
    watch.width = stringOrDefault(dic, QStringLiteral("width"), empty);
    watch.content = stringOrDefault(dic, QStringLiteral("content"), empty);
    watch.comment_count = stringOrDefault(dic, QStringLiteral("comment_count"), empty);
    watch.num = stringOrDefault(dic, QStringLiteral("num"), empty);
    return watch;
}
