#pragma once

#include "kit/lists/IndexPath.h"
#include "kit/lists/ReusePool.h"
#include "kit/lists/ScrollView.h"
#include "kit/lists/TableViewCell.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

namespace kit {

class TableView;
class TableSectionIndex;

// Held weakly, as the delegate is.
class TableViewDataSource : public WeaklyHeld {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView*) { return 1; }
    virtual int numberOfRowsInSection(TableView*, int section) = 0;
    // Usually a cell from dequeueReusableCellWithIdentifier, else a new one; the table owns it.
    virtual TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath& indexPath) = 0;
    // Titles of the side index; none means no index.
    virtual QStringList sectionIndexTitles(TableView*) { return {}; }
    virtual int sectionForSectionIndexTitle(TableView*, const QString& /*title*/, int index) {
        return index;
    }
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // Each height defaults to the table's own default for it.
    virtual qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath);
    virtual qreal heightForHeaderInSection(TableView* tableView, int section);
    virtual qreal heightForFooterInSection(TableView* tableView, int section);
    // The table owns the views returned; each is asked for once per reloadData.
    virtual QWidget* viewForHeaderInSection(TableView*, int) { return nullptr; }
    virtual QWidget* viewForFooterInSection(TableView*, int) { return nullptr; }
    virtual void didSelectRowAtIndexPath(TableView*, const IndexPath&) {}
};

// A sectioned list with variable row heights. Only the rows in view have cell widgets: row
// positions are prefix sums of the heights, the visible band is found by binary search, and a
// cell scrolled out waits in the reuse queue of its identifier for the next row that needs one.
class TableView : public ScrollView {
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    enum class ScrollPosition { None, Top, Middle, Bottom };

    explicit TableView(Style style = Style::Plain, QWidget* parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }

    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* delegate() const { return m_tableDelegate; }

    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height) { m_rowHeight = height; }
    qreal sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(qreal height) { m_sectionHeaderHeight = height; }
    qreal sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(qreal height) { m_sectionFooterHeight = height; }

    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    void setSeparatorColor(const QColor& color);

    // The table takes the view; a view replaced (or set to none) stays alive, hidden, so that a
    // screen may put it back later.
    void setTableHeaderView(QWidget* view);
    QWidget* tableHeaderView() const { return m_tableHeader; }
    void setTableFooterView(QWidget* view);
    QWidget* tableFooterView() const { return m_tableFooter; }

    void reloadData();

    // A cell waiting for reuse, prepared, or one made by the factory registered for the
    // identifier, or none.
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);
    void registerCellFactory(const QString& identifier, std::function<TableViewCell*()> factory);

    int numberOfSections() const { return int(m_sectionTop.size()); }
    int numberOfRowsInSection(int section) const;
    QRectF rectForRowAtIndexPath(const IndexPath& indexPath) const;
    QRectF rectForSection(int section) const;
    QRectF rectForHeaderInSection(int section) const;
    // The row whose band holds the point (content coordinates), or an invalid path.
    IndexPath indexPathForRowAtPoint(QPointF point) const;
    // The visible cell of a row, or none when the row is out of view.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    IndexPath indexPathForCell(const TableViewCell* cell) const;
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    // The header view of a section while the table holds it.
    QWidget* headerViewForSection(int section) const;

    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);
    void scrollToSection(int section, bool animated = false);

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool on) { m_allowsSelection = on; }
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated = false);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated = false);
    IndexPath indexPathForSelectedRow() const { return m_selected; }

    // The side index: its titles, colours, and a touch as the user would make it. It lies over
    // the table's right edge, this wide.
    static constexpr int kSectionIndexWidth = 20;
    QStringList sectionIndexTitles() const { return m_indexTitles; }
    void setSectionIndexColor(const QColor& color);
    void setSectionIndexBackgroundColor(const QColor& color);
    void setSectionIndexTrackingBackgroundColor(const QColor& color);
    QWidget* sectionIndexView() const;
    void touchSectionIndexTitle(int index);

    // How many cell widgets the table has made and holds (in view and waiting for reuse).
    int cellWidgetCount() const;

protected:
    void tapAtContentPoint(QPointF point) override;
    void layoutSubviews() override;

private:
    friend class TableSectionIndex;
    int globalRow(const IndexPath& indexPath) const;
    IndexPath pathForGlobalRow(int row) const;
    void computeLayout();
    void placeAuxiliaryViews();
    void placeSectionViews(bool header);
    QRectF headerRect(int section, qreal visibleTop) const;

    Style m_style;
    WeakRef<TableViewDataSource> m_dataSource;
    WeakRef<TableViewDelegate> m_tableDelegate;
    qreal m_rowHeight = 44;
    qreal m_sectionHeaderHeight = 0;
    qreal m_sectionFooterHeight = 0;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor = QColor(200, 199, 204);
    bool m_allowsSelection = true;
    bool m_loaded = false;
    bool m_inLayout = false;
    bool m_reloadPending = false;

    QPointer<QWidget> m_tableHeader;
    QPointer<QWidget> m_tableFooter;

    // Per section: top, header and footer heights, and its first row in the flat row arrays.
    std::vector<qreal> m_sectionTop;
    std::vector<qreal> m_headerHeight;
    std::vector<qreal> m_footerHeight;
    std::vector<int> m_rowBase;
    std::vector<qreal> m_rowTop;
    std::vector<qreal> m_rowBottom;
    qreal m_footerTop = 0;

    QMap<int, TableViewCell*> m_visible;
    ReusePool<TableViewCell> m_reuse;
    QMap<int, QPointer<QWidget>> m_headers;
    QMap<int, QPointer<QWidget>> m_footers;
    IndexPath m_selected{-1, -1};

    QStringList m_indexTitles;
    TableSectionIndex* m_index = nullptr;
};

} // namespace kit
