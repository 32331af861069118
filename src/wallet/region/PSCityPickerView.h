#pragma once

#include "kit/lists/PickerView.h"

#include <QStringList>
#include <QVariantMap>

class PSCityPickerView;
class QLabel;

class PSCityPickerViewDelegate {
public:
    virtual ~PSCityPickerViewDelegate() = default;
    // A user chose a row; the district is null when the city has none.
    virtual void cityPickerView(PSCityPickerView* /*picker*/, const QString& /*province*/,
                                const QString& /*city*/, const QString& /*district*/) {}
};

// The province, city and district picker over the bundled property list "city": the root and
// each province's cities are keyed "0", "1", ... and shown in the numeric order of their keys
// ("10" after "9"); a province or city entry is a one-key dictionary from its name to its cities
// or to its array of districts. Every lookup is bounds-checked: a list that is missing or
// malformed gives empty wheels (or empty names), never a read past its end.
//
// The wheels start at province 0, its city 0 and that city's district 0, with province, city and
// district null until a user chooses; each choice is reported to the cityPickerDelegate.
class PSCityPickerView : public kit::PickerView,
                         public kit::PickerViewDataSource,
                         public kit::PickerViewDelegate {
    Q_OBJECT
public:
    // The list read is the bundled one unless a path is given.
    explicit PSCityPickerView(const QString& plistPath = QString(), QWidget* parent = nullptr);
    ~PSCityPickerView() override;

    // One wheel of province names whose choices change nothing.
    bool isBingdingBankCard = false;
    // Not owned.
    PSCityPickerViewDelegate* cityPickerDelegate = nullptr;

    QString province;
    QString city;
    QString district;

    QVariantMap allCityInfo();
    QStringList provinceArr();
    QStringList cityArr();
    QStringList districtArr();
    QVariantMap currentProvinceDic();
    QVariantMap currentCityDic();

    QVariantMap provinceDicAtIndex(int index);
    static QString provinceNameWithPrivinceDic(const QVariantMap& provinceDic);
    static QString cityNameWithCityDic(const QVariantMap& cityDic);
    static QStringList cityNamesInProvinceDic(const QVariantMap& provinceDic);
    static QVariantMap provinceDic(const QVariantMap& provinceDic, int cityIndex);
    static QStringList districtArrayInCityDic(const QVariantMap& cityDic);
    QString titleForComponent(int component, int row);
    static QLabel* labelForPickerView();

    int numberOfComponents(kit::PickerView*) override;
    int numberOfRowsInComponent(kit::PickerView*, int component) override;
    QString titleForRow(kit::PickerView*, int row, int component) override;
    QWidget* viewForRow(kit::PickerView*, int row, int component, QWidget* reusingView) override;
    qreal widthForComponent(kit::PickerView*, int) override { return kComponentWidth; }
    void didSelectRow(kit::PickerView*, int row, int component) override;

    static constexpr qreal kComponentWidth = 100;

private:
    void loadIfNeeded();

    QString m_plistPath;
    bool m_loaded = false;
    QVariantMap m_allCityInfo;
    QStringList m_provinceArr;
    QStringList m_cityArr;
    QStringList m_districtArr;
    QVariantMap m_currentProvinceDic;
    QVariantMap m_currentCityDic;
};
