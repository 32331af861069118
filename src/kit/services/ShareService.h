#pragma once

#include <QString>
#include <QStringList>

namespace kit {

// The share service's configuration. The share sheet itself comes with the screens that share.
class ShareService {
public:
    struct Record {
        QString appKey;
        QString wechatAppId;
        QString wechatAppSecret;
        QString wechatDefaultLink;
        bool qqSupportWebView = false;
        bool hiddenPlatformsSet = false;
        QStringList hiddenNotInstalledPlatforms;
    };

    static ShareService& shared();

    void setAppKey(const QString& appKey);
    void setWXAppId(const QString& appId, const QString& appSecret, const QString& url);
    void setQQSupportWebView(bool supported);
    // Platforms hidden when their app is missing; an empty list hides none.
    void hiddenNotInstallPlatforms(const QStringList& platforms);

    const Record& record() const { return m_record; }
    void reset() { m_record = Record(); }

private:
    ShareService() = default;
    Record m_record;
};

} // namespace kit
