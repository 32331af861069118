/*
 * Builds a city picker: a navigation band with a cancel button, a search field, and a table whose
 * header holds located, recent and hot city button groups above every dictionary city in sections
 * keyed by index letter. getCityData fills m_cities, m_keys and m_arrayCitys, and the table
 * callbacks read only m_cities and m_keys. A non-empty search replaces both with grouped matches;
 * an empty one rebuilds them. Button taps and row selections both end in pick. Index taps show a
 * centred letter tip that fades one second after the last tap.
 */
#include "discovery/city/CityListViewController.h"

#include "kit/core/Clock.h"
#include "kit/data/PropertyList.h"
#include "kit/drawing/View.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"
#include "kit/text/Pinyin.h"
#include "ui/Colors.h"
#include "ui/Images.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kBandHeight = 64;
// Height of one row of buttons, of which ButtonGroupView leaves 15 as the gap under the row.
constexpr qreal kGroupRowHeight = 45;
constexpr int kTipSide = 80;

// Its colour is the style sheet's.
void fillsBackground(QWidget* view) {
    view->setAttribute(Qt::WA_StyledBackground);
}

QFont systemFont(int pixelSize, bool bold = false) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QLabel* titleLabel(QWidget* parent, const QString& text, qreal y) {
    auto* label = new kit::Label(text, parent);
    label->setFont(systemFont(15));
    label->setGeometry(10, int(y), 160, 21);
    return label;
}

// Rows of three, rounded up: 0 names give 0 rows and 4 give 2. This matches the 3 columns addGroup
// sets.
int groupRows(qsizetype count) {
    return int((count + 2) / 3);
}

} // namespace

CityListViewController::CityListViewController(QWidget* parent)
    : kit::ViewController(parent) {
    setObjectName(QStringLiteral("CityListViewController"));
}

CityListViewController::~CityListViewController() {
    // The tip lives on the window, above every screen: it must not outlive the list.
    delete m_tipsView.data();
}

QVariant CityListViewController::cityDictionary() const {
    return kit::PropertyList::named(QStringLiteral("citydict"));
}

void CityListViewController::viewDidLoad() {
    const qreal w = width();
    const qreal h = height();
    fillsBackground(this);
    setNavigationWithTitle(QStringLiteral("选择城市"));
    // Must run before ininHeaderView, because addGroup narrows the groups only when m_keys is
    // non-empty.
    getCityData();

    // Scaled to the screen height: 40 at a height of 568, about 47 at 667.
    const qreal boxHeight = 40 * h / 568;
    auto* box = kit::named<QWidget>(QStringLiteral("searchBox"), this);
    box->setGeometry(QRectF(0, kBandHeight, w, boxHeight).toRect());
    auto* boxImage = new kit::Label(box);
    boxImage->setPixmap(ui::imageNamed(QStringLiteral("search_bg")));
    boxImage->setScaledContents(true);
    boxImage->setGeometry(box->rect());
    m_searchText = kit::named<QLineEdit>(QStringLiteral("searchText"), box);
    // The field's x scales as 30 per 320 of width, for example 35.16 at width 375.
    m_searchText->setGeometry(QRectF(30 * w / 320, 0, w - 30, boxHeight).toRect());
    m_searchText->setFrame(false);
    m_searchText->setPlaceholderText(QStringLiteral("请输入城市名称或首字母查询"));
    connect(m_searchText, &QLineEdit::textChanged, this,
            [this](const QString& text) { filterContentForSearchText(text); });
    connect(m_searchText, &QLineEdit::returnPressed, m_searchText, &QWidget::clearFocus);

    // The table starts below the search box and ends at the bottom of the screen, so its last
    // rows can be scrolled into view.
    m_tableView =
        kit::named<kit::TableView>(QStringLiteral("cityTable"), kit::TableView::Style::Plain, this);
    const qreal tableTop = kBandHeight + boxHeight;
    m_tableView->setGeometry(QRectF(0, tableTop, w, h - tableTop).toRect());
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setSectionIndexColor(ui::grayColor());
    m_tableView->setSectionIndexBackgroundColor(Qt::transparent);
    // Lighter, not darker, under a finger: the grey letters read at 1.7:1 on light grey.
    m_tableView->setSectionIndexTrackingBackgroundColor(Qt::white);
    // Runs after the table has its geometry, because the header takes the table's width.
    ininHeaderView();
    m_tableView->setTableHeaderView(m_tableHeaderView);
    m_tableView->reloadData();

    // A touch anywhere outside the field puts the keyboard away; touches still reach their views.
    for (QWidget* view : findChildren<QWidget*>())
        if (view != m_searchText)
            view->installEventFilter(this);
    m_tableHeaderView->installEventFilter(this);
    for (QWidget* view : m_tableHeaderView->findChildren<QWidget*>())
        view->installEventFilter(this);
}

bool CityListViewController::eventFilter(QObject* watched, QEvent* event) {
    // The event is never consumed here; focus is dropped and the result is left to the base
    // filter.
    if (event->type() == QEvent::MouseButtonPress && m_searchText && watched != m_searchText)
        m_searchText->clearFocus();
    return kit::ViewController::eventFilter(watched, event);
}

void CityListViewController::setNavigationWithTitle(const QString& title) {
    auto* band = kit::named<QWidget>(QStringLiteral("navigationBand"), this);
    band->setGeometry(0, 0, width(), int(kBandHeight));
    fillsBackground(band);
    auto* cancel = kit::named<QPushButton>(QStringLiteral("cancelButton"), band);
    cancel->setGeometry(20, 27, 30, 30);
    cancel->setFlat(true);
    cancel->setIcon(QIcon(ui::imageNamed(QStringLiteral("cancel"))));
    cancel->setIconSize(QSize(30, 30));
    connect(cancel, &QPushButton::clicked, this, [this] { dismissViewControllerAnimated(true); });
    auto* label = kit::named<kit::Label>(QStringLiteral("navigationTitle"), title, band);
    label->setGeometry(0, 20, width(), 44);
    label->setAlignment(Qt::AlignCenter);
    // The full-width title label, created after the button, overlaps it. Raising the button keeps
    // it on top so it gets the clicks.
    cancel->raise();
}

// Appends rather than replaces, so callers clear m_cities, m_keys and m_arrayCitys before calling
// it again.
void CityListViewController::getCityData() {
    const QVariantMap dictionary = cityDictionary().toMap();
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        QStringList names;
        for (const QVariant& name : it.value().toList())
            names.append(name.toString());
        m_cities.insert(it.key(), names);
        m_arrayCitys.append(names);
    }
    QStringList keys = m_cities.keys();
    // compare orders by UTF-16 code unit, so "#" sorts before "A" and upper case sorts before
    // lower case.
    std::sort(keys.begin(), keys.end(),
              [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    m_keys.append(keys);
}

ButtonGroupView* CityListViewController::addGroup(QWidget* header, const QStringList& names,
                                                  qreal y, qreal height) {
    auto* group = new ButtonGroupView(header);
    group->columns = 3;
    group->delegate = this;
    // The side index lies over the header's right edge: the last column of buttons stays clear
    // of it, to be read and tapped.
    const int index = m_keys.isEmpty() ? 0 : kit::TableView::kSectionIndexWidth;
    group->setGeometry(QRectF(0, y, header->width() - index, height).toRect());
    QList<std::shared_ptr<CityItem>> items;
    for (const QString& name : names)
        items.append(CityItem::initWithTitleName(name));
    group->setItems(items);
    return group;
}

// Stacks three title-and-group pairs starting at y 10, with 21 for each title plus 10-point gaps.
// Example: 2 recent and 7 hot cities put the located group at y 41 (one fixed row), recent at 127
// (1 row) and hot at 213 (3 rows, 135 tall), giving a header 348 tall.
void CityListViewController::ininHeaderView() {
    auto* header = kit::named<QWidget>(QStringLiteral("cityGroupsHeader"));
    // The height stays 0 until the stack is measured; the final height is set at the end.
    header->resize(m_tableView->width(), 0);

    qreal y = 10;
    titleLabel(header, QStringLiteral("定位城市"), y);
    y += 21 + 10;
    // arrayLocatingCity, arrayHistoricalCity and arrayHotCity are read only here, so they must be
    // set before viewDidLoad.
    m_locatingCityGroupView = addGroup(header, arrayLocatingCity, y, kGroupRowHeight);
    y += kGroupRowHeight + 10;

    titleLabel(header, QStringLiteral("常用城市"), y);
    y += 21 + 10;
    const qreal recentHeight = groupRows(arrayHistoricalCity.size()) * kGroupRowHeight;
    m_historicalCityGroupView = addGroup(header, arrayHistoricalCity, y, recentHeight);
    y += recentHeight + 10;

    titleLabel(header, QStringLiteral("热门城市"), y);
    y += 21 + 10;
    const qreal hotHeight = groupRows(arrayHotCity.size()) * kGroupRowHeight;
    m_hotCityGroupView = addGroup(header, arrayHotCity, y, hotHeight);
    y += hotHeight;

    header->resize(m_tableView->width(), int(std::ceil(y)));
    m_tableHeaderView = header;
}

CityListViewController::CityGroups
CityListViewController::groupByInitial(const QStringList& names) {
    CityGroups groups;
    // Each group is re-sorted after every append, which ends in the same order as one sort per
    // group. Keys come out in QMap order.
    for (const QString& name : names) {
        const QString initials = kit::Pinyin::initials(name).toUpper();
        const QString key = initials.isEmpty() ? QStringLiteral("#") : initials.left(1);
        QStringList& group = groups[key];
        group.append(name);
        std::sort(group.begin(), group.end(), [](const QString& a, const QString& b) {
            return QString::localeAwareCompare(a, b) < 0;
        });
    }
    return groups;
}

void CityListViewController::filterContentForSearchText(const QString& text) {
    if (!m_tableView)
        return;
    // Non-empty text runs a search; empty text restores the full list and the button header.
    if (!text.isEmpty()) {
        m_searchResultDic = {};
        // When there is no city data at all, an alert appears that deletes itself on close, and
        // the table is left as it was.
        if (m_arrayCitys.isEmpty()) {
            auto* alert =
                new kit::AlertView(QStringLiteral("提示"), QStringLiteral("数据源不能为空"),
                                   nullptr, QStringLiteral("确定"));
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->show();
            return;
        }
        // Each search runs over the full flat list, not the previous result, because a search
        // leaves m_arrayCitys untouched.
        const QStringList matches = kit::Pinyin::search(m_arrayCitys, text);
        m_searchResultDic = groupByInitial(matches);
        // With no matches the table keeps showing whatever it showed before this edit.
        if (matches.isEmpty())
            return;
        // The full grouping is overwritten here and is rebuilt from the dictionary only when the
        // text is cleared.
        m_cities = m_searchResultDic;
        m_keys = m_cities.keys();
        m_tableView->setTableHeaderView(nullptr);
        m_tableView->reloadData();
        // A new result is read from its top, wherever the full list had been moved to.
        m_tableView->setContentOffset(QPointF(0, m_tableView->minimumContentOffset().y()));
        return;
    }
    m_cities.clear();
    m_keys.clear();
    // All three are cleared because getCityData appends.
    m_arrayCitys.clear();
    getCityData();
    m_tableView->setTableHeaderView(m_tableHeaderView);
    m_tableView->reloadData();
}

// Returns an empty string for any section or row out of range; didSelectRowAtIndexPath skips empty
// names.
QString CityListViewController::nameAt(const kit::IndexPath& path) const {
    if (path.section < 0 || path.section >= m_keys.size())
        return {};
    const QStringList names = m_cities.value(m_keys.at(path.section));
    if (path.row < 0 || path.row >= names.size())
        return {};
    return names.at(path.row);
}

int CityListViewController::numberOfSections(kit::TableView*) {
    return int(m_keys.size());
}

int CityListViewController::numberOfRowsInSection(kit::TableView*, int section) {
    if (section < 0 || section >= m_keys.size())
        return 0;
    return int(m_cities.value(m_keys.at(section)).size());
}

kit::TableViewCell* CityListViewController::cellForRowAtIndexPath(kit::TableView* table,
                                                                  const kit::IndexPath& path) {
    const QString identifier = QStringLiteral("Cell");
    kit::TableViewCell* cell = table->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new kit::TableViewCell(identifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    }
    cell->textLabel()->setText(nameAt(path));
    return cell;
}

QStringList CityListViewController::sectionIndexTitles(kit::TableView*) {
    return m_keys;
}

int CityListViewController::sectionForSectionIndexTitle(kit::TableView*, const QString& title,
                                                        int index) {
    showTipsWithTitle(title);
    // Shows the letter tip, then keeps the section in range: with 5 keys, index 7 becomes 4, and
    // with no keys max(0, -1) makes it 0.
    return std::clamp(index, 0, std::max(0, int(m_keys.size()) - 1));
}

qreal CityListViewController::heightForHeaderInSection(kit::TableView*, int) {
    return 20;
}

QWidget* CityListViewController::viewForHeaderInSection(kit::TableView* table, int section) {
    // A new header view is built on every call, with a 1-pixel line along its bottom edge at y 19.
    auto* view = kit::named<QWidget>(QStringLiteral("cityLetterHeader"));
    fillsBackground(view);
    view->resize(table->width(), 20);
    auto* label = new kit::Label(m_keys.value(section), view);
    label->setGeometry(13, 0, 250, 20);
    auto* line = kit::named<QWidget>(QStringLiteral("cityLetterLine"), view);
    fillsBackground(line);
    line->setGeometry(0, 19, table->width(), 1);
    return view;
}

void CityListViewController::didSelectRowAtIndexPath(kit::TableView* table,
                                                     const kit::IndexPath& path) {
    table->deselectRowAtIndexPath(path, true);
    const QString name = nameAt(path);
    if (!name.isEmpty())
        pick(name);
}

void CityListViewController::ButtonGroupViewDidClickedItem(ButtonGroupView*, CityButton* button) {
    if (button && button->cityItem())
        pick(button->cityItem()->titleName);
}

void CityListViewController::pick(const QString& cityName) {
    // The screen leaves after the first pick; a second tap before it has gone counts for nothing.
    if (m_picked)
        return;
    // m_picked is never reset, so each controller reports one city at most.
    m_picked = true;
    // The delegate hears the name before the dismissal starts.
    if (delegate)
        delegate->didClickedWithCityName(cityName);
    dismissViewControllerAnimated(true);
}

void CityListViewController::mousePressEvent(QMouseEvent* event) {
    // Presses on this screen's own area also drop focus; presses on filtered children go through
    // eventFilter.
    if (m_searchText)
        m_searchText->clearFocus();
    kit::ViewController::mousePressEvent(event);
}

void CityListViewController::showTipsWithTitle(const QString& title) {
    kit::Window* window = kit::Window::keyWindow();
    if (!window)
        return;
    if (!m_tipsView) {
        // Centred on the window as an 80-pixel square that lets touches through.
        auto* tip = kit::named<QFrame>(QStringLiteral("cityIndexTip"), window);
        tip->setProperty("kitOverlay", true);
        tip->setAttribute(Qt::WA_TransparentForMouseEvents);
        tip->setGeometry((window->width() - kTipSide) / 2, (window->height() - kTipSide) / 2,
                         kTipSide, kTipSide);
        tip->show();
        // Both pointers are QPointers, so once the faded tip is deleted they read null and the
        // next call rebuilds the tip and its label.
        m_tipsView = tip;
    }
    if (!m_tipsLabel) {
        m_tipsLabel = new kit::Label(m_tipsView);
        m_tipsLabel->setGeometry(m_tipsView->rect());
        m_tipsLabel->setFont(systemFont(50, true));
        m_tipsLabel->setAlignment(Qt::AlignCenter);
        m_tipsLabel->setAttribute(Qt::WA_TranslucentBackground);
        m_tipsLabel->show();
    }
    // A touch during the fade keeps the tip.
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_tipsView->graphicsEffect())) {
        // Fades are children of the tip. Stopping one does not emit finished, so the tip survives,
        // and the fade deletes itself because it was started DeleteWhenStopped.
        for (auto* fade : m_tipsView->findChildren<QPropertyAnimation*>())
            fade->stop();
        effect->setOpacity(1);
    }
    m_tipsLabel->setText(title);
    m_tipsView->raise();

    // Each touch restarts the wait, so the tip goes one second after the last touch.
    if (!m_tipsTimer)
        m_tipsTimer = new kit::Timer(this);
    m_tipsTimer->stop();
    m_tipsTimer->start(1.0, false, [this] { hiddenTipsView(); });
}

// Fades the tip from its current opacity to 0 over 200 ms, then hides and deletes it. The opacity
// effect is created on the first fade and kept, which is how showTipsWithTitle finds a fade to
// cancel.
void CityListViewController::hiddenTipsView() {
    QWidget* tip = m_tipsView;
    if (!tip)
        return;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(tip->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(tip);
        tip->setGraphicsEffect(effect);
    }
    auto* fade = new QPropertyAnimation(effect, "opacity", tip);
    fade->setDuration(200);
    fade->setStartValue(effect->opacity());
    fade->setEndValue(0.0);
    // The handler runs in the tip's context, so it is dropped if the tip is destroyed first. It
    // clears the pointers only if they still name this tip.
    connect(fade, &QPropertyAnimation::finished, tip, [this, tip] {
        if (m_tipsView == tip) {
            m_tipsView = nullptr;
            m_tipsLabel = nullptr;
        }
        tip->hide();
        tip->deleteLater();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
