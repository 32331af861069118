#pragma once

#include <QJsonObject>
#include <QString>

// One picture of the merchant photo wall.
struct Watch {
    QString record_id;
    QString author;
    QString upload_time;
    QString like_cout;
    QString img_small;
    QString height;
    QString width;
    QString content;
    QString comment_count;
    QString num;
    double h = 0;

    // The picture address and h are the caller's to set; the dictionary does not carry them.
    static Watch watchWithDic(const QJsonObject& dic);
};
