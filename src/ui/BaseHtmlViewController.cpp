/*
 * Shows a web page under the navigation bar. viewDidLoad sets the bar title, creates the web view
 * below the bar, becomes its delegate and starts loading. The delegate callbacks show a loading
 * overlay and dismiss it on success or failure; a failure also shows a short notice.
 */
#include "ui/BaseHtmlViewController.h"

#include "kit/drawing/View.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/StatusOverlay.h"
#include "ui/BaseNavigationBar.h"

BaseHtmlViewController::BaseHtmlViewController(QWidget* parent)
    : BaseViewController(parent) {}

// The web view is a child and outlives this body; clearing the delegate stops callbacks into a
// half-destroyed controller.
BaseHtmlViewController::~BaseHtmlViewController() {
    if (m_webView)
        m_webView->setDelegate(nullptr);
}

void BaseHtmlViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The title and the address are read only here, so both must be set before the view loads.
    naviBar()->setTitle(m_htmlTitle);
    m_webView = kit::named<kit::WebView>(QStringLiteral("webView"), this);
    m_webView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                           height() - BaseNavigationBar::kHeight);
    m_webView->show();
    m_webView->setDelegate(this);
    m_webView->loadRequest(QUrl(m_htmlUrl), 15.0);
}

void BaseHtmlViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    if (m_webView)
        m_webView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                               height() - BaseNavigationBar::kHeight);
}

void BaseHtmlViewController::webViewDidStartLoad(kit::WebView* webView) {
    Q_UNUSED(webView);
    kit::StatusOverlay::showWithStatus(QStringLiteral("正在加载..."));
}

void BaseHtmlViewController::webViewDidFinishLoad(kit::WebView* webView) {
    Q_UNUSED(webView);
    kit::StatusOverlay::dismiss();
}

void BaseHtmlViewController::webViewDidFailLoadWithError(kit::WebView* webView,
                                                         const QString& error) {
    Q_UNUSED(webView);
    Q_UNUSED(error);
    kit::StatusOverlay::dismiss();
    JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("加载失败"), 1.5);
}
