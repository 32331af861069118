#include "kit/network/WebView.h"

#include "kit/core/Clock.h"
#include "kit/drawing/View.h"
#include "kit/network/NetworkAccess.h"
#include "kit/network/PageView.h"
#include "kit/network/UrlOpener.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <utility>

namespace kit {

namespace {

bool isFetched(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// A page must not pull files off this machine by naming them as pictures or style sheets. The
// document would read a local file for any name it cannot resolve, and Qt's rich text opens the
// file a picture's name would be (a relative name in the working folder) whenever the document
// gives it no picture, so the document answers every name itself:
// a picture the view has not fetched (yet) is the missing-picture mark. The view fetches the
// page's web pictures and hands them to the document.
class PageDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        // A picture written into the page itself reads nothing from outside.
        if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
            const QVariant written = QTextDocument::loadResource(type, name);
            // Bytes that are no picture would send rich text to a file of the data's name.
            if (type != ImageResource ||
                (!written.isNull() && written.typeId() != QMetaType::QByteArray))
                return written;
        }
        if (type == ImageResource)
            return WebView::missingPicture();
        return {};
    }
};

} // namespace

QImage WebView::missingPicture() {
    static const QImage mark = [] {
        // The mark Qt's rich text shows for a picture it cannot have, so a page looks the same.
        QImage image(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
        if (image.isNull()) {
            image = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
        }
        return image;
    }();
    return mark;
}

WebView::WebView(QWidget* parent)
    : QWidget(parent) {
    m_page = kit::named<PageView>(QStringLiteral("webViewPage"), this);
    m_page->setDocument(new PageDocument);
    m_network = NetworkAccess::create(this);
    connect(m_page, &PageView::linkTapped, this,
            [this](const QUrl& link) { loadRequest(m_url.resolved(link)); });
}

WebView::~WebView() {
    stopLoading();
}

void WebView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_page->setGeometry(rect());
}

QTextDocument* WebView::document() const {
    return m_page->document();
}

QString WebView::pageText() const {
    return m_page->text();
}

void WebView::stopLoading() {
    ++m_load;
    m_starting = false;
    const QList<QPointer<QNetworkReply>> images = std::exchange(m_imageReplies, {});
    for (const QPointer<QNetworkReply>& image : images) {
        if (!image)
            continue;
        image->disconnect(this);
        NetworkAccess::abortIfRunning(image);
        image->deleteLater();
    }
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    NetworkAccess::abortIfRunning(reply);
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

void WebView::dial(const QString& phoneAddress, const QString& shownNumber) {
    stopLoading();
    if (UrlOpener::isPhoneAddress(phoneAddress))
        UrlOpener::openURL(phoneAddress, shownNumber);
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
    m_timeoutSeconds = timeoutSeconds;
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
        NetworkAccess::abortIfRunning(reply);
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
    // The last page's pictures go with it.
    QTextDocument* document = m_page->document();
    document->clear();
    if (type.startsWith(QLatin1String("text/plain"))) {
        document->setPlainText(text);
    } else {
        // Qt's rich text takes a percentage size on a picture as points and then lays the page
        // out around a picture of the wrong size; without it the picture keeps its own size,
        // shrunk to the page's width when it arrives.
        static const QRegularExpression percentSize(
            QStringLiteral(
                "(<img\\b[^>]*?)\\s(?:width|height)\\s*=\\s*[\"']?\\d+(?:\\.\\d+)?%[\"']?"),
            QRegularExpression::CaseInsensitiveOption);
        QString html = text;
        while (html.contains(percentSize))
            html.replace(percentSize, QStringLiteral("\\1"));
        document->setHtml(html);
        fetchImages(m_timeoutSeconds);
    }
    m_page->setContentOffset(m_page->minimumContentOffset());
    if (m_delegate)
        m_delegate->webViewDidFinishLoad(this);
}

void WebView::fetchImages(double timeoutSeconds) {
    QTextDocument* document = m_page->document();
    QSet<QString> seen;
    int started = 0;
    const quint64 load = m_load;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            if (name.isEmpty() || seen.contains(name))
                continue;
            seen.insert(name);
            const QUrl address = m_url.resolved(QUrl(name));
            if (!isFetched(address))
                continue;
            if (started++ >= kMaxImages)
                return;
            QNetworkRequest request(address);
            QNetworkReply* reply = m_network->get(request);
            m_imageReplies.append(reply);
            connect(reply, &QNetworkReply::finished, this,
                    [this, reply, name, load] { imageFinished(reply, name, load); });
            // Stop reading as soon as a picture is known to be too big, not once it is all here.
            connect(reply, &QNetworkReply::downloadProgress, this,
                    [this, reply](qint64 received, qint64 total) {
                        if (received > kMaxImageBytes || total > kMaxImageBytes)
                            dropImageReply(reply);
                    });
            after(timeoutSeconds, reply, [this, reply] { dropImageReply(reply); });
        }
    }
}

void WebView::dropImageReply(QNetworkReply* reply) {
    if (!m_imageReplies.removeOne(reply))
        return;
    reply->disconnect(this);
    NetworkAccess::abortIfRunning(reply);
    reply->deleteLater();
}

void WebView::imageFinished(QNetworkReply* reply, const QString& name, quint64 load) {
    if (!m_imageReplies.removeOne(reply))
        return;
    reply->deleteLater();
    if (load != m_load || reply->error() != QNetworkReply::NoError)
        return;
    const QByteArray data = reply->read(kMaxImageBytes + 1);
    if (data.size() > kMaxImageBytes)
        return;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The header's size is checked before decoding, so a small file cannot unpack into a huge
    // picture.
    if (!size.isValid() || size.width() > kMaxImageSide || size.height() > kMaxImageSide)
        return;
    QImage image = reader.read();
    if (image.isNull())
        return;
    QTextDocument* document = m_page->document();
    // The layout looks a picture up by its name as the page wrote it.
    document->addResource(QTextDocument::ImageResource, QUrl(name), image);
    const QUrl encoded = QUrl::fromEncoded(name.toUtf8());
    if (encoded != QUrl(name))
        document->addResource(QTextDocument::ImageResource, encoded, image);
    fitImage(name, image.size());
    document->markContentsDirty(0, document->characterCount());
}

// As a phone's browser shows a page: a picture wider than its line shrinks to the line's width,
// keeping its proportions; the size is written on the picture so the page is laid out around it.
void WebView::fitImage(const QString& name, QSize natural) {
    QTextDocument* document = m_page->document();
    const QTextFrameFormat root = document->rootFrame()->frameFormat();
    const qreal pageWidth =
        (document->textWidth() > 0 ? document->textWidth() : m_page->viewportSize().width()) -
        2 * document->documentMargin() - root.leftMargin() - root.rightMargin() -
        2 * root.padding();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const qreal room = pageWidth - block.blockFormat().leftMargin() -
                           block.blockFormat().rightMargin() - block.blockFormat().textIndent();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid() || format.name() != name)
                continue;
            QSizeF size(natural);
            if (room > 0 && size.width() > room)
                size = QSizeF(room, size.height() * room / size.width());
            format.setWidth(size.width());
            format.setHeight(size.height());
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
            // A browser spaces the lines of a text, not a picture: a proportional line height
            // would leave part of the picture's height blank below it.
            QTextBlockFormat spacing = block.blockFormat();
            if (spacing.lineHeightType() == QTextBlockFormat::ProportionalHeight &&
                spacing.lineHeight() > 100) {
                spacing.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
                cursor.setBlockFormat(spacing);
            }
        }
    }
}

void WebView::fail(const QString& error) {
    if (m_delegate)
        m_delegate->webViewDidFailLoadWithError(this, error);
}

} // namespace kit
