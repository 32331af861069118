#pragma once

#include <QWidget>

#include <functional>

namespace kit {

class NavigationController;
class TabBarController;

// A screen. It is its own view; the lifecycle calls come from the container that shows it.
class ViewController : public QWidget {
    Q_OBJECT
public:
    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;

    // Runs viewDidLoad once, the first time the screen is about to be shown.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_viewLoaded; }

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // The navigation controller whose stack holds this screen (or one of its parents), if any.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    // The screen that presented this one modally, and the one this one presents.
    ViewController* presentingViewController() const { return m_presenting; }
    ViewController* presentedViewController() const { return m_presented; }

    // Modal presentation over the whole window, and its dismissal.
    void presentViewController(ViewController* controller, bool animated,
                               std::function<void()> completion = {});
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});

    // The first view controller that holds the widget (the widget itself included), or none.
    static ViewController* owning(const QWidget* widget);

private:
    bool m_viewLoaded = false;
    QString m_title;
    ViewController* m_presenting = nullptr;
    ViewController* m_presented = nullptr;
};

} // namespace kit
