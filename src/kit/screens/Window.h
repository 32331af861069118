#pragma once

#include <QSize>
#include <QWidget>

namespace kit {

// The phone screen: a fixed-size top-level widget. Alerts, toasts, the status overlay and modal
// screens are its children, so what a test or a screenshot sees is what a user sees.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QSize size = defaultSize(), QWidget* parent = nullptr);
    ~Window() override;

    // The window that alerts and overlays go to: the last one made that still exists.
    static Window* keyWindow();
    // 375 x 667 unless the app was started with another --screen size.
    static QSize defaultSize();
    static void setDefaultSize(QSize size);
    // The size layout formulas are given in: the key window's, else the default size.
    static QSize screenSize();

    // The widget that fills the window beneath every overlay.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Raises the overlays (alerts, toasts, status) above the content after it changes.
    void raiseOverlays();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_content = nullptr;
};

} // namespace kit
