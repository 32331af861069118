#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace sandbox {

// The service's web pages that the app opens in its web view: terms, rules, notices, the
// activity list, news articles and the invitation landing page.
class WebPages {
public:
    // The page at a fixed path ("/html5/forapp/xy_user.html", ...), or nothing.
    static std::optional<QString> fixedPage(const QString& path);
    static QString activityList();
    static QString newsPage(const QJsonObject& news, const QString& coverUrl);
    static QString invitePage();
    static QString escape(const QString& text);
};

} // namespace sandbox
