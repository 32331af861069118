/*
 * Records usage reports. start, signIn and signOff each update the in-memory Record that record()
 * exposes, then append one JSON line to the log file in the data folder. The single shared
 * instance keeps that Record until reset() clears it.
 */
#include "kit/services/AnalyticsService.h"

#include "kit/data/OwnerOnlyFiles.h"
#include "kit/screens/Application.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace kit {

AnalyticsService& AnalyticsService::shared() {
    // Heap-allocated and never deleted, so the instance stays usable until the process ends.
    static AnalyticsService* service = new AnalyticsService;
    return *service;
}

QString AnalyticsService::logPath() {
    return Application::dataFile(QStringLiteral("analytics.log"));
}

void AnalyticsService::start(const QString& appKey, int reportPolicy, const QString& channelId) {
    m_record.started = true;
    m_record.appKey = appKey;
    m_record.reportPolicy = reportPolicy;
    m_record.channelId = channelId;
    append(QStringLiteral("start"), QStringLiteral("policy %1").arg(reportPolicy));
}

void AnalyticsService::signIn(const QString& userid) {
    m_record.signedInUser = userid;
    append(QStringLiteral("signIn"), userid);
}

void AnalyticsService::signOff() {
    m_record.signedInUser.clear();
    append(QStringLiteral("signOff"), {});
}

void AnalyticsService::append(const QString& event, const QString& detail) {
    // Each report is one compact JSON object ending in a newline, e.g.
    // {"time":"…","event":"start","detail":"policy 2"}. An empty detail, as signOff passes, leaves
    // the "detail" key out.
    QJsonObject line{
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("event"), event}};
    if (!detail.isEmpty())
        line.insert(QStringLiteral("detail"), detail);
    QString error;
    // Reports are best effort: a lost line must never disturb the user.
    if (!OwnerOnlyFiles::append(logPath(),
                                QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n', &error))
        qWarning("analytics: cannot write %s: %s", qPrintable(logPath()), qPrintable(error));
}

} // namespace kit
