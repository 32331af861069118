/*
 * A table row that shows a merchant's slide pictures in a swipeable carousel, with the merchant's
 * name in a translucent strip along the bottom and page dots at the right end of that strip.
 * setDataModel picks the picture list, reloads the carousel and hands the carousel, the dots and a
 * copy of the list to the shared AutoScroller, which from then on pages this row. The row is the
 * carousel's data source and delegate: it builds each page from m_pictures, moves the dots with
 * the current item and opens the shared ImageViewer on a tap. It becomes source and delegate only
 * in awakeFromNib, so that must run before the carousel is asked for anything.
 */
#include "discovery/BussessBannerTableViewCell.h"

#include "discovery/AutoScroller.h"
#include "discovery/ImageViewer.h"
#include "kit/Application.h"
#include "kit/PageControl.h"
#include "kit/View.h"
#include "kit/ViewController.h"
#include "net/JAlertViewHelper.h"
#include "ui/Colors.h"
#include "ui/Images.h"
#include "ui/RemoteImage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// Height of the name strip, which the dots share at the row's bottom edge.
constexpr int kNameHeight = 30;
}

BussessBannerTableViewCell::BussessBannerTableViewCell(const QString& reuseIdentifier,
                                                       QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    swipeView = new kit::Carousel(contentView());
    swipeView->setObjectName(QStringLiteral("swipeView"));
    name_label = new QLabel(contentView());
    name_label->setObjectName(QStringLiteral("name_label"));
    // The label is created after the carousel and so lies above it; letting mouse events through
    // means a tap on the name still selects the picture beneath.
    name_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    page_view = new kit::PageControl(contentView());
    page_view->setObjectName(QStringLiteral("page_view"));
}

BussessBannerTableViewCell::~BussessBannerTableViewCell() {
    // The carousel is a child widget and is deleted later, by the base destructor; unhooking it
    // here stops it from calling back into a row whose own destructor has already run.
    swipeView->setDataSource(nullptr);
    swipeView->setDelegate(nullptr);
}

QString BussessBannerTableViewCell::defaultPictureAddress() {
    // Address shown when the merchant has no slide pictures, read from the application settings.
    return kit::Application::setting(QStringLiteral("defaultPictureUrl"));
}

void BussessBannerTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    setSelectionStyle(SelectionStyle::None);
    swipeView->setDelegate(this);
    swipeView->setDataSource(this);
    name_label->setStyleSheet(QStringLiteral("color: %1; background: rgba(255, 255, 255, 200);"
                                             " padding-left: 10px;")
                                  .arg(ui::colorWithHexText(QStringLiteral("#5a5a5a")).name()));
    // The dots stay hidden until setDataModel knows how many pictures there are.
    page_view->setHidden(true);
}

void BussessBannerTableViewCell::setDataModel(std::shared_ptr<BussessDetailModel> dataModel) {
    m_dataModel = std::move(dataModel);
    const QStringList photos = m_dataModel ? m_dataModel->slidePic : QStringList();
    page_view->setNumberOfPages(int(photos.size()));
    page_view->setHidden(photos.isEmpty());
    // The stand-in picture lives in the row, not in the merchant: the screen fills its rows again
    // after each answer, and a merchant changed here would then look as if it had one photo.
    m_pictures = !m_dataModel       ? QStringList()
                 : photos.isEmpty() ? QStringList{defaultPictureAddress()}
                                    : photos;
    // Reload only after m_pictures is set, since numberOfItems and viewForItem read it.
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
    // A recycled page may lack the image label, so the label is looked up by tag and built when
    // missing; a new page starts at the carousel's size.
    QWidget* view = reusingView;
    QLabel* imageView = nullptr;
    if (view) {
        imageView = qobject_cast<QLabel*>(kit::viewWithTag(view, kImageTag));
    } else {
        view = new QWidget();
        view->setGeometry(carousel->rect());
    }
    if (!imageView) {
        imageView = new QLabel(view);
        kit::setTag(imageView, kImageTag);
        imageView->setAlignment(Qt::AlignCenter);
        // The picture follows its page's size, whatever the carousel makes it.
        auto* layout = new QVBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(imageView);
        imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
        imageView->show();
    }
    // An index outside the list loads an empty address instead of reading past the end.
    const QString address =
        index >= 0 && index < m_pictures.size() ? m_pictures.at(index) : QString();
    ui::showRemoteImage(imageView, address, ui::imageNamed(QStringLiteral("banner_loading_error")),
                        ui::RemoteImageOptions());
    return view;
}

void BussessBannerTableViewCell::currentItemIndexDidChange(kit::Carousel* carousel) {
    // Keeps the dots on the item the carousel now shows, whether it moved by hand or by the
    // scroller.
    page_view->setCurrentPage(carousel->currentItemIndex());
}

void BussessBannerTableViewCell::didSelectItemAtIndex(kit::Carousel*, int index) {
    if (!m_pictures.isEmpty()) {
        ImageViewer* viewer = ImageViewer::sharedImageViewer();
        viewer->controller = kit::ViewController::owning(this);
        viewer->showImageViewer(m_pictures, index, this);
        return;
    }
    // Reached only when there are no pictures at all, meaning no merchant was set; a short notice
    // is shown instead.
    JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("暂时没有更多图片"), 1.5);
}

void BussessBannerTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    // With a 320 by 180 row, the strip sits at y 150 with height 30, and dots whose hint is 40
    // wide start at x 270.
    swipeView->setGeometry(0, 0, width(), height());
    name_label->setGeometry(0, height() - kNameHeight, width(), kNameHeight);
    const QSize dots = page_view->sizeHint();
    page_view->setGeometry(width() - dots.width() - 10, height() - kNameHeight, dots.width(),
                           kNameHeight);
    // Keeps the dots stacked above the name strip and the carousel.
    page_view->raise();
}
