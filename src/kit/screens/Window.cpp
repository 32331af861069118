#include "kit/screens/Window.h"

#include "kit/lists/TouchRouter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QResizeEvent>

namespace kit {

namespace {
QPointer<Window> g_keyWindow;
QSize g_defaultSize(375, 667);

// On a phone only text fields take the focus, and only when tapped: a button or a tab item is
// tapped, never focused, so it never shows a focus frame. Nor does the focus wander by itself:
// when what holds it is hidden (its screen pushed away, say) it goes back to the window, which
// holds it from the start, instead of on to the next field in line (which would select its text
// or raise its picker); so a window becoming active focuses no field of its own accord either.
class TouchFocus : public QObject {
public:
    using QObject::QObject;

    static void install() {
        static QPointer<TouchFocus> installed;
        if (installed || !qApp)
            return;
        installed = new TouchFocus(qApp);
        qApp->installEventFilter(installed);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* button = qobject_cast<QAbstractButton*>(watched))
                button->setFocusPolicy(Qt::NoFocus);
        } else if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            // Sent before Qt moves the focus on from a widget that is hidden.
            auto* hidden = static_cast<QWidget*>(watched);
            QWidget* focus = QApplication::focusWidget();
            if (!hidden->isWindow() && focus && (focus == hidden || hidden->isAncestorOf(focus)))
                hidden->window()->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
};
} // namespace

Window::Window(QSize size, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("window"));
    setFixedSize(size);
    setAutoFillBackground(true);
    g_keyWindow = this;
    TouchFocus::install();
    TouchRouter::install();
    setFocus(Qt::OtherFocusReason);
}

Window::~Window() {
    // Widgets that go with the window may still ask for it while QWidget tears it down.
    if (g_keyWindow == this)
        g_keyWindow = nullptr;
}

Window* Window::keyWindow() {
    return g_keyWindow;
}

QSize Window::defaultSize() {
    return g_defaultSize;
}

QSize Window::screenSize() {
    return g_keyWindow ? g_keyWindow->size() : g_defaultSize;
}

void Window::setDefaultSize(QSize size) {
    g_defaultSize = size;
}

void Window::setContent(QWidget* content) {
    if (m_content == content)
        return;
    if (m_content)
        m_content->hide();
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        m_content->setGeometry(rect());
        m_content->show();
        m_content->lower();
    }
}

void Window::raiseOverlays() {
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget != m_content && widget->property("kitOverlay").toBool())
            widget->raise();
    }
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}

} // namespace kit
