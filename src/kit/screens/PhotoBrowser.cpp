/*
 * Shows a list of picture addresses as full-screen pages of a Carousel, acting as both its data
 * source and its delegate. Each page is a label that asks RemoteImageLoader for its address and
 * keeps the unscaled picture in a dynamic property, so showPicture can fit it again after every
 * resize. A counter label above the carousel shows the one-based position over the total. A tap on
 * any page dismisses the browser.
 */
#include "kit/screens/PhotoBrowser.h"

#include "kit/drawing/View.h"
#include "kit/network/RemoteImageLoader.h"
#include "kit/text/Label.h"

#include <QLabel>
#include <QPalette>
#include <QVariant>

namespace kit {

namespace {

// Names of the dynamic properties on each page: the address it shows and the unscaled picture
// loaded for it.
const char* const kAddressProperty = "photoAddress";
const char* const kPictureProperty = "photoPicture";

// Fits the kept picture into the page's size times its device pixel ratio, keeping proportions. A
// null picture, or a page with no size, is set unscaled; for a null picture this leaves the page
// empty.
void showPicture(QLabel* page) {
    const QPixmap picture = page->property(kPictureProperty).value<QPixmap>();
    if (picture.isNull() || page->width() <= 0 || page->height() <= 0) {
        page->setPixmap(picture);
        return;
    }
    page->setPixmap(picture.scaled(page->size() * page->devicePixelRatioF(), Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation));
}

// A page keeps the loaded picture and fits it again whenever its size changes.
class PhotoPage : public Label {
public:
    using Label::Label;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        showPicture(this);
    }
};

} // namespace

// The start is clamped to 0..size-1: with 5 addresses, 9 becomes 4 and -2 becomes 0. An empty list
// gives 0.
PhotoBrowser::PhotoBrowser(QStringList addresses, int startIndex, QWidget* sourceView,
                           QWidget* parent)
    : ViewController(parent)
    , m_addresses(std::move(addresses))
    , m_startIndex(std::clamp(startIndex, 0, std::max(0, int(m_addresses.size()) - 1)))
    , m_sourceView(sourceView) {
    setObjectName(QStringLiteral("PhotoBrowser"));
}

// The carousel is a child widget that is destroyed after this body, so its links back to the
// browser are cut first.
PhotoBrowser::~PhotoBrowser() {
    if (m_carousel) {
        m_carousel->setDataSource(nullptr);
        m_carousel->setDelegate(nullptr);
    }
}

PhotoBrowser* PhotoBrowser::showOver(ViewController* controller, const QStringList& addresses,
                                     int startIndex, QWidget* sourceView) {
    if (!controller || addresses.isEmpty())
        return nullptr;
    auto* browser = new PhotoBrowser(addresses, startIndex, sourceView);
    controller->presentViewController(browser, true);
    return browser;
}

// Before the view loads there is no carousel, so the clamped start index is returned.
int PhotoBrowser::currentIndex() const {
    return m_carousel ? m_carousel->currentItemIndex() : m_startIndex;
}

QString PhotoBrowser::addressOfPage(const QWidget* page) {
    return page ? page->property(kAddressProperty).toString() : QString();
}

void PhotoBrowser::viewDidLoad() {
    ViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    // The start index is applied after reloadData, once the carousel has its item count.
    m_carousel = kit::named<Carousel>(QStringLiteral("photoCarousel"), this);
    m_carousel->setGeometry(rect());
    m_carousel->setDataSource(this);
    m_carousel->setDelegate(this);
    m_carousel->reloadData();
    m_carousel->setCurrentItemIndex(m_startIndex);
    m_carousel->show();

    m_counter = kit::named<Label>(QStringLiteral("photoCounter"), this);
    m_counter->setAlignment(Qt::AlignCenter);
    m_counter->setStyleSheet(QStringLiteral("color: white;"));
    // The counter lets presses through, so a tap on it still reaches the carousel.
    m_counter->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_counter->setGeometry(0, 24, width(), 30);
    m_counter->show();
    updateCounter();
}

int PhotoBrowser::numberOfItems(Carousel*) {
    return int(m_addresses.size());
}

// A recycled view is reused when it is a label. Its address and picture are reset and its pixmap
// cleared before loading, so it never shows the previous item's picture. An out-of-range index
// gets an empty address.
QWidget* PhotoBrowser::viewForItem(Carousel*, int index, QWidget* reusingView) {
    auto* page = qobject_cast<QLabel*>(reusingView);
    if (!page) {
        page = new PhotoPage();
        page->setAlignment(Qt::AlignCenter);
    }
    const QString address =
        index >= 0 && index < m_addresses.size() ? m_addresses.at(index) : QString();
    page->setProperty(kAddressProperty, address);
    page->setProperty(kPictureProperty, QPixmap());
    page->clear();
    // The page may be deleted before the load ends, so the callback checks this guard first.
    QPointer<QLabel> target(page);
    RemoteImageLoader::shared()->loadForView(
        page, QUrl(address), {}, {},
        [target](const QPixmap& image, const auto&, RemoteImageLoader::CacheType, const QUrl&) {
            if (!target)
                return;
            target->setProperty(kPictureProperty, image);
            showPicture(target);
        });
    return page;
}

void PhotoBrowser::currentItemIndexDidChange(Carousel*) {
    updateCounter();
}

void PhotoBrowser::didSelectItemAtIndex(Carousel*, int) {
    dismissViewControllerAnimated(true);
}

void PhotoBrowser::resizeEvent(QResizeEvent* event) {
    ViewController::resizeEvent(event);
    if (m_carousel)
        m_carousel->setGeometry(rect());
    if (m_counter)
        m_counter->setGeometry(0, 24, width(), 30);
}

// Example: the third of five pictures shows "3/5".
void PhotoBrowser::updateCounter() {
    if (!m_counter)
        return;
    m_counter->setText(
        m_addresses.isEmpty()
            ? QString()
            : QStringLiteral("%1/%2").arg(currentIndex() + 1).arg(m_addresses.size()));
}

} // namespace kit
