/*
 * Shows the merchant photo wall as a collection view with a two-column WaterfallLayout, placed
 * below a 64-point bar. viewDidLoad builds the view, registers a PhotoWallCell factory under one
 * reuse identifier, and sets this controller as data source and delegate. It then fills ten sample
 * records and reloads. Every data-source answer comes from m_dataSouceArray: the item count, each
 * dequeued cell filled with its record, and each size. The layout scales each size to its own
 * column width.
 */
#include "discovery/photos/ShowBussessImageViewController.h"

#include "discovery/photos/PhotoWallCell.h"
#include "discovery/photos/WaterfallLayout.h"
#include "kit/drawing/View.h"
#include "kit/screens/Window.h"
#include "ui/BaseNavigationBar.h"

namespace {

// The factory and the dequeue must use this same identifier; the static_cast after dequeuing
// relies on it.
const QString kCell = QStringLiteral("WaterfallCell");
// The collection view starts this far down and is this much shorter than the space it fills.
constexpr int kBarHeight = 64;

} // namespace

const QString ShowBussessImageViewController::kSamplePicture =
    QStringLiteral("qrc:/images/photo_wall_sample.png");

ShowBussessImageViewController::ShowBussessImageViewController(QWidget* parent)
    : BaseViewController(parent) {}

ShowBussessImageViewController::~ShowBussessImageViewController() = default;

void ShowBussessImageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("商家图片"));

    // The layout is moved into the collection view, so this controller keeps no pointer to it.
    auto layout = std::make_unique<WaterfallLayout>();
    layout->columnCount = 2;
    layout->sectionInset = QMarginsF(5, 5, 5, 5);
    layout->columnSpacing = 3;
    layout->minimumInteritemSpacing = 3;
    m_collectView =
        kit::named<kit::CollectionView>(QStringLiteral("collectView"), std::move(layout), this);
    // The first geometry comes from the screen size; later resizes use this controller's own size.
    const QSize screen = kit::Window::screenSize();
    m_collectView->setGeometry(0, kBarHeight, screen.width(), screen.height() - kBarHeight);
    m_collectView->setBackgroundColor(Qt::transparent);
    // Each cell gets awakeFromNib before the collection view sees it.
    m_collectView->registerCellFactory(kCell, [] {
        auto* cell = new PhotoWallCell(kCell);
        cell->awakeFromNib();
        return static_cast<kit::CollectionViewCell*>(cell);
    });
    m_collectView->setDataSource(this);
    m_collectView->setDelegate(this);
    m_collectView->show();

    // Heights are strings because Watch stores them that way; sizeForItemAtIndexPath turns them
    // back into numbers.
    for (const char* height : {"60", "200", "300", "60", "60", "200", "200", "300", "300", "300"}) {
        Watch watch;
        watch.img_small = kSamplePicture;
        watch.height = QString::fromLatin1(height);
        m_dataSouceArray.push_back(watch);
    }
    // Reloading only after all ten records are in means the first layout pass sees the whole list.
    m_collectView->reloadData();
}

void ShowBussessImageViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    // A resize that arrives before viewDidLoad finds no collection view and only resizes the
    // controller.
    if (m_collectView)
        m_collectView->setGeometry(0, kBarHeight, width(), height() - kBarHeight);
}

int ShowBussessImageViewController::numberOfItemsInSection(kit::CollectionView*, int) {
    return int(m_dataSouceArray.size());
}

kit::CollectionViewCell*
ShowBussessImageViewController::cellForItemAtIndexPath(kit::CollectionView* view,
                                                       const kit::IndexPath& indexPath) {
    auto* cell =
        static_cast<PhotoWallCell*>(view->dequeueReusableCellWithReuseIdentifier(kCell, indexPath));
    // A row outside the array leaves the dequeued cell as it came.
    if (indexPath.row >= 0 && size_t(indexPath.row) < m_dataSouceArray.size())
        cell->setWatch(m_dataSouceArray[size_t(indexPath.row)]);
    return cell;
}

QSizeF ShowBussessImageViewController::sizeForItemAtIndexPath(kit::CollectionView*,
                                                              kit::CollectionViewLayout*,
                                                              const kit::IndexPath& indexPath) {
    // The layout rescales this size: on a 375-wide screen its column is (375−10−3)/2 = 181 wide
    // and this width is (375−15)/2 = 180, so a record of height 200 is drawn about 201.1 high.
    const double width = (kit::Window::screenSize().width() - 15) / 2.0;
    if (indexPath.row < 0 || size_t(indexPath.row) >= m_dataSouceArray.size())
        return QSizeF(width, 0);
    // A height string that is not a number gives 0, and the layout then gives the item no height.
    return QSizeF(width, m_dataSouceArray[size_t(indexPath.row)].height.toDouble());
}
