#pragma once

#include <QObject>

#include <functional>

namespace kit {

class Timer;

// Whether the network can be used now, and how. Follows QNetworkInformation when a backend
// loads, else looks at the machine's interfaces and routes itself.
class ReachabilityMonitor : public QObject {
    Q_OBJECT
public:
    enum class Status {
        Unknown = -1,
        NotReachable = 0,
        ReachableViaWWAN = 1,
        ReachableViaWiFi = 2
    };
    using ChangeHandler = std::function<void(Status)>;

    static ReachabilityMonitor* sharedMonitor();

    void startMonitoring();
    bool isMonitoring() const { return m_monitoring; }
    Status status() const { return m_status; }
    // Unknown counts as not reachable.
    bool isReachable() const;
    // Runs on the main thread whenever the status changes.
    void setStatusChangeHandler(ChangeHandler handler) { m_handler = std::move(handler); }

    // Test hook: from now on the status is only what tests set.
    void setStatusForTesting(Status status);

    // The machine's own view: an interface up with a default route, or loopback up, so that the
    // app also works against a server on this machine.
    static Status probeInterfaces();

private:
    explicit ReachabilityMonitor(QObject* parent = nullptr);
    void update(Status status);
    void followNetworkInformation();

    Status m_status = Status::Unknown;
    bool m_monitoring = false;
    bool m_overridden = false;
    ChangeHandler m_handler;
    Timer* m_poll = nullptr;
};

} // namespace kit
