#pragma once

#include <QVariantAnimation>

namespace support {

// Keeps Qt's animation timer running for a test's whole life. The manual animation driver
// reports time since the manual clock was installed rather than since the driver last started,
// so once every animation has stopped, the next one to start jumps ahead by the time that passed
// since the first started. One endless animation keeps the driver from stopping in between.
class ContinuousAnimations {
public:
    ContinuousAnimations() {
        m_idle.setStartValue(0.0);
        m_idle.setEndValue(1.0);
        m_idle.setDuration(1000);
        m_idle.setLoopCount(-1);
        m_idle.start();
    }
    ContinuousAnimations(const ContinuousAnimations&) = delete;
    ContinuousAnimations& operator=(const ContinuousAnimations&) = delete;

private:
    QVariantAnimation m_idle;
};

} // namespace support
