/*
 * Shows a news item's web page under a navigation bar whose detail button shares it. openItem is
 * the way in: it pushes the page only for an http or https address that has a host, and stores the
 * item. viewDidLoad loads the item's cover into a hidden label. A press on the bar button checks
 * the address again and writes it into the shared WeChat message data. It then sets the share
 * service key chosen by bundle identifier and presents the share sheet with the title and that
 * label's picture; the sheet reports back through the delegate methods.
 */
#include "discovery/news/InformationDetailViewController.h"

#include "kit/drawing/View.h"
#include "kit/screens/Application.h"
#include "kit/screens/NavigationController.h"
#include "kit/services/ShareMessages.h"
#include "kit/services/ShareService.h"
#include "kit/text/Label.h"
#include "ui/Images.h"
#include "ui/RemoteImage.h"

#include <QIcon>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QtDebug>

namespace {
const char* const kProductionBundle = "com.qvb.palumorevco";
} // namespace

InformationDetailViewController::InformationDetailViewController(QWidget* parent)
    : BaseHtmlViewController(parent) {}

InformationDetailViewController::~InformationDetailViewController() = default;

bool InformationDetailViewController::isWebAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

InformationDetailViewController*
InformationDetailViewController::openItem(kit::ViewController* from,
                                          std::shared_ptr<InformationBannerModel> item) {
    // Without a navigation controller there is no stack to push onto, so no page is created.
    kit::NavigationController* navigation = from ? from->navigationController() : nullptr;
    if (!navigation || !item || !isWebAddress(item->detailUrl))
        return nullptr;
    auto* page = new InformationDetailViewController;
    page->setHtmlUrl(item->detailUrl);
    page->setDataModel(std::move(item));
    // The page is pushed with animation; the caller gets the page back, or null when any of the
    // checks above failed.
    navigation->pushViewController(page, true);
    return page;
}

QLabel* InformationDetailViewController::imageView() {
    // Made on first use as a hidden child of this controller, so both viewDidLoad and a share
    // reach the same label.
    if (!m_imageView) {
        m_imageView = kit::named<kit::Label>(QStringLiteral("shareImageView"), this);
        m_imageView->hide();
    }
    return m_imageView;
}

void InformationDetailViewController::viewDidLoad() {
    BaseHtmlViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("资讯详情"));
    naviBar()->setHiddenDetailBtn(false);
    naviBar()->detail_btn->setIcon(QIcon(ui::imageNamed(QStringLiteral("icon_share"))));
    naviBar()->setDelegate(this);

    QLabel* picture = imageView();
    // Moved into the web view and kept hidden; it only holds the downloaded cover so that
    // detailBtnClick can send its pixmap.
    picture->setParent(webView());
    picture->setGeometry(50, 50, 100, 100);
    picture->hide();
    ui::showRemoteImage(picture, m_dataModel ? m_dataModel->cover : QString(),
                        ui::imageNamed(QStringLiteral("appDefaltIcon")),
                        ui::RemoteImageOptions(kit::RemoteImageLoader::RefreshCached));
}

QString InformationDetailViewController::shareAppKey() {
    const QJsonArray sets =
        kit::Application::configuration().value(QStringLiteral("keySets")).toArray();
    // A matching bundle identifier picks the first key set, any other picks the second. With
    // keySets [A, B], a production build gets A's serviceKey and every other build gets B's.
    const bool production = kit::Application::setting(QStringLiteral("bundleIdentifier")) ==
                            QLatin1String(kProductionBundle);
    return sets.at(production ? 0 : 1).toObject().value(QStringLiteral("serviceKey")).toString();
}

void InformationDetailViewController::detailBtnClick() {
    // Only a web page goes out: the link lands in someone else's chat, where any other scheme
    // would open whatever it names.
    if (!m_dataModel || !isWebAddress(m_dataModel->detailUrl))
        return;
    // The message data is one shared object, so each share overwrites the address and titles
    // written by the one before. Both the chat and the timeline targets get the same page address.
    kit::ShareMessages& messages = kit::ShareMessages::defaultData();
    messages.wechatSessionData.url = m_dataModel->detailUrl;
    messages.wechatTimelineData.url = m_dataModel->detailUrl;
    messages.wechatSessionData.title = QString(QLatin1String(""));
    messages.wechatTimelineData.title.reset();
    messages.wxMessageType = kit::ShareMessages::kWechatWebPage;

    // One key is handed to the share service and to the sheet, so both work from the same key set.
    const QString appKey = shareAppKey();
    kit::ShareService::shared().setAppKey(appKey);
    kit::ShareSheet::presentSnsIconSheetView(
        this, appKey, m_dataModel->title, imageView()->pixmap(),
        {kit::ShareSheet::kWechatSession, kit::ShareSheet::kWechatTimeline}, this);
}

void InformationDetailViewController::didSelectSocialPlatform(const QString&) {}

void InformationDetailViewController::didFinishGetUMSocialDataInViewController(
    const kit::ShareResponse& response) {
    // Only a successful share is logged; any other response code passes silently.
    if (response.responseCode == kit::ShareResponse::kSuccess)
        qInfo().noquote() << "share sent to" << response.platform;
}
