/*
 * Decides which addresses can be opened and hands them off: http and https addresses with a host
 * go to the desktop's default handler, and tel addresses with a non-empty number become a centred
 * notice over the key window that deletes itself after kNoticeSeconds. A handler installed through
 * setHandler takes every address that passes canOpenURL instead. The handler lives in a
 * function-local static, created on first use.
 */
#include "kit/UrlOpener.h"

#include "kit/Clock.h"
#include "kit/Window.h"

#include <QDesktopServices>
#include <QLabel>

namespace kit {

namespace {

UrlOpener::Handler& handler() {
    static UrlOpener::Handler instance;
    return instance;
}

// Nothing is shown without a key window; the notice is marked as an overlay so
// Window::raiseOverlays keeps it above presented screens, and it lets mouse events through.
void showCallNotice(const QString& number) {
    Window* window = Window::keyWindow();
    if (!window)
        return;
    auto* notice = new QLabel(window);
    notice->setObjectName(QStringLiteral("callNotice"));
    notice->setProperty("kitOverlay", true);
    // Plain text keeps a number from being read as markup.
    notice->setTextFormat(Qt::PlainText);
    notice->setText(QStringLiteral("拨打 %1").arg(number));
    notice->setAlignment(Qt::AlignCenter);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setStyleSheet(QStringLiteral(
        "background: rgba(0,0,0,180); color: white; border-radius: 8px; padding: 10px;"));
    notice->adjustSize();
    notice->move((window->width() - notice->width()) / 2,
                 (window->height() - notice->height()) / 2);
    notice->show();
    notice->raise();
    // The notice is the context, so the deletion is dropped if the notice is already gone.
    after(UrlOpener::kNoticeSeconds, notice, [notice] { notice->deleteLater(); });
}

} // namespace

bool UrlOpener::canOpenURL(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("tel"))
        return !phoneNumber(url).isEmpty();
    return false;
}

bool UrlOpener::openURL(const QUrl& url) {
    if (!canOpenURL(url))
        return false;
    // An installed handler answers for phone numbers too, so no notice is shown then.
    if (handler())
        return handler()(url);
    if (url.scheme().compare(QLatin1String("tel"), Qt::CaseInsensitive) == 0) {
        showCallNotice(phoneNumber(url));
        return true;
    }
    return QDesktopServices::openUrl(url);
}

void UrlOpener::setHandler(Handler replacement) {
    handler() = std::move(replacement);
}

QString UrlOpener::phoneNumber(const QUrl& url) {
    QString rest = QUrl::fromPercentEncoding(url.toString(QUrl::RemoveScheme).toUtf8());
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    return rest.trimmed();
}

} // namespace kit
