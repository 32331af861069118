#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

struct LocationCoordinate;

// The home list's state and rules, apart from any widget: which source is installed, the city,
// industry and keyword it asks for, the one page counter, and what each mode switch changes.
// Every switch and every reload starts a new generation; an answer made for an older one is
// stale and must be dropped, so a late page of an earlier mode or city never shows.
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

    // A request remembers the generation and page it was made for.
    struct Ticket {
        quint64 generation = 0;
        int page = 0;
        bool reload = false;
        quint64 cityGeneration = 0;
    };

    static constexpr int kPageSize = 20;
    static constexpr int kMerchantRowHeight = 95;
    static QString defaultCity() { return QStringLiteral("成都市"); }

    HomeMerchantList();

    // Applies a switch's state changes (the caller does the widget parts) and starts a new
    // generation.
    void apply(const Switch& change);

    Source source() const { return m_source; }
    void setSource(Source source) { m_source = source; }
    QString currentCity() const { return m_currentCity; }
    // A city set without a switch: answers already asked for stay current.
    void setCurrentCity(const QString& city) { m_currentCity = city; }
    QString currentIndustry() const { return m_currentIndustry; }
    QString keyWord() const { return m_keyWord; }
    int page() const { return m_page; }
    void setPage(int page) { m_page = page; }
    quint64 generation() const { return m_generation; }

    // A pull-down: page 1 of the installed source in a new generation.
    Ticket beginReload();
    // A pull-up: the next page of the current generation.
    Ticket beginNextPage() const;
    Ticket bannerTicket() const;

    bool isCurrent(const Ticket& ticket) const;
    bool isCurrentBanner(const Ticket& ticket) const;
    // A successful page answer with itemCount merchants: the counter moves after a page with
    // items only.
    void pageAnswered(qsizetype itemCount);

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
    int m_page = 0;
    quint64 m_generation = 0;
    // Moves only when a switch brings another city: banners depend on the city alone.
    quint64 m_cityGeneration = 0;
};
