#pragma once

#include "discovery/photos/ZBWaterViewFlowView.h"
#include "kit/lists/ScrollView.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>

#include <vector>

class ZBWaterView;

struct CustomWaterInfo {
    double topMargin = 0;
    double bottomMargin = 0;
    double leftMargin = 0;
    double rightMargin = 0;
    double horizonPadding = 0;
    double veticalPadding = 0;
    double numOfColumn = 0;
};

// Where a column ends after a cell: the column's x and its next free y.
struct TopEntity {
    QPointF point;
    qint64 index = 0;
};

class ZBWaterViewDatasource {
public:
    virtual ~ZBWaterViewDatasource() = default;
    virtual CustomWaterInfo infoOfWaterView(ZBWaterView* waterView) = 0;
    virtual qint64 numberOfFlowViewInWaterView(ZBWaterView* waterView) = 0;
    virtual double waterViewHeightOfFlowViewAtIndex(ZBWaterView* waterView, qint64 index) = 0;
    // A new view or one from dequeueReusableCellWithIdentifier; the grid takes it over.
    virtual ZBFlowView* waterViewFlowViewAtIndex(ZBWaterView* waterView, qint64 index) = 0;
};

class ZBWaterViewDelegate {
public:
    virtual ~ZBWaterViewDelegate() = default;
    virtual void needLoadMoreByWaterView(ZBWaterView*) {}
    virtual void phoneWaterViewDidScroll(ZBWaterView*) {}
    virtual void waterView(ZBWaterView*, qint64 index) { Q_UNUSED(index); }
};

// A multi-column waterfall of cells of one width and their own heights. Every cell goes into
// the column that ends highest; only the cells of the visible band exist as views, and a cell
// that leaves it waits in the queue of its reuse identifier.
class ZBWaterView : public kit::ScrollView,
                    public kit::ScrollViewDelegate,
                    public ZBFlowViewDelegate {
    Q_OBJECT
public:
    struct Range {
        qint64 location = 0;
        qint64 length = 0;
    };

    explicit ZBWaterView(QWidget* parent = nullptr);
    ~ZBWaterView() override;

    ZBWaterViewDatasource* waterDataSource = nullptr;
    ZBWaterViewDelegate* waterDelegate = nullptr;
    // While set, arriving at the bottom shows no load-more footer.
    bool isDataEnd = true;

    void reloadData();
    ZBFlowView* dequeueReusableCellWithIdentifier(const QString& identifier);
    void recycleFlowViewIntoReusableQueue(ZBFlowView* view);
    void endLoadMore();
    void loadMore();

    void scrollViewDidScroll(kit::ScrollView* scrollView) override;
    void pressedAtFlowView(ZBFlowView* flowView) override;

    const CustomWaterInfo& waterInfo() const { return m_waterInfo; }
    double resWidth() const { return m_resWidth; }
    QWidget* bodyView() const { return m_bodyView; }
    QWidget* footView() const { return m_footView; }
    const QList<ZBFlowView*>& visibleViews() const { return m_visibleViews; }
    Range visibleRange() const { return m_visibleRange; }
    Range topRange() const { return m_topRange; }
    const std::vector<QPointF>& bottomDrawPointVector() const { return m_bottomDrawPointVector; }
    const std::vector<TopEntity>& topEntityVector() const { return m_topEntityVector; }
    double heightOfCell(qint64 index) const { return m_resHeightDic.value(index); }
    // Views waiting in the queues, all identifiers together.
    int reusableViewCount() const;

private:
    void initialize();
    void recordDrawPointByHeight(double height, qint64 index);
    void initView();
    void drawView(qint64 index, QPointF origin);
    void waterScroll();
    bool waterScrollTop(double y0);
    void clearVector();
    void checkWaterInfo() {}
    void dropReusedViews();
    qint64 cellCount() const { return qint64(m_bottomDrawPointVector.size()); }
    double cellBottom(qint64 index) const;

    CustomWaterInfo m_waterInfo;
    QPointer<QWidget> m_bodyView;
    QPointer<QWidget> m_footView;
    double m_resWidth = 0;
    QHash<qint64, float> m_resHeightDic;
    std::vector<QPointF> m_bottomDrawPointVector;
    std::vector<TopEntity> m_topEntityVector;
    std::vector<QPointF> m_simulatePointVector;
    QList<ZBFlowView*> m_visibleViews;
    Range m_visibleRange;
    Range m_topRange;
    QHash<QString, QList<ZBFlowView*>> m_reusedViews;
    ZBFlowView* m_lastDrawn = nullptr;
    quint64 m_loadMoreEnds = 0;
};
