/*
 * Keeps the share service's settings in one process-wide record. Each setter overwrites only its
 * own fields, and the values are only stored, to be read back through record().
 */
#include "kit/services/ShareService.h"

namespace kit {

ShareService& ShareService::shared() {
    static ShareService* service = new ShareService;
    return *service;
}

void ShareService::setAppKey(const QString& appKey) {
    m_record.appKey = appKey;
}

void ShareService::setWXAppId(const QString& appId, const QString& appSecret, const QString& url) {
    m_record.wechatAppId = appId;
    m_record.wechatAppSecret = appSecret;
    m_record.wechatDefaultLink = url;
}

void ShareService::setQQSupportWebView(bool supported) {
    m_record.qqSupportWebView = supported;
}

void ShareService::hiddenNotInstallPlatforms(const QStringList& platforms) {
    // The flag tells an explicit empty list apart from this never having been called.
    m_record.hiddenPlatformsSet = true;
    m_record.hiddenNotInstalledPlatforms = platforms;
}

} // namespace kit
