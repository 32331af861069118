/*
 * Runs a panel that slides in from the left over a full-size overlay, showing a two-column grid of
 * industries and an all-industries label. `item_view` is the moving panel, and `backView` is the
 * uncovered backdrop whose tap slides the panel out. Each time the overlay is shown, it fetches
 * "mch/trades", rebuilds `m_dataSouceArray` and reloads the grid, which reads that list through
 * the data source methods. Tapping a tile or the label reports to `delegate`. At most one slide
 * animation runs at a time, tracked in `m_slide`, and the slide out ends by hiding the overlay.
 */
#include "discovery/home/MoreSortView.h"

#include "discovery/home/IndustryCollectionViewCell.h"
#include "kit/drawing/View.h"
#include "kit/lists/CollectionViewFlowLayout.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"
#include "net/HttpClient.h"
#include "ui/Colors.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {

// Duration of both the slide in and the slide out.
constexpr int kSlideMs = 300;
// The strip of the screen the panel leaves uncovered on the right.
constexpr int kUncovered = 100;
// Header height above the grid: the label and close button sit at y 20 and are 44 high, so they
// end at 64.
constexpr int kPanelTop = 64;

} // namespace

MoreSortView::MoreSortView(const QRect& frame, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("MoreSortView"));
    setGeometry(frame);

    deletView = kit::named<QWidget>(QStringLiteral("deletView"), this);
    deletView->setAttribute(Qt::WA_StyledBackground);
    backView = kit::named<QWidget>(QStringLiteral("backView"), this);
    // The event filter turns a mouse release on the backdrop into `tap()`, which slides the panel
    // out.
    backView->installEventFilter(this);

    item_view = kit::named<QWidget>(QStringLiteral("item_view"), this);
    item_view->setAttribute(Qt::WA_StyledBackground);
    all_label =
        kit::named<kit::Label>(QStringLiteral("all_label"), QStringLiteral("全部行业"), item_view);
    all_label->setAlignment(Qt::AlignCenter);
    // A release on the label goes through the same filter to `tap1()`.
    all_label->installEventFilter(this);
    delet_btn =
        kit::named<QPushButton>(QStringLiteral("delet_btn"), QStringLiteral("×"), item_view);
    delet_btn->setFlat(true);
    connect(delet_btn, &QPushButton::clicked, this, [this] { slideOut(); });

    auto layout = std::make_unique<kit::CollectionViewFlowLayout>();
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    layout->sectionInset = {};
    showCollectionView = kit::named<kit::CollectionView>(QStringLiteral("showCollectionView"),
                                                         std::move(layout), item_view);
    showCollectionView->setDataSource(this);
    showCollectionView->setDelegate(this);
    showCollectionView->setBackgroundColor(ui::industryGridColor());

    // Both backgrounds are lowered so the panel, created later as a sibling, is drawn above them.
    backView->lower();
    deletView->lower();
    layoutPanel();
}

MoreSortView::~MoreSortView() = default;

// Two tiles per row with a 1 px gap between them. For example, a 275 wide grid on a 375 wide
// screen gives ratio 0.6 and a tile of 137 by 82.5; on a 320 wide screen the ratio is 0.7.
QSizeF MoreSortView::itemSize(qreal gridWidth, qreal screenWidth) {
    const qreal ratio = screenWidth > 320 ? 0.6 : 0.7;
    return {(gridWidth - 1) * 0.5, gridWidth * 0.5 * ratio};
}

void MoreSortView::layoutPanel() {
    const QSize screen = kit::Window::screenSize();
    deletView->setGeometry(rect());
    backView->setGeometry(rect());
    // On a 375 wide screen the panel is 275 wide, leaving the 100 px strip to the backdrop.
    const int panelWidth = screen.width() - kUncovered;
    item_view->resize(panelWidth, screen.height());
    all_label->setGeometry(0, 20, panelWidth - 44, 44);
    delet_btn->setGeometry(panelWidth - 44, 20, 44, 44);
    showCollectionView->setGeometry(0, kPanelTop, panelWidth, screen.height() - kPanelTop);
}

void MoreSortView::showInView(QWidget* parent) {
    // Reparents only to a new, non-null parent; a null parent keeps the overlay where it is.
    if (parent && parentWidget() != parent) {
        setParent(parent);
        setGeometry(parent->rect());
    }
    show();
    raise();
}

void MoreSortView::removeFromSuperview() {
    // Stopping also deletes the animation, because it was started with DeleteWhenStopped, and that
    // clears the `QPointer`.
    if (m_slide)
        m_slide->stop();
    hide();
}

// Each showing asks for the industries once and slides in once; later layout passes while the
// panel stays up change nothing.
void MoreSortView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // `m_onScreen` is cleared only when the overlay itself is hidden, so the fetch and slide run
    // once per showing.
    if (m_onScreen)
        return;
    m_onScreen = true;
    layoutPanel();
    sortRequest();
    slideIn();
}

void MoreSortView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hidden only because an ancestor was: the panel is still up.
    if (isHidden())
        m_onScreen = false;
}

void MoreSortView::slideIn() {
    if (m_slide)
        m_slide->stop();
    // The animation has no start value, so it starts from this off-screen position.
    item_view->move(-kit::Window::screenSize().width(), 0);
    auto* slide = new QPropertyAnimation(item_view, "pos", this);
    slide->setDuration(kSlideMs);
    slide->setEndValue(QPoint(0, 0));
    // `m_slide` is a `QPointer`, so it becomes null once the animation deletes itself on stopping.
    m_slide = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void MoreSortView::slideOut() {
    if (m_slide)
        m_slide->stop();
    auto* slide = new QPropertyAnimation(item_view, "pos", this);
    slide->setDuration(kSlideMs);
    // Moves the panel left by exactly its own width: on a 375 wide screen it ends at x −275, with
    // its right edge at 0.
    slide->setEndValue(QPoint(-(kit::Window::screenSize().width() - kUncovered), 0));
    // Hiding at the end clears `m_onScreen` through `hideEvent`, so the next show fetches and
    // slides in again.
    connect(slide, &QPropertyAnimation::finished, this, [this] { removeFromSuperview(); });
    m_slide = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void MoreSortView::tap() {
    slideOut();
}

void MoreSortView::tap1() {
    // The all-industries label reports an empty name and id.
    if (delegate)
        delegate->selectSortWithSortName(QString(), QString());
}

bool MoreSortView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == backView) {
            tap();
            // Returning true consumes the release, so the watched widget does not also handle it.
            return true;
        }
        if (watched == all_label) {
            tap1();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MoreSortView::sortRequest() {
    HttpClient::read(
        this, QStringLiteral("mch/trades"), {},
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            // A failed response, like a transport error (whose handler is empty), leaves the
            // previous list and grid unchanged.
            if (!HttpClient::isSuccessResponse(response))
                return;
            // Clearing first keeps repeated showings from stacking duplicates; entries that are
            // not objects are skipped.
            m_dataSouceArray.clear();
            for (const QJsonValue& item :
                 response.toObject().value(QStringLiteral("data")).toArray())
                if (item.isObject())
                    m_dataSouceArray.append(SortModel::modelWithDic(item.toObject()));
            showCollectionView->reloadData();
        },
        [](const kit::HttpOperation&, const kit::HttpError&) {}, HttpMethod::Get);
}

int MoreSortView::numberOfItemsInSection(kit::CollectionView*, int) {
    // The count ignores the section index, so every section reports the whole list.
    return int(m_dataSouceArray.size());
}

kit::CollectionViewCell* MoreSortView::cellForItemAtIndexPath(kit::CollectionView* view,
                                                              const kit::IndexPath& path) {
    const QString identifier = IndustryCollectionViewCell::indentify();
    // The factory is registered on every call, just before dequeuing.
    view->registerCellFactory(identifier, IndustryCollectionViewCell::newCell());
    auto* cell = qobject_cast<IndustryCollectionViewCell*>(
        view->dequeueReusableCellWithReuseIdentifier(identifier, path));
    // A row outside the list still returns a cell, but without a model.
    if (cell && path.row >= 0 && path.row < m_dataSouceArray.size())
        cell->setDataModel(m_dataSouceArray.at(path.row));
    return cell;
}

QSizeF MoreSortView::sizeForItemAtIndexPath(kit::CollectionView* view, kit::CollectionViewLayout*,
                                            const kit::IndexPath&) {
    // Each tile is sized from the grid's current width, so a resize changes tile sizes on the next
    // layout.
    return itemSize(view->width(), kit::Window::screenSize().width());
}

void MoreSortView::didSelectItemAtIndexPath(kit::CollectionView*, const kit::IndexPath& path) {
    // Out-of-range rows report nothing to the delegate.
    if (path.row < 0 || path.row >= m_dataSouceArray.size())
        return;
    const std::shared_ptr<SortModel> model = m_dataSouceArray.at(path.row);
    if (delegate)
        delegate->selectSortWithSortName(model->name, model->sortId);
}
