#include "app/ScriptInput.h"

#include "kit/core/Clock.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace app {

namespace {

// How finely a drag moves.
constexpr int kDragMoves = 10;
constexpr double kDragMoveSeconds = 0.016;

// How long an input waits, in real time, for the window system to make the window active.
constexpr qint64 kActivationLimitMs = 5000;

} // namespace

ScriptInput::ScriptInput(QWidget* window, Wait wait)
    : m_window(window)
    , m_wait(std::move(wait)) {}

// Before each input the main loop would have run what the last step left for it: posted layouts
// and polish, and the deletion of what was let go (a closed alert). The script runs inside one
// call from the main loop and waits in loops nested within it, where a deletion posted from the
// script's own level never runs by itself; run here, it lets each input meet the screen a user
// would see, with nothing closed still taking taps.
void ScriptInput::readyForInput() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    activateWindow();
}

// A press on an inactive window activates it first (the xcb platform does so on a button press;
// offscreen activates a window when shown): focus on click and a text field's caret and input
// panel need an active window.
bool ScriptInput::activateWindow() {
    if (!m_window || m_window->isActiveWindow())
        return true;
    m_window->activateWindow();
    // The window system answers in its own time.
    const qint64 limit = kit::Clock::realNowMs() + kActivationLimitMs;
    while (m_window && !m_window->isActiveWindow() && kit::Clock::realNowMs() < limit)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return m_window && m_window->isActiveWindow();
}

// Mouse input enters Qt where the window system's does, so it is spontaneous and takes the same
// way: the window's widget under the point, focus given by the focus policy, the implicit grab
// of the pressed widget, enter and leave.
void ScriptInput::pointer(QEvent::Type type, QPoint windowPos) {
    QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    if (!handle)
        return;
    if (type == QEvent::MouseButtonPress)
        m_buttons |= Qt::LeftButton;
    else if (type == QEvent::MouseButtonRelease)
        m_buttons &= ~Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        handle, ++m_timestamp, QPointF(windowPos), handle->mapToGlobal(QPointF(windowPos)),
        m_buttons, button, type);
    if (type == QEvent::MouseButtonRelease) {
        // Taps of separate steps are never taken for a double click...
        m_timestamp += ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 1;
        // ...and a finger, unlike a mouse, leaves the screen: nothing stays hovered.
        if (m_window)
            QWindowSystemInterface::handleLeaveEvent<QWindowSystemInterface::SynchronousDelivery>(
                handle);
    }
}

bool ScriptInput::tapAt(QPoint windowPos, QString* missing) {
    readyForInput();
    if (!m_window || !m_window->windowHandle()) {
        *missing = QStringLiteral("the window is not shown");
        return false;
    }
    pointer(QEvent::MouseButtonPress, windowPos);
    pointer(QEvent::MouseButtonRelease, windowPos);
    wait(0);
    return true;
}

bool ScriptInput::drag(QPoint from, QPoint to, QString* missing) {
    readyForInput();
    if (!m_window || !m_window->windowHandle()) {
        *missing = QStringLiteral("the window is not shown");
        return false;
    }
    // The pressed widget keeps the moves and the release (the implicit grab), wherever they are.
    pointer(QEvent::MouseButtonPress, from);
    for (int i = 1; i <= kDragMoves && m_window; ++i) {
        wait(kDragMoveSeconds);
        pointer(QEvent::MouseMove, from + (to - from) * i / kDragMoves);
    }
    // Whatever happened meanwhile, the finger is lifted.
    pointer(QEvent::MouseButtonRelease, to);
    wait(0);
    return true;
}

void ScriptInput::type(QWidget* widget, const QString& text) {
    QPointer<QWidget> target = widget;
    target->setFocus(Qt::MouseFocusReason);
    wait(0);
    for (const char32_t code : text.toUcs4()) {
        if (!target)
            break;
        const QString character = QString::fromUcs4(&code, 1);
        // Printable ASCII has the same code as its key; upper case is the key of a letter.
        const int key = code < 0x80 ? int(QChar(code).toUpper().unicode()) : int(Qt::Key_unknown);
        QWidget* receiver = QApplication::focusWidget();
        if (!receiver || (receiver != target && !target->isAncestorOf(receiver)))
            receiver = target;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
        QApplication::sendEvent(receiver, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
        QApplication::sendEvent(receiver, &release);
    }
    wait(0);
}

} // namespace app
