#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace kit {

// Hands an address to whatever on this machine can open it: web pages to the desktop browser,
// phone numbers to an in-window notice of the call (there is no dialler on a desktop). Anything
// else, other apps' schemes included, cannot be opened.
class UrlOpener {
public:
    using Handler = std::function<bool(const QUrl&)>;

    static bool canOpenURL(const QUrl& url);
    // False when the address cannot be opened; nothing else is tried then.
    static bool openURL(const QUrl& url);

    // Replaces the hand-off for addresses that can be opened (tests record them); an empty
    // handler restores the real one.
    static void setHandler(Handler handler);

    // The number a "tel:" address would dial, without the scheme or slashes.
    static QString phoneNumber(const QUrl& url);
    static constexpr double kNoticeSeconds = 2.0;
};

} // namespace kit
