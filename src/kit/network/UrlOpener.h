#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace kit {

// Hands an address to whatever on this machine can open it: web pages to the desktop browser,
// phone numbers to an in-window notice of the call (there is no dialler on a desktop). Anything
// else, other apps' schemes included, cannot be opened.
//
// Phone addresses are best given as text: a QUrl reads "tel://4008001234" as a network address
// and rewrites the number.
class UrlOpener {
public:
    using Handler = std::function<bool(const QString& address)>;

    static bool canOpenURL(const QString& address);
    static bool canOpenURL(const QUrl& url) { return canOpenURL(url.toString()); }
    // False when the address cannot be opened; nothing else is tried then. For a phone address,
    // shownNumber is the number as the user knows it (a merchant's own text), which the call's
    // notice shows; by default the notice shows the number dialled.
    static bool openURL(const QString& address, const QString& shownNumber = {});
    static bool openURL(const QUrl& url) { return openURL(url.toString()); }

    // Replaces the hand-off for addresses that can be opened (tests record them); an empty
    // handler restores the real one.
    static void setHandler(Handler handler);

    static bool isPhoneAddress(const QString& address);
    // The number a "tel:" address would dial, without the scheme or slashes.
    static QString phoneNumber(const QString& address);
    static constexpr double kNoticeSeconds = 2.0;
};

} // namespace kit
