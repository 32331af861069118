/*
 * Holds the one process-wide session object and fills it from the server's user JSON.
 * setUserinfoWithdic always writes into the instance from shareUserInfos, whichever object it is
 * called on, and withSessionToken later reads that instance's token. leadingInteger turns the
 * day-count text into a 64-bit number, clamped at the limits.
 */
#include "session/QVBUserInfo.h"

#include "kit/data/JsonRead.h"
#include "kit/drawing/GradientLayer.h"

#include <limits>

QVBUserInfo* QVBUserInfo::shareUserInfos() {
    // A function-local static is initialised exactly once even under concurrent first calls,
    // and is never released before the process ends.
    static QVBUserInfo* instance = new QVBUserInfo;
    return instance;
}

QVariantMap QVBUserInfo::withSessionToken(QVariantMap parameters) {
    // insert overwrites any "token" the caller passed, and an empty session token is added all the
    // same.
    parameters.insert(QStringLiteral("token"), shareUserInfos()->token());
    return parameters;
}

// Skips blanks and one sign, then reads digits up to the first non-digit: " -42x" builds value 0,
// -4, -42 and returns -42, while "42" builds -42 and negates it.
qint64 QVBUserInfo::leadingInteger(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // Accumulate as a negative number so that the most negative value fits too.
    qint64 value = 0;
    const qint64 lowest = std::numeric_limits<qint64>::min();
    bool overflow = false;
    for (; i < n && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        const int digit = text.at(i).unicode() - u'0';
        // Stops accumulating once value*10 - digit would fall below the minimum; truncating
        // division rounds the negative bound up, to the smallest value that still fits.
        if (value < (lowest + digit) / 10) {
            overflow = true;
            continue;
        }
        value = value * 10 - digit;
    }
    if (overflow)
        return negative ? lowest : std::numeric_limits<qint64>::max();
    // 9223372036854775808 has the same magnitude as the minimum but cannot be negated, so it
    // clamps to the maximum.
    if (!negative)
        return value == lowest ? std::numeric_limits<qint64>::max() : -value;
    return value;
}

// The fallbacks passed to stringOrDefault are "0" for amounts, counts and flags, and an empty text
// for names, places, the token and bank data.
void QVBUserInfo::setUserinfoWithdic(const QJsonObject& dic) {
    QVBUserInfo* info = shareUserInfos();
    const QString zero = QStringLiteral("0");
    const QString empty = QStringLiteral("");

    info->m_avatar = stringOrDefault(dic, QStringLiteral("avatar"), empty);
    info->m_aviableBalance = stringOrDefault(dic, QStringLiteral("aviableBalance"), zero);
    info->m_city = stringOrDefault(dic, QStringLiteral("city"), empty);
    info->m_userid = stringOrDefault(dic, QStringLiteral("id"), empty);
    info->m_nickName = stringOrDefault(dic, QStringLiteral("nickName"), empty);
    info->m_province = stringOrDefault(dic, QStringLiteral("province"), empty);
    info->m_token = stringOrDefault(dic, QStringLiteral("token"), empty);
    info->m_totalConsumeAmount = stringOrDefault(dic, QStringLiteral("totalConsumeAmount"), zero);
    info->m_totalExpectAmount = stringOrDefault(dic, QStringLiteral("totalExpectAmount"), zero);
    info->m_zone = stringOrDefault(dic, QStringLiteral("zone"), empty);
    info->m_bindingFlag = stringOrDefault(dic, QStringLiteral("bindingFlag"), zero);
    info->m_grade = stringOrDefault(dic, QStringLiteral("grade"), zero);
    info->m_integral = stringOrDefault(dic, QStringLiteral("integral"), zero);
    info->m_bankAccount = stringOrDefault(dic, QStringLiteral("bankAccount"), empty);
    info->m_bankAccountRealName =
        stringOrDefault(dic, QStringLiteral("bankAccountRealName"), empty);
    info->m_messageCount = stringOrDefault(dic, QStringLiteral("messageCount"), zero);
    info->m_withdrawCount = stringOrDefault(dic, QStringLiteral("withdrawCount"), zero);
    info->m_feedbackCount = stringOrDefault(dic, QStringLiteral("feedbackCount"), zero);
    info->m_orderCount = stringOrDefault(dic, QStringLiteral("orderCount"), zero);

    // A missing day count goes through the "0" fallback to 0.
    info->m_notConsumeDays =
        leadingInteger(stringOrDefault(dic, QStringLiteral("notConsumeDays"), zero));

    info->m_identityFlag = stringOrDefault(dic, QStringLiteral("identityFlag"), zero);
    info->m_wiatJoinAmunt = stringOrDefault(dic, QStringLiteral("waitJoinAmount"), zero);

    // The nested counts, when the server sends them, win over the top-level ones.
    const QJsonValue unread = dic.value(QStringLiteral("unreadMsgCountVo"));
    // A nested object replaces all four counts, even one it lacks, which gets "0"; a value that is
    // not an object leaves the top-level counts.
    if (unread.isObject()) {
        const QJsonObject counts = unread.toObject();
        info->m_feedbackCount = stringOrDefault(counts, QStringLiteral("feedbackCount"), zero);
        info->m_messageCount = stringOrDefault(counts, QStringLiteral("messageCount"), zero);
        info->m_orderCount = stringOrDefault(counts, QStringLiteral("orderCount"), zero);
        info->m_withdrawCount = stringOrDefault(counts, QStringLiteral("withdrawCount"), zero);
    }
}

// The layer is a child of view, which then owns it; each call adds another one, and lower() puts
// it beneath the view's other children.
void QVBUserInfo::setjianpianColorwithView(QWidget* view, double width, double height) {
    if (!view)
        return;
    auto* layer = new GradientLayer(QColor(244, 91, 80), QColor(244, 165, 80), view);
    layer->setGeometry(0, 0, qRound(width), qRound(height));
    layer->lower();
    layer->show();
}
