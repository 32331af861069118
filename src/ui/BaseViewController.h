#pragma once

#include "kit/screens/ViewController.h"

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

    // The app's screens by identifier, as its start fills them in: a new screen of the
    // identifier, or none for an identifier nobody registered.
    using Factory = std::function<kit::ViewController*()>;
    static void registerController(const QString& identifier, Factory factory);
    static kit::ViewController* controllerWithIdentifier(const QString& identifier);
    // The screen registered under the class's own name.
    template <class Screen> static Screen* controller() {
        return qobject_cast<Screen*>(
            controllerWithIdentifier(QString::fromLatin1(Screen::staticMetaObject.className())));
    }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BaseNavigationBar* m_naviBar = nullptr;
};
