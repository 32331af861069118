#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

struct LocationCoordinate;

// The home list's state and rules, apart from any widget: which source is installed, the city,
// industry and keyword it asks for, and what each mode switch changes. The pages themselves are
// the screen's PagedRecordList; banners depend on the city alone, so a switch that brings another
// city makes the banners asked for earlier stale.
class HomeMerchantList {
public:
    enum class Source { Default, Search };
    enum class Trigger { All, Hotel, Food, Digital, Industry, Keyword, City, Located };
    // What a switch does once the state is changed.
    enum class Then { LoadAtOnce, BeginPullDown, BannerThenPullDown };

    struct Switch {
        std::optional<QString> keyWord;
        std::optional<QString> currentIndustry;
        std::optional<QString> currentCity;
        std::optional<QString> title;
        bool removesPanel = false;
        std::optional<Source> source;
        Then then = Then::BeginPullDown;
    };
    // A row of the switch table; value is the industry name, keyword or city of the trigger.
    static Switch switchFor(Trigger trigger, const QString& value = {});

    static constexpr int kPageSize = 20;
    static constexpr int kMerchantRowHeight = 95;
    static QString defaultCity() { return QStringLiteral("成都市"); }

    HomeMerchantList();

    // Applies a switch's state changes (the caller does the widget parts and starts the pages
    // again).
    void apply(const Switch& change);

    Source source() const { return m_source; }
    void setSource(Source source) { m_source = source; }
    QString currentCity() const { return m_currentCity; }
    // A city set without a switch: answers already asked for stay current.
    void setCurrentCity(const QString& city) { m_currentCity = city; }
    QString currentIndustry() const { return m_currentIndustry; }
    QString keyWord() const { return m_keyWord; }
    // What a banner request remembers; it is current until a switch brings another city.
    quint64 cityGeneration() const { return m_cityGeneration; }
    bool isCurrentBanner(quint64 cityGeneration) const {
        return cityGeneration == m_cityGeneration;
    }

    static QString path(Source source);
    static QString bannerPath() { return QStringLiteral("mch/recommend"); }
    QVariantMap bannerParameters() const;
    QVariantMap pageParameters(Source source, int page, const LocationCoordinate& where) const;

    // Which row kind shows a merchant: the high-quality row needs a list of two or more.
    static bool usesHighQualityRow(qsizetype listCount, const QString& highQuality,
                                   bool isSearchResult);
    // Row 0 holds the banner row, zero high without banners.
    static double bannerRowHeight(qsizetype bannerCount, double screenWidth);

private:
    Source m_source = Source::Default;
    QString m_currentCity = defaultCity();
    QString m_currentIndustry;
    QString m_keyWord;
    quint64 m_cityGeneration = 0;
};
