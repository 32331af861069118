/*
 * Serves generated PNG cards for catalogue names. readName() checks a name against the store and
 * turns it into an Order with one key per picture. answer() finds or creates that key's Slot under
 * the mutex, then draws it outside the lock with call_once, so concurrent requests for one picture
 * wait for a single drawing while other pictures go on. Slots stay in the map for the object's
 * lifetime, and each answer carries an ETag that If-None-Match can turn into a 304.
 */
#include "PictureApi.h"

#include "ApiReply.h"
#include "DemoStore.h"
#include "HttpReply.h"
#include "HttpServer.h"
#include "PictureMaker.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRegularExpression>

namespace sandbox {

// What a picture's name asks for, read before anything is drawn.
struct PictureApi::Order {
    QString key; // the name with its numbers written plainly: one picture, one key
    QString title, caption, seed;
    int width = 0, height = 0;
};

// One picture, drawn by the first to ask for it while the others asking wait for it.
struct PictureApi::Slot {
    std::once_flag drawn;
    QByteArray png;
    std::string etag;
};

PictureApi::PictureApi(const DemoStore& store)
    : m_store(store) {}

PictureApi::~PictureApi() = default;

void PictureApi::install(HttpServer& http) {
    http.Get(R"(/images/([A-Za-z0-9_-]+)\.png)",
             [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
}

std::optional<PictureApi::Order> PictureApi::readName(const QString& name) const {
    static const QRegularExpression mchPattern(
        QStringLiteral("^mch-([A-Z]{2}\\d{3})-(m?)(\\d{1,6})$"));
    static const QRegularExpression itemPattern(QStringLiteral("^(news|trade)-(\\d{1,6})$"));
    Order order;
    // The catalogue never changes after loading: no lock.
    if (const auto m = mchPattern.match(name); m.hasMatch()) {
        const DemoMerchant* merchant = m_store.merchant(m.captured(1));
        if (!merchant)
            return std::nullopt;
        // Index 0 is the cover of the plain set only. With pictures = 3, names 0 to 3 pass, and
        // with the m prefix only 1 to morePictures pass.
        const int index = m.captured(3).toInt();
        const bool more = !m.captured(2).isEmpty();
        const int count = more ? merchant->morePictures : merchant->pictures;
        if (index > count || (index == 0 && more))
            return std::nullopt;
        // The index is rewritten without leading zeros, so mch-AB123-m007 and mch-AB123-m7 share
        // the key mch-AB123-m7.
        order.key = QStringLiteral("mch-%1-%2%3").arg(m.captured(1), m.captured(2)).arg(index);
        order.seed = "mch-" + m.captured(1);
        order.title = merchant->name;
        order.caption = index == 0 ? QString() : order.title;
        // The m set is square at 600, the cover is 300 by 225, and every other picture is 750 by
        // 394.
        order.width = more ? 600 : (index == 0 ? 300 : 750);
        order.height = more ? 600 : (index == 0 ? 225 : 394);
    } else if (const auto n = itemPattern.match(name); n.hasMatch()) {
        // Leading zeros are dropped here too, so news-007 gets the key and seed news-7.
        const QString id = QString::number(n.captured(2).toInt());
        order.key = order.seed = n.captured(1) + '-' + id;
        if (n.captured(1) == "news") {
            const auto item = m_store.newsItem(id);
            if (!item)
                return std::nullopt;
            order.title = order.caption = item->value("title").toString();
            order.width = 750;
            order.height = 394;
        } else {
            // Every trade is scanned and the last one with the id names the picture; a trade with
            // an empty name counts as none.
            for (const QJsonValue& v : m_store.trades()) {
                if (v.toObject().value("id").toString() == id)
                    order.title = v.toObject().value("name").toString();
            }
            if (order.title.isEmpty())
                return std::nullopt;
            order.width = order.height = 160;
        }
    } else if (name == QStringLiteral("default")) {
        // The service's stand-in for a merchant without photos.
        order.key = order.seed = name;
        order.title = QStringLiteral("趣V币");
        order.width = 750;
        order.height = 394;
    } else {
        return std::nullopt;
    }
    return order;
}

void PictureApi::answer(const httplib::Request& req, httplib::Response& res) {
    const std::optional<Order> order = readName(HttpReply::text(req.matches[1]));
    if (!order) {
        HttpReply::json(res, ApiReply::fail(QStringLiteral("图片不存在"), "404"), 404);
        return;
    }
    std::shared_ptr<Slot> slot;
    {
        std::lock_guard lock(m_mutex);
        // operator[] inserts an empty pointer for a new key, filled just below; the lock covers
        // only this lookup, not the drawing.
        std::shared_ptr<Slot>& found = m_pictures[order->key]; // bounded by the catalogue
        if (!found)
            found = std::make_shared<Slot>();
        slot = found;
    }
    // Runs once per slot, and callers of the same key block here until the first drawing ends.
    std::call_once(slot->drawn, [&] {
        slot->png = PictureMaker::card(order->title, order->caption, order->seed, order->width,
                                       order->height);
        slot->etag =
            '"' +
            QCryptographicHash::hash(slot->png, QCryptographicHash::Md5).toHex().toStdString() +
            '"';
    });
    res.set_header("ETag", slot->etag);
    res.set_header("Cache-Control", "public, max-age=600");
    const std::string ifNoneMatch = req.get_header_value("If-None-Match");
    // A substring search, so the tag also matches inside a list of tags. The headers above are
    // already set, so a 304 carries them too.
    if (ifNoneMatch == "*" || ifNoneMatch.find(slot->etag) != std::string::npos) {
        res.status = 304;
        return;
    }
    res.set_content(slot->png.toStdString(), "image/png");
}

} // namespace sandbox
