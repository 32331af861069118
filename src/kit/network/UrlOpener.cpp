/*
 * Decides whether an address can be opened and hands it on. http and https addresses with a host
 * go to the desktop's default handler. "tel:" addresses with a non-empty number show a centred
 * label over the key window for kNoticeSeconds. A handler set through setHandler, while non-empty,
 * takes every openable address instead.
 */
#include "kit/network/UrlOpener.h"

#include "kit/core/Clock.h"
#include "kit/drawing/View.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"

#include <QDesktopServices>
#include <QLabel>

namespace kit {

namespace {

UrlOpener::Handler& handler() {
    static UrlOpener::Handler instance;
    return instance;
}

void showCallNotice(const QString& number) {
    Window* window = Window::keyWindow();
    if (!window)
        return;
    auto* notice = kit::named<Label>(QStringLiteral("callNotice"), window);
    notice->setProperty("kitOverlay", true);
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
    // The notice deletes itself after kNoticeSeconds.
    after(UrlOpener::kNoticeSeconds, notice, [notice] { notice->deleteLater(); });
}

} // namespace

bool UrlOpener::isPhoneAddress(const QString& address) {
    return address.trimmed().startsWith(QLatin1String("tel:"), Qt::CaseInsensitive);
}

QString UrlOpener::phoneNumber(const QString& address) {
    if (!isPhoneAddress(address))
        return {};
    QString rest = QUrl::fromPercentEncoding(address.trimmed().mid(4).toUtf8());
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    return rest.trimmed();
}

bool UrlOpener::canOpenURL(const QString& address) {
    if (isPhoneAddress(address))
        return !phoneNumber(address).isEmpty();
    // Strict parsing makes a malformed address invalid rather than repaired; any scheme but http
    // or https is refused.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return false;
}

bool UrlOpener::openURL(const QString& address, const QString& shownNumber) {
    if (!canOpenURL(address))
        return false;
    // Checked only after canOpenURL, so a replacement handler never sees an address that cannot be
    // opened.
    if (handler())
        return handler()(address);
    if (isPhoneAddress(address)) {
        showCallNotice(shownNumber.isEmpty() ? phoneNumber(address) : shownNumber);
        return true;
    }
    return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

void UrlOpener::setHandler(Handler replacement) {
    handler() = std::move(replacement);
}

} // namespace kit
