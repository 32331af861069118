#pragma once

#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace app {

// A finger and a keyboard on one window. Taps and drags go in as the window system's input does,
// after what the main loop would have run before it (posted layouts, deletions), and activate the
// window first as a press does: a tapped text field takes the focus, a pressed widget keeps the
// moves and the release.
class ScriptInput {
public:
    // Lets the app run for the given seconds between the parts of an input.
    using Wait = std::function<void(double seconds)>;

    ScriptInput(QWidget* window, Wait wait);

    void readyForInput();
    bool tapAt(QPoint windowPos, QString* missing);
    bool drag(QPoint from, QPoint to, QString* missing);
    // Focuses the widget as a tap would and types the text into it key by key; the widget was
    // found after readyForInput.
    void type(QWidget* target, const QString& text);

private:
    bool activateWindow();
    void pointer(QEvent::Type type, QPoint windowPos);
    void wait(double seconds) const { m_wait(seconds); }

    QPointer<QWidget> m_window;
    Wait m_wait;
    // The pointer as the window system reports it: the buttons held and the event time.
    Qt::MouseButtons m_buttons;
    ulong m_timestamp = 0;
};

} // namespace app
