#pragma once

#include <QPushButton>

namespace kit {
class Timer;
}

// The get-code button of registration, password reset and withdrawal. After the server has
// confirmed a code request the screen calls start(): the button shows "重新获取(60)" and is
// disabled, counts down once a second to "重新获取(1)", and then shows "重新获取" and is enabled
// again. Each button counts on its own: starting again starts over from 60 on the one timer, and
// the countdown ends with the button (or at stop(), which a screen calls when it goes away).
class SmsCountdownButton : public QPushButton {
    Q_OBJECT
public:
    explicit SmsCountdownButton(const QString& title = QString(), QWidget* parent = nullptr);
    ~SmsCountdownButton() override;

    void start();
    // Ends a running countdown at once, as its last tick would.
    void stop();

    bool isCounting() const;
    // Seconds still to count; 0 when not counting.
    int remaining() const { return m_remaining; }

    static constexpr int kSeconds = 60;

private:
    void tick();

    kit::Timer* m_timer = nullptr;
    int m_remaining = 0;
};
