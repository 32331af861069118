/*
 * Answers the catalogue paths of the app: merchant lists, one merchant with its pictures, a
 * merchant's comments, industries and news, all read from a DemoStore and shaped into the JSON the
 * app expects. The three merchant lists share merchantPage, which filters the store's merchant
 * records by city and a test of their own, orders them by distance from the caller's optional
 * position, and writes only the requested page as JSON text. Every other handler builds
 * QJsonObjects and replies through ApiReply. install registers them all, and metresBetween is the
 * one distance formula they use.
 */
#include "MerchantApi.h"

#include "ApiReply.h"
#include "DemoStore.h"
#include "kit/map/Coordinate.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sandbox {

namespace {

// The app sends cities as the location service names them ("成都市"); the catalogue keeps the
// short name.
QString shortCity(QString city) {
    // Trimmed first, so a city with spaces around it also loses its suffix; an empty city stays
    // empty, and merchantPage reads that as every city.
    city = city.trimmed();
    if (city.endsWith(QStringLiteral("市")))
        city.chop(1);
    return city;
}

// A caller's position; known stays false when no coordinates were sent, or when they were exactly
// 0,0.
struct Point {
    double lat = 0;
    double lon = 0;
    bool known = false;
};

// Returns an error answer only for coordinates that were sent but are unusable; std::nullopt means
// go on, with p either filled in or left unknown.
std::optional<QJsonObject> readPoint(const ApiRequest& req, Point* p) {
    if (!req.has("latitude") && !req.has("longitude"))
        return std::nullopt;
    bool okLat = true, okLon = true;
    p->lat = req.value("latitude").toDouble(&okLat);
    p->lon = req.value("longitude").toDouble(&okLon);
    // "NaN" reads as a number, and is no place: every distance from it would come out alike.
    if (!okLat || !okLon || !kit::Coordinate{p->lat, p->lon}.isValid())
        return ApiReply::fail(QStringLiteral("参数错误：经纬度无效"));
    // Exactly 0,0 counts as no position, so no distance is shown and merchants are not ordered by
    // distance.
    p->known = !(p->lat == 0 && p->lon == 0);
    return std::nullopt;
}

// The addresses are numbered from 1 to count, leaving 0 for the main picture; with prefix "m" and
// count 2 for code C they end in mch-C-m1.png and mch-C-m2.png.
QJsonArray pictureList(const ApiRequest& req, const QString& code, const QString& prefix,
                       int count) {
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(
            req.url(QStringLiteral("/images/mch-%1-%2%3.png").arg(code, prefix).arg(i + 1)));
    return list;
}

// "850m" or "3.2km"; empty when the caller's position is unknown.
QString distanceText(const Point& from, double metres) {
    if (!from.known)
        return {};
    // Below 1000 m it gives whole metres (850.4 gives "850m"); otherwise kilometres to one decimal
    // (3249 gives "3.2km").
    if (metres < 1000)
        return QStringLiteral("%1m").arg(qRound(metres));
    return QStringLiteral("%1km").arg(metres / 1000.0, 0, 'f', 1);
}

// Gives 0 for an unknown position, so every merchant ties and the stable sort keeps the store's
// order.
double metresFrom(const Point& from, const DemoMerchant& m) {
    return from.known ? MerchantApi::metresBetween(from.lat, from.lon, m.latitude, m.longitude)
                      : 0.0;
}

// The full object of one merchant, used by the detail path; its text fields are copied from the
// merchant's raw JSON, and its coordinates are the stored text.
QJsonObject merchantJson(const ApiRequest& req, const DemoMerchant& m, const Point& from,
                         double metres, bool detail) {
    const QJsonObject& raw = m.json;
    QJsonObject o{
        {"code", m.code},
        {"name", raw.value("name")},
        {"address", raw.value("address")},
        {"desc", raw.value("desc")},
        {"highQuality", raw.value("highQuality")},
        {"recommend", raw.value("recommend")},
        {"keyword", raw.value("keyword")},
        {"trade", raw.value("trade")},
        {"phone", raw.value("phone")},
        {"latitude", m.latitudeText},
        {"longitude", m.longitudeText},
        {"pic", req.url(QStringLiteral("/images/mch-%1-0.png").arg(m.code))},
        {"slidePic", pictureList(req, m.code, QString(), m.pictures)},
        {"distance", distanceText(from, metres)},
    };
    // Only the detail answer carries the extra pictures, numbered with the "m" prefix.
    if (detail)
        o.insert("morePic", pictureList(req, m.code, QStringLiteral("m"), m.morePictures));
    return o;
}

// One list item, written straight from the pieces made at load time.
void writeListItem(QByteArray& out, const QByteArray& base, const DemoMerchant& m,
                   const Point& from, double metres) {
    // base already starts with the opening quote, so this holds the quote, the base address and
    // "/images/mch-<code>-"; each picture below only appends its number and the closing quote.
    const QByteArray pictures = base + "/images/mch-" + m.code.toLatin1() + '-';
    out += '{';
    // listFields has to be a comma-separated run of JSON members without braces, because the
    // braces and the picture members are written around it.
    out += m.listFields;
    out += ",\"pic\":" + pictures + "0.png\"";
    out += ",\"slidePic\":[";
    // Slide pictures run from 1 to m.pictures; with none, the array is empty.
    for (int i = 1; i <= m.pictures; ++i) {
        if (i > 1)
            out += ',';
        out += pictures + QByteArray::number(i) + ".png\"";
    }
    // The distance text holds only digits, a dot, "m" or "km", so it can go inside the quotes as
    // it is.
    out += "],\"distance\":\"" + distanceText(from, metres).toLatin1() + "\"}";
}

// Merchants of a city, nearest first when the caller's position is known; high-quality ones
// lead when asked to. Only the merchants of the page asked for are written.
template <typename Accept>
ApiAnswer merchantPage(const ApiRequest& req, const DemoStore& store, const QString& city,
                       const Accept& accept, bool qualityFirst, int defaultSize) {
    int pageNo = 0, pageSize = 0;
    // A bad page number or size ends the request with readPage's error before the position is
    // read.
    if (auto error = req.readPage(defaultSize, &pageNo, &pageSize))
        return *error;
    Point from;
    if (auto error = readPoint(req, &from))
        return *error;
    const QString wanted = shortCity(city);
    struct Found {
        const DemoMerchant* merchant;
        double metres;
    };
    std::vector<Found> found;
    // found holds pointers into the store's records, so the store must not change while this call
    // runs.
    for (const DemoMerchant& m : store.merchantRecords()) {
        if ((wanted.isEmpty() || m.city == wanted) && accept(m))
            found.push_back(Found{&m, metresFrom(from, m)});
    }
    // The sort is stable, so equal keys keep the store's order; with qualityFirst, high-quality
    // merchants come before the rest, and each group runs nearest first.
    std::stable_sort(found.begin(), found.end(), [&](const Found& a, const Found& b) {
        if (qualityFirst && a.merchant->highQuality != b.merchant->highQuality)
            return a.merchant->highQuality;
        return a.metres < b.metres;
    });
    // The opening quote and the escaped base address, shared by every picture address.
    QByteArray base = ApiReply::jsonString(req.baseUrl);
    // Drops the closing quote: a base address X becomes the text of a quote followed by X,
    // escaped.
    base.chop(1);
    QByteArray items;
    // pageNo 3 with pageSize 20 starts at index 40 and writes indexes 40 to 59.
    const size_t first = size_t(pageNo - 1) * size_t(pageSize);
    // A page past the end writes no items, while the total still counts every match.
    for (size_t i = first; i < found.size() && i < first + size_t(pageSize); ++i) {
        if (i > first)
            items += ',';
        writeListItem(items, base, *found[i].merchant, from, found[i].metres);
    }
    return ApiAnswer::written(
        ApiReply::writtenPage(items, pageNo, pageSize, qsizetype(found.size())));
}

// Lists only merchants flagged recommend, five per page unless the request asks for another size.
ApiAnswer recommended(const DemoStore& store, const ApiRequest& req) {
    // The banner shows a handful; callers may page through the rest.
    return merchantPage(
        req, store, req.value("city"), [](const DemoMerchant& m) { return m.recommend; }, false, 5);
}

// Lists every merchant of the city, with the high-quality ones first, twenty per page by default.
ApiAnswer highQuality(const DemoStore& store, const ApiRequest& req) {
    return merchantPage(
        req, store, req.value("city"), [](const DemoMerchant&) { return true; }, true, 20);
}

ApiAnswer search(const DemoStore& store, const ApiRequest& req) {
    const QString trade = req.value("trade").trimmed();
    const QString keyword = req.value("keyword").trimmed();
    // The keyword matches as a case-insensitive substring, and an empty keyword matches every
    // merchant.
    auto has = [&](const QString& text) { return text.contains(keyword, Qt::CaseInsensitive); };
    // This path takes its city from mchCity instead of city; a trade, when given, must match
    // exactly.
    return merchantPage(
        req, store, req.value("mchCity"),
        [&](const DemoMerchant& m) {
            if (!trade.isEmpty() && m.trade != trade)
                return false;
            return keyword.isEmpty() || has(m.name) || has(m.keyword) || has(m.desc) ||
                   has(m.address) || has(m.trade);
        },
        false, 20);
}

// Every industry, unpaged, each with an icon address built from its id.
QJsonObject trades(const DemoStore& store, const ApiRequest& req) {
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
}

QJsonObject merchantDetail(const DemoStore& store, const ApiRequest& req) {
    // A blank code is reported as missing and an unknown one as not found; only after both checks
    // are the coordinates read.
    if (req.value("code").trimmed().isEmpty())
        return ApiReply::missing("code");
    const DemoMerchant* m = store.merchant(req.value("code").trimmed());
    if (!m)
        return ApiReply::fail(QStringLiteral("商家不存在"));
    Point from;
    if (auto error = readPoint(req, &from))
        return *error;
    // With no position the distance is 0 metres, which distanceText turns into "".
    return ApiReply::ok(merchantJson(req, *m, from, metresFrom(from, *m), true));
}

QJsonObject merchantComments(const DemoStore& store, const ApiRequest& req) {
    const QString code = req.value("mchCode").trimmed();
    if (code.isEmpty())
        return ApiReply::missing("mchCode");
    // Checked before paging, so an unknown merchant fails even when the paging values are also
    // bad.
    if (!store.merchant(code))
        return ApiReply::fail(QStringLiteral("商家不存在"));
    int pageNo = 0, pageSize = 0;
    if (auto error = req.readPage(10, &pageNo, &pageSize))
        return *error;
    const QJsonArray all = store.commentsOf(code);
    const QString pic = req.url(QStringLiteral("/images/mch-%1-0.png").arg(code));
    QJsonArray items;
    // Uses the same paging as the lists: pageNo 2 with pageSize 10 copies indexes 10 to 19.
    const qsizetype first = qsizetype(pageNo - 1) * pageSize;
    for (qsizetype i = first; i < all.size() && i < first + pageSize; ++i) {
        QJsonObject c = all.at(i).toObject();
        // The stored id goes out as commentId, and every comment carries the merchant's main
        // picture.
        c.insert("commentId", c.take("id"));
        c.insert("pic", pic);
        items.append(c);
    }
    return ApiReply::pageOf(items, pageNo, pageSize, all.size());
}

// Both the cover and detailUrl are derived from the item's id.
QJsonObject newsJson(const ApiRequest& req, const QJsonObject& n) {
    const QString id = n.value("id").toString();
    return QJsonObject{{"id", id},
                       {"title", n.value("title")},
                       {"createTime", n.value("createTime")},
                       {"mark", n.value("mark")},
                       {"cover", req.url(QStringLiteral("/images/news-%1.png").arg(id))},
                       {"detailUrl", req.url(QStringLiteral("/html5/news/%1.html").arg(id))}};
}

// Only the items whose top is true, in store order and unpaged.
QJsonObject bannerNews(const DemoStore& store, const ApiRequest& req) {
    QJsonArray list;
    for (const QJsonValue& v : store.news()) {
        if (v.toObject().value("top").toBool())
            list.append(newsJson(req, v.toObject()));
    }
    return ApiReply::ok(list);
}

// The app ignores this answer; it exists so the request never meets a 404.
QJsonObject newsTitles(const DemoStore& store, const ApiRequest&) {
    QJsonArray titles;
    for (const QJsonValue& v : store.news()) {
        if (v.toObject().value("top").toBool())
            titles.append(QJsonObject{{"id", v.toObject().value("id")},
                                      {"title", v.toObject().value("title")}});
    }
    return ApiReply::ok(titles);
}

// Every news item, the top ones included, twenty per page by default.
QJsonObject news(const DemoStore& store, const ApiRequest& req) {
    int pageNo = 0, pageSize = 0;
    if (auto error = req.readPage(20, &pageNo, &pageSize))
        return *error;
    const QJsonArray& all = store.news();
    QJsonArray items;
    const qsizetype first = qsizetype(pageNo - 1) * pageSize;
    for (qsizetype i = first; i < all.size() && i < first + pageSize; ++i)
        items.append(newsJson(req, all.at(i).toObject()));
    return ApiReply::pageOf(items, pageNo, pageSize, all.size());
}

} // namespace

double MerchantApi::metresBetween(double lat1, double lon1, double lat2, double lon2) {
    constexpr double earthRadius = 6371000.0;
    const double rad = std::numbers::pi / 180.0;
    const double dLat = (lat2 - lat1) * rad;
    const double dLon = (lon2 - lon1) * rad;
    // This is the haversine formula: a is the square of half the chord between the two points on a
    // unit sphere.
    const double a =
        std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // The min keeps asin inside its domain when rounding pushes sqrt(a) just above 1; one degree
    // of latitude along a meridian comes out near 111195 m.
    return 2 * earthRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

void MerchantApi::install(ApiRoutes& routes) {
    // Each route is registered through catalogue, including the news paths under user/information.
    routes.catalogue("mch/recommend", recommended);
    routes.catalogue("mch/highQuality", highQuality);
    routes.catalogue("mch/search", search);
    routes.catalogue("mch/trades", trades);
    routes.catalogue("mch/get", merchantDetail);
    routes.catalogue("mch/comment", merchantComments);
    routes.catalogue("user/information/topInfo/get", bannerNews);
    routes.catalogue("user/information/title/get", newsTitles);
    routes.catalogue("user/information/get", news);
}

} // namespace sandbox
