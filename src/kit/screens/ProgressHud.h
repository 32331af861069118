#pragma once

#include <QFont>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace kit {

class Timer;

// A heads-up panel over a view: a dark rounded box with a text, and a spinner above it when it
// shows progress. Unlike the one StatusOverlay of the app, any view may carry its own panels.
// It never takes touches, so nothing beneath is frozen while a panel stays.
class ProgressHud : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Text, Spinner };

    // A new panel shown over the whole view; a font replaces the text's own.
    static ProgressHud* showHUDAddedTo(QWidget* view, Mode mode, const QString& text,
                                       const std::optional<QFont>& font = std::nullopt);
    // The panels shown over the view now, and taking them all away at once.
    static QList<ProgressHud*> allHUDsForView(QWidget* view);
    static void hideAllHUDsForView(QWidget* view);

    Mode mode() const { return m_mode; }
    QString text() const;
    QFont textFont() const;

    // Takes the panel away now.
    void hideNow();
    // Takes it away after the delay, then runs didDismiss.
    void hideAfterDelay(double seconds, std::function<void()> didDismiss = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ProgressHud(QWidget* view, Mode mode, const QString& text, const std::optional<QFont>& font);
    void place();

    Mode m_mode;
    QWidget* m_box = nullptr;
    QLabel* m_label = nullptr;
    Timer* m_spin = nullptr;
    int m_angle = 0;
    bool m_gone = false;
};

} // namespace kit
