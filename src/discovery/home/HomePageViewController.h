#pragma once

#include "discovery/city/CityListViewDelegate.h"
#include "discovery/home/HomeBannerModel.h"
#include "discovery/home/HomeBannerTableViewCell.h"
#include "discovery/home/HomeMerchantList.h"
#include "discovery/home/MoreSortView.h"
#include "discovery/home/SelectAreaView.h"
#include "discovery/home/SortDelegate.h"
#include "kit/lists/IntroPager.h"
#include "kit/lists/TableView.h"
#include "ui/BaseNavigationBar.h"
#include "ui/BaseViewController.h"

#include <QJsonValue>
#include <QPointer>

#include <memory>

class HomeVerticalBtn;
class PagedRecordList;

// The home tab: quick industry items under the bar and the table of recommended merchants and the
// merchants of the current city; the first-launch guide, locating the city, choosing a city.
class HomePageViewController : public BaseViewController,
                               public BasenavigationDelegate,
                               public SortDelegate,
                               public CityListViewDelegate,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate {
    Q_OBJECT
public:
    explicit HomePageViewController(QWidget* parent = nullptr);
    ~HomePageViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The bundled pictures the screen shows as it opens, which the app decodes ahead.
    static QStringList picturesShownFirst();

    QWidget* selectSortView = nullptr;
    kit::TableView* showTableView = nullptr;
    HomeVerticalBtn* all_sort = nullptr;
    HomeVerticalBtn* hotel_sort = nullptr;
    HomeVerticalBtn* food_sort = nullptr;
    HomeVerticalBtn* digital_sort = nullptr;
    HomeVerticalBtn* more_sort = nullptr;

    kit::IntroPager* introductionView() const { return m_introductionView; }
    MoreSortView* moresortView();
    // Made on first use one screen to the left of the visible area; nothing shows it.
    SelectAreaView* areaView();
    QString locationCity() const { return m_locationCity; }
    QString currentCity() const { return m_list.currentCity(); }
    QString currentIndustry() const { return m_list.currentIndustry(); }
    QString keyWord() const { return m_list.keyWord(); }
    // The page the next pull-up asks for; 0 before the list loads anything.
    int page() const;
    HomeMerchantList::Source source() const { return m_list.source(); }
    std::shared_ptr<HomeBannerList> bannerArray() const { return m_bannerArray; }
    HomeBannerList dataSouceArray() const;

    void setjianpianColor();
    void functionItem(HomeVerticalBtn* item, const QString& imageName, const QString& title);
    void loadDataUseLocation();
    static bool myContainsString(const QString& text, const QString& part);

    void initRequest();
    void bannerRequrest(const QString& city);

    // The quick items and "更多".
    void sort_btn();
    void hotel_btn();
    void food_btn();
    void digital_btn();
    void more_btn();
    void searchKeyWord(const QString& keyword);

    // Opens the login screen over this one, for the root's gate of the Mine tab; the login screen
    // comes with the account screens.
    void loginController();

    // BasenavigationDelegate
    void backBtnClick() override;
    void detailBtnClick() override;
    // SortDelegate
    void selectSortWithSortName(const QString& sortName, const QString& sortId) override;
    // CityListViewDelegate
    void didClickedWithCityName(const QString& cityName) override;
    // kit::TableViewDataSource
    int numberOfRowsInSection(kit::TableView*, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) override;
    // kit::TableViewDelegate
    qreal heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView*, const kit::IndexPath&) override;

    static constexpr int kSortStripHeight = 70;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct FunctionItem {
        QString image;
        QString title;
    };
    // The industry shortcuts above the list, left to right.
    static QList<FunctionItem> functionItems();
    void showGuide();
    void guideEntered();
    void layoutParts();
    void switchList(const HomeMerchantList::Switch& change);
    void startPaging();
    void installPair(HomeMerchantList::Source source);
    void askForSource();
    void endRefreshing();
    void located(const QString& city);

    HomeMerchantList m_list;
    std::shared_ptr<HomeBannerList> m_bannerArray = std::make_shared<HomeBannerList>();
    // The merchants' pages, from the end of the guide on.
    PagedRecordList* m_paging = nullptr;
    quint64 m_bannerVersion = 0;
    quint64 m_bannerVersionShown = 0;
    QString m_locationCity = QStringLiteral("成都");
    bool m_cityChosen = false;
    QPointer<kit::IntroPager> m_introductionView;
    QPointer<MoreSortView> m_moresortView;
    QPointer<SelectAreaView> m_areaView;
    QWidget* m_sortGradient = nullptr;
};
