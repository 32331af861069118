/*
 * Builds a province, city and district picker from a nested property list that is read once, on
 * first use. orderedKeys and entryAt turn each numeric-keyed level into rows in numeric key order,
 * and soleValue unwraps the one-key name dictionaries. Because the name lists and the dictionary
 * lookups both go through orderedKeys, a row index picks the same entry in both. The data-source
 * methods serve the cached name lists. didSelectRow rebuilds the lists below the wheel that moved,
 * resets those wheels to row 0, stores the chosen names and reports them to cityPickerDelegate.
 */
#include "wallet/region/PSCityPickerView.h"

#include "kit/data/PropertyList.h"
#include "kit/text/ShrinkToFitLabel.h"
#include "ui/Colors.h"

#include <algorithm>

namespace {

// The keys that are decimal numbers, in numeric order: "0", "1", ..., "9", "10".
QStringList orderedKeys(const QVariantMap& map) {
    // Keys are capped at 9 digits so toULongLong cannot overflow, and keys such as "x" or "-1" are
    // skipped. Pairs sort by number first and then by text, so {"10", "2", "x"} gives ["2", "10"],
    // and "01" comes before "1".
    QList<std::pair<qulonglong, QString>> keys;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString& key = it.key();
        if (key.isEmpty() || key.size() > 9 ||
            !std::all_of(key.begin(), key.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        keys.append({key.toULongLong(), key});
    }
    std::sort(keys.begin(), keys.end());
    QStringList out;
    for (const auto& key : keys)
        out.append(key.second);
    return out;
}

// The value under the index-th key in numeric order; an empty map when there is none.
QVariantMap entryAt(const QVariantMap& map, int index) {
    // The index is a position in numeric order, not a key: with keys "0" and "2", index 1 reads
    // key "2". A value that is not a map converts to an empty map.
    const QStringList keys = orderedKeys(map);
    if (index < 0 || index >= keys.size())
        return {};
    return map.value(keys.at(index)).toMap();
}

// What a one-key dictionary holds under its key.
QVariant soleValue(const QVariantMap& entry) {
    // QMap::first gives the value under the smallest key, which is the only value of a one-key
    // dictionary. An empty entry gives an invalid QVariant, which later converts to an empty map
    // or list.
    return entry.isEmpty() ? QVariant() : entry.first();
}

} // namespace

PSCityPickerView::PSCityPickerView(const QString& plistPath, QWidget* parent)
    : kit::PickerView(parent)
    , m_plistPath(plistPath) {
    // The view is its own data source and delegate, so the wheels query the overrides below. No
    // data is read here.
    setObjectName(QStringLiteral("cityPicker"));
    setDataSource(this);
    setDelegate(this);
}

PSCityPickerView::~PSCityPickerView() = default;

void PSCityPickerView::loadIfNeeded() {
    if (m_loaded)
        return;
    // The flag is set before reading because provinceDicAtIndex below calls loadIfNeeded again and
    // would otherwise recurse. It also means a missing or malformed list is never read a second
    // time.
    m_loaded = true;
    // An empty path selects the bundled "city" list. A root that is not a map yields empty wheels.
    const QVariant root = m_plistPath.isEmpty() ? kit::PropertyList::named(QStringLiteral("city"))
                                                : kit::PropertyList::read(m_plistPath);
    m_allCityInfo = root.toMap();
    // A province entry that is not a map still adds a row with an empty name, which keeps row
    // numbers aligned with provinceDicAtIndex.
    for (const QString& key : orderedKeys(m_allCityInfo))
        m_provinceArr.append(provinceNameWithPrivinceDic(m_allCityInfo.value(key).toMap()));
    // The initial lists are province 0, its city 0 and that city's districts; an empty list leaves
    // them all empty.
    m_currentProvinceDic = provinceDicAtIndex(0);
    m_cityArr = cityNamesInProvinceDic(m_currentProvinceDic);
    m_currentCityDic = provinceDic(m_currentProvinceDic, 0);
    m_districtArr = districtArrayInCityDic(m_currentCityDic);
}

QVariantMap PSCityPickerView::allCityInfo() {
    // Each accessor loads first, so a read made before the wheels are shown still sees the data.
    loadIfNeeded();
    return m_allCityInfo;
}
QStringList PSCityPickerView::provinceArr() {
    loadIfNeeded();
    return m_provinceArr;
}
QStringList PSCityPickerView::cityArr() {
    loadIfNeeded();
    return m_cityArr;
}
QStringList PSCityPickerView::districtArr() {
    loadIfNeeded();
    return m_districtArr;
}
QVariantMap PSCityPickerView::currentProvinceDic() {
    loadIfNeeded();
    return m_currentProvinceDic;
}
QVariantMap PSCityPickerView::currentCityDic() {
    loadIfNeeded();
    return m_currentCityDic;
}

QVariantMap PSCityPickerView::provinceDicAtIndex(int index) {
    loadIfNeeded();
    return entryAt(m_allCityInfo, index);
}

// The name is the key of the one-key province dictionary; an empty map gives a null name.
QString PSCityPickerView::provinceNameWithPrivinceDic(const QVariantMap& provinceDic) {
    return provinceDic.isEmpty() ? QString() : provinceDic.firstKey();
}

QString PSCityPickerView::cityNameWithCityDic(const QVariantMap& cityDic) {
    return cityDic.isEmpty() ? QString() : cityDic.firstKey();
}

// The cities sit under the province's only value. Their names come out in the same numeric order
// that provinceDic(…, index) uses.
QStringList PSCityPickerView::cityNamesInProvinceDic(const QVariantMap& provinceDic) {
    const QVariantMap cities = soleValue(provinceDic).toMap();
    QStringList names;
    for (const QString& key : orderedKeys(cities))
        names.append(cityNameWithCityDic(cities.value(key).toMap()));
    return names;
}

// Returns the city entry at cityIndex within the given province; an index out of range gives an
// empty map.
QVariantMap PSCityPickerView::provinceDic(const QVariantMap& provinceDic, int cityIndex) {
    return entryAt(soleValue(provinceDic).toMap(), cityIndex);
}

QStringList PSCityPickerView::districtArrayInCityDic(const QVariantMap& cityDic) {
    QStringList districts;
    // Items that are not strings are skipped, so ["A", 5, "B"] gives two districts and row 1 is
    // "B".
    for (const QVariant& item : soleValue(cityDic).toList())
        if (item.typeId() == QMetaType::QString)
            districts.append(item.toString());
    return districts;
}

QString PSCityPickerView::titleForComponent(int component, int row) {
    loadIfNeeded();
    switch (component) {
    case 0:
        // QStringList::value returns a null string for a row out of range.
        return m_provinceArr.value(row);
    case 1:
        return m_cityArr.value(row);
    case 2:
        return m_districtArr.value(row);
    default:
        return {};
    }
}

QLabel* PSCityPickerView::labelForPickerView() {
    // A new label is made on every call and handed to the caller.
    auto* label = new kit::ShrinkToFitLabel;
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ui::pickerTextColor());
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(20);
    label->setFont(font);
    return label;
}

int PSCityPickerView::numberOfComponents(kit::PickerView*) {
    loadIfNeeded();
    // In bank-card mode the picker has a single wheel; otherwise it has three.
    return isBingdingBankCard ? 1 : 3;
}

int PSCityPickerView::numberOfRowsInComponent(kit::PickerView*, int component) {
    loadIfNeeded();
    switch (component) {
    case 0:
        return int(m_provinceArr.size());
    case 1:
        return int(m_cityArr.size());
    case 2:
        return int(m_districtArr.size());
    default:
        return 0;
    }
}

QString PSCityPickerView::titleForRow(kit::PickerView*, int row, int component) {
    return titleForComponent(component, row);
}

QWidget* PSCityPickerView::viewForRow(kit::PickerView*, int row, int component,
                                      QWidget* reusingView) {
    // A reused view that is not a QLabel is replaced with a new label.
    auto* label = qobject_cast<QLabel*>(reusingView);
    if (!label)
        label = labelForPickerView();
    label->setText(titleForComponent(component, row));
    return label;
}

void PSCityPickerView::didSelectRow(kit::PickerView*, int row, int component) {
    // Bank-card mode updates no state and reports nothing.
    if (isBingdingBankCard)
        return;
    loadIfNeeded();
    // Choosing a province resets its city and district to the first ones. For example, row 3 takes
    // the fourth key in numeric order, that province's city 0 and that city's district 0.
    if (component == 0) {
        m_currentProvinceDic = provinceDicAtIndex(row);
        m_cityArr = cityNamesInProvinceDic(m_currentProvinceDic);
        m_currentCityDic = provinceDic(m_currentProvinceDic, 0);
        m_districtArr = districtArrayInCityDic(m_currentCityDic);
        province = provinceNameWithPrivinceDic(m_currentProvinceDic);
        city = m_cityArr.value(0);
        district = m_districtArr.value(0);
        // Wheels 1 and 2 move back to row 0 to match the names just stored, then every wheel
        // reloads with the new lists.
        selectRow(0, 1, true);
        selectRow(0, 2, true);
        reloadAllComponents();
    } else if (component == 1) {
        // Choosing a city keeps the province and resets the district to the first one; it is null
        // when the city has no districts.
        m_currentCityDic = provinceDic(m_currentProvinceDic, row);
        m_districtArr = districtArrayInCityDic(m_currentCityDic);
        province = provinceNameWithPrivinceDic(m_currentProvinceDic);
        city = cityNameWithCityDic(m_currentCityDic);
        district = m_districtArr.value(0);
        selectRow(0, 2, true);
        reloadComponent(2);
    } else if (component == 2) {
        // Choosing a district re-reads the province and city names from the current dictionaries.
        province = provinceNameWithPrivinceDic(m_currentProvinceDic);
        city = cityNameWithCityDic(m_currentCityDic);
        district = m_districtArr.value(row);
    } else {
        // A component beyond 2 changes nothing and is not reported.
        return;
    }
    // The delegate is not owned and may be absent.
    if (cityPickerDelegate)
        cityPickerDelegate->cityPickerView(this, province, city, district);
}
