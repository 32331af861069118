/*
 * Counts down on the get-code button by restarting its timer in start() and decrementing once per
 * tick; the title shows the remaining seconds and the button stays disabled until stop().
 */
#include "ui/SmsCountdownButton.h"

#include "kit/core/Clock.h"

namespace {
QString countingTitle(int seconds) {
    return QStringLiteral("重新获取(%1)").arg(seconds);
}
} // namespace

SmsCountdownButton::SmsCountdownButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
    , m_timer(new kit::Timer(this)) {}

SmsCountdownButton::~SmsCountdownButton() = default;

void SmsCountdownButton::start() {
    m_remaining = kSeconds;
    setText(countingTitle(m_remaining));
    setEnabled(false);
    m_timer->start(1.0, true, [this] { tick(); });
}

void SmsCountdownButton::stop() {
    if (!isCounting())
        return;
    m_timer->stop();
    m_remaining = 0;
    setText(QStringLiteral("重新获取"));
    setEnabled(true);
}

bool SmsCountdownButton::isCounting() const {
    return m_timer->isActive();
}

void SmsCountdownButton::tick() {
    // From 60, 59 ticks bring the title down to 1; the 60th tick ends the countdown.
    if (m_remaining <= 1) {
        stop();
        return;
    }
    --m_remaining;
    setText(countingTitle(m_remaining));
}
