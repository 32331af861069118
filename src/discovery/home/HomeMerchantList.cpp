/*
 * Maps each trigger to a Switch and applies it to the list's state, then builds the request paths
 * and parameters from that state. An engaged optional holding an empty string clears a field,
 * while an unset optional leaves it unchanged. Every switch that carries a city bumps the city
 * generation.
 */
#include "discovery/home/HomeMerchantList.h"

#include "session/QVBUserInfo.h"

#include <QLocale>

namespace {

// Shortest text that reads back as the same double, so 104.06 is sent as "104.06" rather than
// padded to a fixed number of digits.
QString decimalText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

HomeMerchantList::Switch quickItem(const QString& industry, const QString& title) {
    HomeMerchantList::Switch change;
    // Engaged but empty, so apply clears any earlier keyword instead of keeping it.
    change.keyWord = QString();
    change.currentIndustry = industry;
    change.title = title;
    change.removesPanel = true;
    change.source = HomeMerchantList::Source::Search;
    change.then = HomeMerchantList::Then::LoadAtOnce;
    return change;
}

} // namespace

HomeMerchantList::HomeMerchantList() = default;

HomeMerchantList::Switch HomeMerchantList::switchFor(Trigger trigger, const QString& value) {
    switch (trigger) {
    case Trigger::All:
        return quickItem(QString(), QStringLiteral("所有行业"));
    case Trigger::Hotel:
        return quickItem(QStringLiteral("酒店住宿"), QStringLiteral("酒店住宿"));
    case Trigger::Food:
        return quickItem(QStringLiteral("美食餐饮"), QStringLiteral("美食餐饮"));
    case Trigger::Digital:
        return quickItem(QStringLiteral("通讯数码"), QStringLiteral("通讯数码"));
    case Trigger::Industry: {
        Switch change;
        change.keyWord = QString();
        change.currentIndustry = value;
        // An empty industry means all industries, so the title falls back to that text.
        change.title = value.isEmpty() ? QStringLiteral("所有行业") : value;
        change.removesPanel = true;
        change.source = Source::Search;
        change.then = Then::BeginPullDown;
        return change;
    }
    case Trigger::Keyword: {
        Switch change;
        change.keyWord = value;
        // A keyword search clears the industry and, unlike the industry switches, keeps the panel.
        change.currentIndustry = QString();
        change.title = QStringLiteral("所有行业");
        change.source = Source::Search;
        change.then = Then::BeginPullDown;
        return change;
    }
    case Trigger::City: {
        Switch change;
        change.keyWord = QString();
        // Sets no industry, so the earlier industry stays, while the keyword is cleared.
        change.currentCity = value;
        change.source = Source::Search;
        change.then = Then::BannerThenPullDown;
        return change;
    }
    case Trigger::Located: {
        Switch change;
        // Changes no source, keyword or industry; the located city still bumps the generation in
        // apply.
        change.currentCity = value;
        change.then = Then::BeginPullDown;
        return change;
    }
    }
    // A trigger outside the enum gets a Switch with no fields set, which apply leaves without
    // effect.
    return {};
}

void HomeMerchantList::apply(const Switch& change) {
    if (change.keyWord)
        m_keyWord = *change.keyWord;
    if (change.currentIndustry)
        m_currentIndustry = *change.currentIndustry;
    // The generation is bumped even when the city equals the current one, so any banner answer
    // asked for earlier is treated as stale.
    if (change.currentCity) {
        m_currentCity = *change.currentCity;
        ++m_cityGeneration;
    }
    if (change.source)
        m_source = *change.source;
}

QString HomeMerchantList::path(Source source) {
    return source == Source::Default ? QStringLiteral("mch/highQuality")
                                     : QStringLiteral("mch/search");
}

QVariantMap HomeMerchantList::bannerParameters() const {
    return {{QStringLiteral("city"), m_currentCity}};
}

QVariantMap HomeMerchantList::pageParameters(Source source, int page,
                                             const LocationCoordinate& where) const {
    QVariantMap parameters{
        {QStringLiteral("pageNo"), QString::number(page)},
        {QStringLiteral("pageSize"), QString::number(kPageSize)},
        {QStringLiteral("longitude"), decimalText(where.longitude)},
        {QStringLiteral("latitude"), decimalText(where.latitude)},
    };
    // Unset search fields are still sent, as empty strings. For page 1 at longitude 104.06 the
    // request carries pageNo "1", pageSize "20" and longitude "104.06".
    if (source == Source::Default) {
        parameters.insert(QStringLiteral("city"), m_currentCity);
    } else {
        parameters.insert(QStringLiteral("trade"), m_currentIndustry);
        parameters.insert(QStringLiteral("mchCity"), m_currentCity);
        parameters.insert(QStringLiteral("keyword"), m_keyWord);
    }
    return parameters;
}

bool HomeMerchantList::usesHighQualityRow(qsizetype listCount, const QString& highQuality,
                                          bool isSearchResult) {
    // A list of one merchant always uses the detail row, whatever its quality.
    return listCount >= 2 && highQuality == QStringLiteral("1") && !isSearchResult;
}

double HomeMerchantList::bannerRowHeight(qsizetype bannerCount, double screenWidth) {
    // For a width of 375 the height is 196.875 + 60 = 256.875; with no banners the row takes no
    // height at all.
    return bannerCount == 0 ? 0 : screenWidth * 0.525 + 60;
}
