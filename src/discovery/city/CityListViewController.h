/*
 * Declares the city picker controller, which acts as its own table data source and delegate and as
 * the delegate of its three button groups. The public string lists feed the header groups.
 * m_cities and m_keys are what the table shows, and they change with the search. The tip widgets
 * are tracked through QPointer because the tip deletes itself after fading.
 */
#pragma once

#include "discovery/city/ButtonGroupView.h"
#include "discovery/city/CityListViewDelegate.h"
#include "kit/lists/TableView.h"
#include "kit/screens/ViewController.h"

#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QStringList>

class QLabel;
class QLineEdit;

namespace kit {
class Timer;
}

// The modal screen on which the user picks a city: the located, recent and hot cities as
// buttons above every city of the service, grouped by index letter, with a pinyin search.
class CityListViewController : public kit::ViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public ButtonGroupViewDelegate {
    Q_OBJECT
public:
    using CityGroups = QMap<QString, QStringList>;

    explicit CityListViewController(QWidget* parent = nullptr);
    ~CityListViewController() override;

    // Not owned. It is told the picked city at most once, before the screen dismisses.
    CityListViewDelegate* delegate = nullptr;
    // Names for the header groups, read once when viewDidLoad builds them; the located group is
    // always one row tall.
    QStringList arrayLocatingCity;
    QStringList arrayHistoricalCity;
    QStringList arrayHotCity;

    void viewDidLoad() override;

    CityGroups cities() const { return m_cities; }
    QStringList keys() const { return m_keys; }
    QStringList arrayCitys() const { return m_arrayCitys; }
    kit::TableView* tableView() const { return m_tableView; }
    QLineEdit* searchText() const { return m_searchText; }
    QWidget* tableHeaderView() const { return m_tableHeaderView; }
    ButtonGroupView* locatingCityGroupView() const { return m_locatingCityGroupView; }
    ButtonGroupView* historicalCityGroupView() const { return m_historicalCityGroupView; }
    ButtonGroupView* hotCityGroupView() const { return m_hotCityGroupView; }
    QWidget* tipsView() const { return m_tipsView; }

    // Called on every edit of the search field; empty text restores the full list.
    void filterContentForSearchText(const QString& text);
    void showTipsWithTitle(const QString& title);

    // Matches grouped under the upper-cased first letter of their pinyin initials ("#" for a
    // name without initials), each group in localized order.
    static CityGroups groupByInitial(const QStringList& names);

    // kit::TableViewDataSource
    int numberOfSections(kit::TableView*) override;
    int numberOfRowsInSection(kit::TableView*, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) override;
    QStringList sectionIndexTitles(kit::TableView*) override;
    int sectionForSectionIndexTitle(kit::TableView*, const QString& title, int index) override;
    // kit::TableViewDelegate
    qreal heightForHeaderInSection(kit::TableView*, int section) override;
    QWidget* viewForHeaderInSection(kit::TableView*, int section) override;
    void didSelectRowAtIndexPath(kit::TableView*, const kit::IndexPath&) override;
    // ButtonGroupViewDelegate
    void ButtonGroupViewDidClickedItem(ButtonGroupView* group, CityButton* button) override;

protected:
    // The city index; the bundled "citydict" list.
    virtual QVariant cityDictionary() const;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setNavigationWithTitle(const QString& title);
    void getCityData();
    void ininHeaderView();
    ButtonGroupView* addGroup(QWidget* header, const QStringList& names, qreal y, qreal height);
    QString nameAt(const kit::IndexPath& path) const;
    void pick(const QString& cityName);
    void hiddenTipsView();

    // Maps each section key to its names: either the whole dictionary or the grouped matches of
    // the last non-empty search.
    CityGroups m_cities;
    // Section titles in section order, also used as the side index titles.
    QStringList m_keys;
    // Every dictionary name in one flat list. Searches read it, and it is rebuilt only when the
    // search is cleared.
    QStringList m_arrayCitys;
    CityGroups m_searchResultDic;
    // Set by the first pick; any later pick is ignored.
    bool m_picked = false;

    QLineEdit* m_searchText = nullptr;
    kit::TableView* m_tableView = nullptr;
    // Kept so the header can be reattached when a search is cleared, after results had removed it.
    QPointer<QWidget> m_tableHeaderView;
    ButtonGroupView* m_locatingCityGroupView = nullptr;
    ButtonGroupView* m_historicalCityGroupView = nullptr;
    ButtonGroupView* m_hotCityGroupView = nullptr;

    QPointer<QWidget> m_tipsView;
    QPointer<QLabel> m_tipsLabel;
    // Created on first use as a child of this controller.
    kit::Timer* m_tipsTimer = nullptr;
};
