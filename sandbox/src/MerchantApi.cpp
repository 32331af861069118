#include "MerchantApi.h"

#include "ApiReply.h"
#include "DemoStore.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sandbox {

namespace {

// The app sends cities as the location service names them ("成都市"); the catalogue keeps the
// short name.
QString shortCity(QString city) {
    city = city.trimmed();
    if (city.endsWith(QStringLiteral("市")))
        city.chop(1);
    return city;
}

struct Point {
    double lat = 0;
    double lon = 0;
    bool known = false;
};

std::optional<QJsonObject> readPoint(const ApiRequest& req, Point* p) {
    if (!req.has("latitude") && !req.has("longitude"))
        return std::nullopt;
    bool okLat = true, okLon = true;
    p->lat = req.value("latitude").toDouble(&okLat);
    p->lon = req.value("longitude").toDouble(&okLon);
    if (!okLat || !okLon || std::abs(p->lat) > 90 || std::abs(p->lon) > 180)
        return ApiReply::fail(QStringLiteral("参数错误：经纬度无效"));
    p->known = !(p->lat == 0 && p->lon == 0);
    return std::nullopt;
}

QJsonArray pictureList(const ApiRequest& req, const QString& code, const QString& prefix,
                       int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(
            req.url(QStringLiteral("/images/mch-%1-%2%3.png").arg(code, prefix).arg(i + 1)));
    return list;
}

QJsonObject merchantJson(const ApiRequest& req, const QJsonObject& m, const Point& from,
                         bool detail) {
    const QString code = m.value("code").toString();
    const double lat = m.value("latitude").toDouble();
    const double lon = m.value("longitude").toDouble();
    QJsonObject o{
        {"code", code},
        {"name", m.value("name")},
        {"address", m.value("address")},
        {"desc", m.value("desc")},
        {"highQuality", m.value("highQuality")},
        {"recommend", m.value("recommend")},
        {"keyword", m.value("keyword")},
        {"trade", m.value("trade")},
        {"phone", m.value("phone")},
        {"latitude", QString::number(lat, 'f', 6)},
        {"longitude", QString::number(lon, 'f', 6)},
        {"pic", req.url(QStringLiteral("/images/mch-%1-0.png").arg(code))},
        {"slidePic", pictureList(req, code, QString(), m.value("pictures").toInt())},
        {"distance",
         from.known ? MerchantApi::distanceText(from.lat, from.lon, lat, lon) : QString()},
    };
    if (detail)
        o.insert("morePic",
                 pictureList(req, code, QStringLiteral("m"), m.value("morePictures").toInt()));
    return o;
}

bool contains(const QJsonObject& m, const char* key, const QString& text) {
    return m.value(QLatin1String(key)).toString().contains(text, Qt::CaseInsensitive);
}

// Merchants of a city, nearest first when the caller's position is known; high-quality ones
// lead when asked to.
QJsonObject merchantPage(const ApiRequest& req, DemoStore& store, const QString& city,
                         const std::function<bool(const QJsonObject&)>& accept, bool qualityFirst,
                         int defaultSize) {
    int pageNo = 0, pageSize = 0;
    if (auto error = req.readPage(defaultSize, &pageNo, &pageSize))
        return *error;
    Point from;
    if (auto error = readPoint(req, &from))
        return *error;
    const QString wanted = shortCity(city);
    std::vector<QJsonObject> found;
    for (const QJsonValue& v : store.merchants()) {
        const QJsonObject m = v.toObject();
        if (!wanted.isEmpty() && m.value("city").toString() != wanted)
            continue;
        if (accept(m))
            found.push_back(m);
    }
    auto distance = [&](const QJsonObject& m) {
        return from.known
                   ? MerchantApi::metresBetween(from.lat, from.lon, m.value("latitude").toDouble(),
                                                m.value("longitude").toDouble())
                   : 0.0;
    };
    std::stable_sort(found.begin(), found.end(), [&](const QJsonObject& a, const QJsonObject& b) {
        if (qualityFirst) {
            const bool qa = a.value("highQuality").toString() == "1";
            const bool qb = b.value("highQuality").toString() == "1";
            if (qa != qb)
                return qa;
        }
        return distance(a) < distance(b);
    });
    QJsonArray all;
    for (const QJsonObject& m : found)
        all.append(merchantJson(req, m, from, false));
    return ApiReply::page(all, pageNo, pageSize);
}

} // namespace

double MerchantApi::metresBetween(double lat1, double lon1, double lat2, double lon2) {
    constexpr double earthRadius = 6371000.0;
    const double rad = std::numbers::pi / 180.0;
    const double dLat = (lat2 - lat1) * rad;
    const double dLon = (lon2 - lon1) * rad;
    const double a =
        std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * earthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

QString MerchantApi::distanceText(double fromLat, double fromLon, double lat, double lon) {
    if (fromLat == 0 && fromLon == 0)
        return {};
    const double m = metresBetween(fromLat, fromLon, lat, lon);
    if (m < 1000)
        return QStringLiteral("%1m").arg(qRound(m));
    return QStringLiteral("%1km").arg(m / 1000.0, 0, 'f', 1);
}

void MerchantApi::install(ApiRoutes& routes, DemoStore& store) {
    routes.insert("mch/recommend", [&store](const ApiRequest& req) {
        // The banner shows a handful; callers may page through the rest.
        return merchantPage(
            req, store, req.value("city"),
            [](const QJsonObject& m) { return m.value("recommend").toString() == "1"; }, false, 5);
    });
    routes.insert("mch/highQuality", [&store](const ApiRequest& req) {
        return merchantPage(
            req, store, req.value("city"), [](const QJsonObject&) { return true; }, true, 20);
    });
    routes.insert("mch/search", [&store](const ApiRequest& req) {
        const QString trade = req.value("trade").trimmed();
        const QString keyword = req.value("keyword").trimmed();
        return merchantPage(
            req, store, req.value("mchCity"),
            [&](const QJsonObject& m) {
                if (!trade.isEmpty() && m.value("trade").toString() != trade)
                    return false;
                return keyword.isEmpty() || contains(m, "name", keyword) ||
                       contains(m, "keyword", keyword) || contains(m, "desc", keyword) ||
                       contains(m, "address", keyword) || contains(m, "trade", keyword);
            },
            false, 20);
    });
    routes.insert("mch/trades", [&store](const ApiRequest& req) {
        QJsonArray list;
        for (const QJsonValue& v : store.trades()) {
            const QJsonObject t = v.toObject();
            list.append(QJsonObject{
                {"id", t.value("id")},
                {"name", t.value("name")},
                {"icon",
                 req.url(QStringLiteral("/images/trade-%1.png").arg(t.value("id").toString()))}});
        }
        return ApiReply::ok(list);
    });
    routes.insert("mch/get", [&store](const ApiRequest& req) {
        if (req.value("code").trimmed().isEmpty())
            return ApiReply::missing("code");
        const auto m = store.merchant(req.value("code").trimmed());
        if (!m)
            return ApiReply::fail(QStringLiteral("商家不存在"));
        Point from;
        if (auto error = readPoint(req, &from))
            return *error;
        return ApiReply::ok(merchantJson(req, *m, from, true));
    });
    routes.insert("mch/comment", [&store](const ApiRequest& req) {
        const QString code = req.value("mchCode").trimmed();
        if (code.isEmpty())
            return ApiReply::missing("mchCode");
        if (!store.merchant(code))
            return ApiReply::fail(QStringLiteral("商家不存在"));
        int pageNo = 0, pageSize = 0;
        if (auto error = req.readPage(10, &pageNo, &pageSize))
            return *error;
        QJsonArray all;
        for (const QJsonValue& v : store.commentsOf(code)) {
            QJsonObject c = v.toObject();
            c.insert("commentId", c.take("id"));
            c.insert("pic", req.url(QStringLiteral("/images/mch-%1-0.png").arg(code)));
            all.append(c);
        }
        return ApiReply::page(all, pageNo, pageSize);
    });

    auto newsJson = [](const ApiRequest& req, const QJsonObject& n) {
        const QString id = n.value("id").toString();
        return QJsonObject{{"id", id},
                           {"title", n.value("title")},
                           {"createTime", n.value("createTime")},
                           {"mark", n.value("mark")},
                           {"cover", req.url(QStringLiteral("/images/news-%1.png").arg(id))},
                           {"detailUrl", req.url(QStringLiteral("/html5/news/%1.html").arg(id))}};
    };
    routes.insert("user/information/topInfo/get", [&store, newsJson](const ApiRequest& req) {
        QJsonArray list;
        for (const QJsonValue& v : store.news()) {
            if (v.toObject().value("top").toBool())
                list.append(newsJson(req, v.toObject()));
        }
        return ApiReply::ok(list);
    });
    // The app ignores this answer; it exists so the request never meets a 404.
    routes.insert("user/information/title/get", [&store](const ApiRequest&) {
        QJsonArray titles;
        for (const QJsonValue& v : store.news()) {
            if (v.toObject().value("top").toBool())
                titles.append(QJsonObject{{"id", v.toObject().value("id")},
                                          {"title", v.toObject().value("title")}});
        }
        return ApiReply::ok(titles);
    });
    routes.insert("user/information/get", [&store, newsJson](const ApiRequest& req) {
        int pageNo = 0, pageSize = 0;
        if (auto error = req.readPage(20, &pageNo, &pageSize))
            return *error;
        QJsonArray all;
        for (const QJsonValue& v : store.news())
            all.append(newsJson(req, v.toObject()));
        return ApiReply::page(all, pageNo, pageSize);
    });
}

} // namespace sandbox
