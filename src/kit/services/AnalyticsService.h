#pragma once

#include <QString>

namespace kit {

// The usage-report service. On the desktop each report is a line appended to "analytics.log" in
// the data folder.
class AnalyticsService {
public:
    struct Record {
        bool started = false;
        QString appKey;
        int reportPolicy = 0;
        QString channelId;
        QString signedInUser;
    };

    static AnalyticsService& shared();

    // An empty channelId means no channel.
    void start(const QString& appKey, int reportPolicy, const QString& channelId);
    void signIn(const QString& userid);
    void signOff();

    const Record& record() const { return m_record; }
    void reset() { m_record = Record(); }
    static QString logPath();

private:
    AnalyticsService() = default;
    void append(const QString& event, const QString& detail);

    Record m_record;
};

} // namespace kit
