#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;
class QTextDocument;

namespace kit {

class PageView;
class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidStartLoad(WebView* webView) { Q_UNUSED(webView); }
    virtual void webViewDidFinishLoad(WebView* webView) { Q_UNUSED(webView); }
    virtual void webViewDidFailLoadWithError(WebView* webView, const QString& error) {
        Q_UNUSED(webView);
        Q_UNUSED(error);
    }
};

// A page view: http and https pages are fetched and shown as rich text on a page that scrolls as
// the lists do (PageView); a "tel:" address is handed to the URL opener instead; nothing else is
// loaded. A tapped link loads in this view.
// A page's pictures (http and https only, a bounded number of bounded size) are fetched after
// the page shows and appear as they arrive.
class WebView : public QWidget {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // Starts loading, dropping any load still running (its events are not reported). Phone
    // addresses are best given as text (see UrlOpener).
    void loadRequest(const QUrl& url, double timeoutSeconds = kDefaultTimeoutSeconds);
    void loadRequest(const QString& address, double timeoutSeconds = kDefaultTimeoutSeconds);
    // A phone address, with the number as the user knows it for the call's notice.
    void dial(const QString& phoneAddress, const QString& shownNumber);
    void stopLoading();
    bool isLoading() const { return m_starting || !m_reply.isNull(); }
    QUrl url() const { return m_url; }

    WebViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(WebViewDelegate* delegate) { m_delegate = delegate; }

    PageView* page() const { return m_page; }
    QTextDocument* document() const;
    QString pageText() const;
    // What a page's picture shows until the view has fetched it, and when it cannot be fetched.
    static QImage missingPicture();

    static constexpr double kDefaultTimeoutSeconds = 15.0;
    // A page cannot make this view hold more than this many pictures, each at most this large,
    // whatever it names.
    static constexpr int kMaxImages = 32;
    static constexpr qint64 kMaxImageBytes = 4 * 1024 * 1024;
    static constexpr int kMaxImageSide = 4096;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void startLoad(const QUrl& url, double timeoutSeconds);
    void replyFinished(QNetworkReply* reply);
    void fail(const QString& error);
    void fetchImages(double timeoutSeconds);
    void imageFinished(QNetworkReply* reply, const QString& name, quint64 load);
    void fitImage(const QString& name, QSize natural);
    void dropImageReply(QNetworkReply* reply);

    PageView* m_page = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QList<QPointer<QNetworkReply>> m_imageReplies;
    double m_timeoutSeconds = kDefaultTimeoutSeconds;
    QUrl m_url;
    quint64 m_load = 0;
    bool m_starting = false;
    WebViewDelegate* m_delegate = nullptr;
};

} // namespace kit
