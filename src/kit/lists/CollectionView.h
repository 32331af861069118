#pragma once

#include "kit/lists/CollectionViewCell.h"
#include "kit/lists/CollectionViewLayout.h"
#include "kit/lists/IndexPath.h"
#include "kit/lists/ReusePool.h"
#include "kit/lists/ScrollView.h"

#include <QHash>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace kit {

class CollectionView;

// Held weakly, as the delegate is.
class CollectionViewDataSource : public WeaklyHeld {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView*) { return 1; }
    virtual int numberOfItemsInSection(CollectionView*, int section) = 0;
    // Usually dequeueReusableCellWithReuseIdentifier; the collection view owns the cell.
    virtual CollectionViewCell* cellForItemAtIndexPath(CollectionView*, const IndexPath&) = 0;
    // Header and footer views of the sections (where the layout gives them room); owned by the
    // collection view, asked for once per reloadData.
    virtual QWidget* viewForHeaderInSection(CollectionView*, int) { return nullptr; }
    virtual QWidget* viewForFooterInSection(CollectionView*, int) { return nullptr; }
};

class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual void didSelectItemAtIndexPath(CollectionView*, const IndexPath&) {}
    // For a flow layout: the size of one item; an invalid size means the layout's itemSize.
    virtual QSizeF sizeForItemAtIndexPath(CollectionView*, CollectionViewLayout*,
                                          const IndexPath&) {
        return {};
    }
};

// A grid (or any layout) of items. Like the table, only the items in view have widgets and the
// rest wait for reuse.
class CollectionView : public ScrollView {
    Q_OBJECT
public:
    using CellFactory = std::function<CollectionViewCell*()>;

    explicit CollectionView(std::unique_ptr<CollectionViewLayout> layout,
                            QWidget* parent = nullptr);
    ~CollectionView() override;

    CollectionViewLayout* collectionViewLayout() const { return m_layout.get(); }
    void setCollectionViewLayout(std::unique_ptr<CollectionViewLayout> layout);

    void setDataSource(CollectionViewDataSource* dataSource) { m_dataSource = dataSource; }
    CollectionViewDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(CollectionViewDelegate* delegate);
    CollectionViewDelegate* delegate() const { return m_collectionDelegate; }

    void registerCellFactory(const QString& identifier, CellFactory factory);
    // A waiting cell, prepared, or a new one from the registered factory, or none.
    CollectionViewCell* dequeueReusableCellWithReuseIdentifier(const QString& identifier,
                                                               const IndexPath& indexPath = {});

    void reloadData();

    int numberOfSections() const { return int(m_itemCounts.size()); }
    int numberOfItemsInSection(int section) const;
    QSizeF sizeForItemAtIndexPath(CollectionViewLayout* layout, const IndexPath& indexPath);

    CollectionViewCell* cellForItemAtIndexPath(const IndexPath& indexPath) const;
    QList<CollectionViewCell*> visibleCells() const { return m_visible.values(); }
    QList<IndexPath> indexPathsForVisibleItems() const { return m_visible.keys(); }
    IndexPath indexPathForItemAtPoint(QPointF point) const;
    QWidget* headerViewForSection(int section) const { return m_headers.value(section).data(); }

    void scrollToItemAtIndexPath(const IndexPath& indexPath, bool animated = false);
    void selectItemAtIndexPath(const IndexPath& indexPath);

    int cellWidgetCount() const;

protected:
    void tapAtContentPoint(QPointF point) override;
    void layoutSubviews() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    std::unique_ptr<CollectionViewLayout> m_layout;
    WeakRef<CollectionViewDataSource> m_dataSource;
    WeakRef<CollectionViewDelegate> m_collectionDelegate;
    std::vector<int> m_itemCounts;
    QMap<IndexPath, CollectionViewCell*> m_visible;
    ReusePool<CollectionViewCell> m_reuse;
    QMap<int, QPointer<QWidget>> m_headers;
    QMap<int, QPointer<QWidget>> m_footers;
    IndexPath m_selected{-1, -1};
    bool m_loaded = false;
    bool m_inLayout = false;
};

} // namespace kit
