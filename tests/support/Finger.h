#pragma once

#include <QPoint>
#include <QString>

#include <memory>

class QWidget;

namespace app {
class ScriptDriver;
}

namespace support {

// A finger on a window, entered exactly as `qvb --script` enters its `tap-at` and `drag` steps
// (the window system's input: the widget under the finger, its implicit grab, ten moves 16 ms
// apart on the manual clock). One finger per window, so that its taps follow each other in time
// as a user's do. A step that cannot run fails the test with the driver's message.
class Finger {
public:
    explicit Finger(QWidget* window);
    ~Finger();

    bool tap(QPoint windowPos);
    bool drag(QPoint from, QPoint to);

private:
    bool run(const QString& step);
    std::unique_ptr<app::ScriptDriver> m_driver;
};

// The point of the window at the middle of what is seen of a widget.
QPoint centreInWindow(const QWidget* widget);

} // namespace support
