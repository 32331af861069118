/*
 * Declares the web page screen and its delegate callbacks.
 */
#pragma once

#include "kit/network/WebView.h"
#include "ui/BaseViewController.h"

// An in-app web page: the address and the bar's title are set before it is pushed.
class BaseHtmlViewController : public BaseViewController, public kit::WebViewDelegate {
    Q_OBJECT
public:
    explicit BaseHtmlViewController(QWidget* parent = nullptr);
    ~BaseHtmlViewController() override;

    // Changing the address after viewDidLoad does not reload the page, and the same goes for the
    // title.
    QString htmlUrl() const { return m_htmlUrl; }
    void setHtmlUrl(const QString& htmlUrl) { m_htmlUrl = htmlUrl; }
    QString htmlTitle() const { return m_htmlTitle; }
    void setHtmlTitle(const QString& htmlTitle) { m_htmlTitle = htmlTitle; }
    // Null until viewDidLoad.
    kit::WebView* webView() const { return m_webView; }

    void viewDidLoad() override;

    // Shows the loading overlay; finishing or failing dismisses it.
    void webViewDidStartLoad(kit::WebView* webView) override;
    void webViewDidFinishLoad(kit::WebView* webView) override;
    void webViewDidFailLoadWithError(kit::WebView* webView, const QString& error) override;

protected:
    // Keeps the web view filling the area below the bar after a resize.
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_htmlUrl;
    QString m_htmlTitle;
    kit::WebView* m_webView = nullptr;
};
