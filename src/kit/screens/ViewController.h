#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPropertyAnimation;

namespace kit {

class NavigationController;
class TabBarController;

// A screen. It is its own view; the lifecycle calls come from the container that shows it.
class ViewController : public QWidget {
    Q_OBJECT
public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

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

    // Modal presentation over the whole window (sliding up when animated), and its dismissal
    // (sliding down). The presented screen is owned by the window until it is dismissed, then
    // deleted. Dismissal may be asked of the presented screen, of any screen inside it, or of
    // the screen that presented it.
    void presentViewController(ViewController* controller, bool animated,
                               std::function<void()> completion = {});
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    static constexpr int kModalDurationMs = 300;

    // The first view controller that holds the widget (the widget itself included), or none.
    static ViewController* owning(const QWidget* widget);

    // Appearance calls as containers send them: the screen and the child screens it shows now
    // hear will-appear/will-disappear at the start of a transition and did-* at its end. Calls
    // that would repeat the current state are dropped, so each screen hears every step once.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    Appearance appearance() const { return m_appearance; }

protected:
    // The child screens that appear and disappear with this one (a container's visible child).
    virtual QList<ViewController*> appearanceChildren() const { return {}; }

    // A screen placed straight into a window (not by a container or a presentation) hears its
    // appearance from being shown and hidden.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool isManagedByContainer() const;
    ViewController* presentationRoot();
    static void finishDismissal(ViewController* presented, ViewController* covered,
                                std::function<void()> completion);

    bool m_viewLoaded = false;
    bool m_lastAnimated = false;
    Appearance m_appearance = Appearance::Disappeared;
    QString m_title;
    QPointer<ViewController> m_presenting;
    QPointer<ViewController> m_presented;
    // The screen a modal presentation covers, shown again when this presented screen goes.
    QPointer<ViewController> m_covered;
    QPointer<QPropertyAnimation> m_transition;
};

} // namespace kit
