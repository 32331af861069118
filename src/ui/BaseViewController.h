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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BaseNavigationBar* m_naviBar = nullptr;
};
