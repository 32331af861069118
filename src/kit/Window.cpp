/*
 * A fixed-size top-level surface tracked as the key window: each new Window becomes key, held in a
 * QPointer so a destroyed one reads as null. The content widget fills it and sits lowest, and
 * children marked with the kitOverlay property are raised above the rest on request.
 */
#include "kit/Window.h"

#include <QPointer>
#include <QResizeEvent>

namespace kit {

namespace {
QPointer<Window> g_keyWindow;
QSize g_defaultSize(375, 667);
} // namespace

Window::Window(QSize size, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("window"));
    setFixedSize(size);
    setAutoFillBackground(true);
    g_keyWindow = this;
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

void Window::setDefaultSize(QSize size) {
    g_defaultSize = size;
}

void Window::setContent(QWidget* content) {
    if (m_content == content)
        return;
    // The old content is only hidden; it is neither deleted nor reparented.
    if (m_content)
        m_content->hide();
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        m_content->setGeometry(rect());
        m_content->show();
        // Lowered so presented screens and overlays already on the window stay above it.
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
