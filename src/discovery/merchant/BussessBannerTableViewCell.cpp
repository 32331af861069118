#include "discovery/merchant/BussessBannerTableViewCell.h"

#include "discovery/banners/AutoScroller.h"
#include "discovery/merchant/ImageViewer.h"
#include "kit/drawing/View.h"
#include "kit/lists/PageControl.h"
#include "kit/screens/Application.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/ViewController.h"
#include "kit/text/Label.h"
#include "ui/Colors.h"
#include "ui/ElidedLabel.h"
#include "ui/Images.h"
#include "ui/RemoteImage.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kNameHeight = 30;
// The picture as loaded, kept on its image view so that it can be cut again to a new size.
constexpr char kSourceProperty[] = "bannerPicture";

// Fills the label with the picture, keeping its proportions and cutting off what overflows, so
// a photo of any shape covers the whole page.
void fillLabel(QLabel* label) {
    label->setPixmap(
        kit::coveringPicture(label->property(kSourceProperty).value<QPixmap>(), label->size()));
}

void showFilled(QLabel* label, const QPixmap& picture) {
    label->setProperty(kSourceProperty, QVariant::fromValue(picture));
    fillLabel(label);
}
} // namespace

BussessBannerTableViewCell::BussessBannerTableViewCell(const QString& reuseIdentifier,
                                                       QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    swipeView = kit::named<kit::Carousel>(QStringLiteral("swipeView"), contentView());
    name_label = kit::named<ElidedLabel>(QStringLiteral("name_label"), contentView());
    name_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    page_view = kit::named<kit::PageControl>(QStringLiteral("page_view"), contentView());
}

BussessBannerTableViewCell::~BussessBannerTableViewCell() {
    swipeView->setDataSource(nullptr);
    swipeView->setDelegate(nullptr);
}

QString BussessBannerTableViewCell::defaultPictureAddress() {
    return kit::Application::setting(QStringLiteral("defaultPictureUrl"));
}

void BussessBannerTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    setSelectionStyle(SelectionStyle::None);
    swipeView->setDelegate(this);
    swipeView->setDataSource(this);
    page_view->setHidden(true);
    // The dots lie on the light strip of the name: the one in view in the accent.
    page_view->setPageIndicatorTintColor(ui::pageIndicatorColor());
    page_view->setCurrentPageIndicatorTintColor(ui::accentColor());
}

void BussessBannerTableViewCell::setDataModel(std::shared_ptr<BussessDetailModel> dataModel) {
    m_dataModel = std::move(dataModel);
    const QStringList photos = m_dataModel ? m_dataModel->slidePic : QStringList();
    page_view->setNumberOfPages(int(photos.size()));
    page_view->setHidden(photos.isEmpty());
    // The control is as wide as its dots, which it has only now.
    placePageControl();
    // The stand-in picture lives in the row, not in the merchant: the screen fills its rows again
    // after each answer, and a merchant changed here would then look as if it had one photo.
    m_pictures = !m_dataModel       ? QStringList()
                 : photos.isEmpty() ? QStringList{defaultPictureAddress()}
                                    : photos;
    swipeView->reloadData();
    name_label->setText(m_dataModel ? m_dataModel->name : QString());
    if (m_dataModel)
        AutoScroller::shareAutoScroller()->autoSwipeViewWithPageViewWithDataSouceArray(
            swipeView, page_view, std::make_shared<QStringList>(m_pictures));
}

int BussessBannerTableViewCell::numberOfItems(kit::Carousel*) {
    return int(m_pictures.size());
}

QWidget* BussessBannerTableViewCell::viewForItem(kit::Carousel* carousel, int index,
                                                 QWidget* reusingView) {
    QWidget* view = reusingView;
    QLabel* imageView = nullptr;
    if (view) {
        imageView = qobject_cast<QLabel*>(kit::viewWithTag(view, kImageTag));
    } else {
        view = new QWidget();
        view->setGeometry(carousel->rect());
    }
    if (!imageView) {
        imageView = new kit::Label(view);
        kit::setTag(imageView, kImageTag);
        imageView->setAlignment(Qt::AlignCenter);
        // A label's own pixmap would otherwise hold the layout at the picture's size.
        imageView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        imageView->installEventFilter(this);
        // The picture follows its page's size, whatever the carousel makes it.
        auto* layout = new QVBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(imageView);
        imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
        imageView->show();
    }
    const QString address =
        index >= 0 && index < m_pictures.size() ? m_pictures.at(index) : QString();
    QPointer<QLabel> target(imageView);
    // The picture is cut from the one as loaded, not from the copy already narrowed to the width.
    ui::showRemoteImage(
        imageView,
        [target](const QPixmap& picture) {
            if (target)
                showFilled(target, picture);
        },
        address, ui::imageNamed(QStringLiteral("banner_loading_error")), ui::RemoteImageOptions(),
        {},
        [target](const QPixmap& picture, const std::optional<kit::RemoteImageLoader::Error>&,
                 kit::RemoteImageLoader::CacheType, const QUrl&) {
            if (target && !picture.isNull())
                showFilled(target, picture);
        });
    return view;
}

void BussessBannerTableViewCell::currentItemIndexDidChange(kit::Carousel* carousel) {
    page_view->setCurrentPage(carousel->currentItemIndex());
}

void BussessBannerTableViewCell::didSelectItemAtIndex(kit::Carousel*, int index) {
    if (!m_pictures.isEmpty()) {
        ImageViewer* viewer = ImageViewer::sharedImageViewer();
        viewer->controller = kit::ViewController::owning(this);
        viewer->showImageViewer(m_pictures, index, this);
        return;
    }
    JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("暂时没有更多图片"), 1.5);
}

bool BussessBannerTableViewCell::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        if (auto* label = qobject_cast<QLabel*>(watched))
            fillLabel(label);
    return BaseTableViewCell::eventFilter(watched, event);
}

void BussessBannerTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    swipeView->setGeometry(0, 0, width(), height());
    name_label->setGeometry(0, height() - kNameHeight, width(), kNameHeight);
    placePageControl();
}

void BussessBannerTableViewCell::placePageControl() {
    const QSize dots = page_view->sizeHint();
    page_view->setGeometry(width() - dots.width() - 10, height() - kNameHeight, dots.width(),
                           kNameHeight);
    page_view->raise();
}
