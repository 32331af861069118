#include "kit/network/ReachabilityMonitor.h"

#include "kit/core/Clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkInformation>
#include <QNetworkInterface>

namespace kit {

namespace {

// Seconds between two looks at the interfaces when no backend tells us of changes.
constexpr double kPollInterval = 5.0;
// Seconds from the start of monitoring to loading the system's network backend.
constexpr double kBackendDelay = 2.0;

// Interfaces named in /proc/net/route as carrying the default route.
QStringList defaultRouteInterfaces() {
    QStringList names;
    QFile file(QStringLiteral("/proc/net/route"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return names;
    file.readLine(); // header
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() > 1 && fields.at(1) == "00000000")
            names << QString::fromLatin1(fields.at(0));
    }
    return names;
}

ReachabilityMonitor::Status fromNetworkInformation(QNetworkInformation* info) {
    using R = QNetworkInformation::Reachability;
    switch (info->reachability()) {
    case R::Unknown:
        return ReachabilityMonitor::Status::Unknown;
    case R::Disconnected:
        return ReachabilityMonitor::Status::NotReachable;
    case R::Local:
    case R::Site:
    case R::Online:
        break;
    }
    return info->transportMedium() == QNetworkInformation::TransportMedium::Cellular
               ? ReachabilityMonitor::Status::ReachableViaWWAN
               : ReachabilityMonitor::Status::ReachableViaWiFi;
}

} // namespace

ReachabilityMonitor::ReachabilityMonitor(QObject* parent)
    : QObject(parent) {}

ReachabilityMonitor* ReachabilityMonitor::sharedMonitor() {
    static ReachabilityMonitor* monitor = new ReachabilityMonitor(QCoreApplication::instance());
    return monitor;
}

bool ReachabilityMonitor::isReachable() const {
    return m_status == Status::ReachableViaWiFi || m_status == Status::ReachableViaWWAN;
}

ReachabilityMonitor::Status ReachabilityMonitor::probeInterfaces() {
    const QStringList routed = defaultRouteInterfaces();
    bool loopbackUp = false;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning))
            continue;
        if (flags & QNetworkInterface::IsLoopBack) {
            loopbackUp = true;
            continue;
        }
        if (routed.contains(iface.name()))
            return Status::ReachableViaWiFi;
    }
    return loopbackUp ? Status::ReachableViaWiFi : Status::NotReachable;
}

void ReachabilityMonitor::startMonitoring() {
    if (m_monitoring)
        return;
    m_monitoring = true;
    if (m_overridden)
        return;
    // The first status comes after the current work (the window being built, where a notice can
    // show), from the interfaces, which tell at once whether the network can be used. The
    // system's network backend, which only adds news of changes, takes milliseconds to load (its
    // plugins and a D-Bus connection): it loads once start-up is over, not amid the first screen.
    post(this, [this] {
        if (m_overridden)
            return;
        update(probeInterfaces());
        after(kBackendDelay, this, [this] {
            if (m_overridden)
                return;
            if (QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance()) {
                followNetworkInformation();
                return;
            }
            m_poll = new Timer(this);
            m_poll->start(kPollInterval, true, [this] {
                if (!m_overridden)
                    update(probeInterfaces());
            });
        });
    });
}

void ReachabilityMonitor::followNetworkInformation() {
    QNetworkInformation* info = QNetworkInformation::instance();
    auto refresh = [this, info] {
        if (m_overridden)
            return;
        update(fromNetworkInformation(info));
    };
    connect(info, &QNetworkInformation::reachabilityChanged, this, refresh);
    connect(info, &QNetworkInformation::transportMediumChanged, this, refresh);
    refresh();
}

void ReachabilityMonitor::setStatusForTesting(Status status) {
    m_overridden = true;
    if (m_poll)
        m_poll->stop();
    update(status);
}

void ReachabilityMonitor::update(Status status) {
    if (status == m_status)
        return;
    m_status = status;
    if (m_handler)
        m_handler(status);
}

} // namespace kit
