#include "kit/WebView.h"

#include "kit/Clock.h"
#include "kit/UrlOpener.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QTextBrowser>

namespace kit {

namespace {

bool isFetched(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// A page must not pull files off this machine by naming them as pictures or style sheets, so
// nothing beyond the page itself is loaded.
class PageBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override {
        Q_UNUSED(type);
        Q_UNUSED(name);
        return {};
    }
};

} // namespace

WebView::WebView(QWidget* parent)
    : QWidget(parent) {
    m_browser = new PageBrowser(this);
    m_browser->setObjectName(QStringLiteral("webViewBrowser"));
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setFrameShape(QFrame::NoFrame);
    m_network = new QNetworkAccessManager(this);
    connect(m_browser, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { loadRequest(m_url.resolved(link)); });
}

WebView::~WebView() {
    stopLoading();
}

void WebView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_browser->setGeometry(rect());
}

QString WebView::pageText() const {
    return m_browser->toPlainText();
}

void WebView::stopLoading() {
    ++m_load;
    m_starting = false;
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void WebView::loadRequest(const QString& address, double timeoutSeconds) {
    if (UrlOpener::isPhoneAddress(address)) {
        stopLoading();
        UrlOpener::openURL(address);
        return;
    }
    loadRequest(QUrl(address), timeoutSeconds);
}

void WebView::loadRequest(const QUrl& url, double timeoutSeconds) {
    stopLoading();
    if (url.scheme().compare(QLatin1String("tel"), Qt::CaseInsensitive) == 0) {
        UrlOpener::openURL(url);
        return;
    }
    m_url = url;
    // As on the phone, the load begins once the caller's work is done, so a screen that starts a
    // page while it is being pushed hears of the start after its transition has begun.
    m_starting = true;
    const quint64 load = m_load;
    post(this, [this, url, timeoutSeconds, load] {
        if (load == m_load)
            startLoad(url, timeoutSeconds);
    });
}

void WebView::startLoad(const QUrl& url, double timeoutSeconds) {
    m_starting = false;
    if (m_delegate)
        m_delegate->webViewDidStartLoad(this);
    if (!isFetched(url)) {
        fail(QStringLiteral("unsupported URL"));
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::PreferNetwork);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { replyFinished(reply); });
    after(timeoutSeconds, reply, [this, reply] {
        if (m_reply != reply)
            return;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        fail(QStringLiteral("The request timed out."));
    });
}

void WebView::replyFinished(QNetworkReply* reply) {
    if (m_reply != reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    // An answer from the server is a page even when its status is an error, as in a browser;
    // only a load that got no answer at all fails.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        fail(reply->errorString());
        return;
    }
    const QByteArray body = reply->readAll();
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
    const QString text = decoder.isValid() ? decoder.decode(body) : QString::fromUtf8(body);
    if (type.startsWith(QLatin1String("text/plain")))
        m_browser->setPlainText(text);
    else
        m_browser->setHtml(text);
    if (m_delegate)
        m_delegate->webViewDidFinishLoad(this);
}

void WebView::fail(const QString& error) {
    if (m_delegate)
        m_delegate->webViewDidFailLoadWithError(this, error);
}

} // namespace kit
