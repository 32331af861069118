#pragma once

#include "kit/ViewController.h"

#include <QString>

#include <functional>

class BaseNavigationBar;

// The base of the app's screens: the app's own navigation bar on top and the shared status
// overlay taken away whenever the screen goes.
class BaseViewController : public kit::ViewController {
    Q_OBJECT
public:
    explicit BaseViewController(QWidget* parent = nullptr);
    ~BaseViewController() override;

    BaseNavigationBar* naviBar() const { return m_naviBar; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // The status overlay and the message toast belong to other parts of the app; they are
    // reached through these hooks, wired once at start-up.
    struct Hooks {
        std::function<void(const QString& text)> showStatus;
        std::function<void()> dismissStatus;
        std::function<void(const QString& text, double seconds)> showToast;
    };
    static Hooks& hooks();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BaseNavigationBar* m_naviBar = nullptr;
};
