#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QLabel;
class QWidget;

namespace kit {

class ScrollView;

// Pull-to-refresh for a scroll view, table or collection: a header above the content (pull down)
// or a footer below it (pull up). Pulling past the threshold and letting go begins refreshing:
// the bar stays in view (the scroll view's inset grows by its height) and the callback runs until
// endRefreshing. A scroll view has at most one of each; the control belongs to the scroll view.
class PullRefreshControl : public QObject {
    Q_OBJECT
public:
    enum class Kind { Header, Footer };
    enum class State { Idle, Pulling, Refreshing };

    static constexpr int kHeight = 54;

    // Installs (replacing the one of the same kind that is there) and returns the control.
    static PullRefreshControl* addHeader(ScrollView* scrollView, std::function<void()> callback);
    static PullRefreshControl* addFooter(ScrollView* scrollView, std::function<void()> callback);
    static PullRefreshControl* header(ScrollView* scrollView);
    static PullRefreshControl* footer(ScrollView* scrollView);
    static void removeHeader(ScrollView* scrollView);
    static void removeFooter(ScrollView* scrollView);

    ~PullRefreshControl() override;

    Kind kind() const { return m_kind; }
    State state() const { return m_state; }
    bool isRefreshing() const { return m_state == State::Refreshing; }
    void setRefreshingCallback(std::function<void()> callback) { m_callback = std::move(callback); }

    // Shows the bar refreshing and runs the callback, as a pull past the threshold does.
    void beginRefreshing();
    void endRefreshing();

    QWidget* view() const { return m_view; }
    // Keeps the bar out of sight (something is drawn over the list); pulling works as before.
    void setBarHidden(bool hidden);
    bool isBarHidden() const { return m_barHidden; }
    QString text() const;

private:
    PullRefreshControl(ScrollView* scrollView, Kind kind, std::function<void()> callback);
    static PullRefreshControl* find(ScrollView* scrollView, Kind kind);
    void place();
    void scrolled();
    void endedDragging();
    void setState(State state);
    qreal pulledDistance() const;

    QPointer<ScrollView> m_scrollView;
    Kind m_kind;
    State m_state = State::Idle;
    std::function<void()> m_callback;
    QPointer<QWidget> m_view;
    QLabel* m_label = nullptr;
    int m_addedInset = 0;
    bool m_barHidden = false;
};

} // namespace kit
