#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace kit {

class Timer;

// The one progress HUD of the app: a spinner or a success mark with a text, centred in the key
// window. It never takes touches, so the screen beneath stays usable.
class StatusOverlay : public QWidget {
    Q_OBJECT
public:
    static void showWithStatus(const QString& status);
    static void showSuccessWithStatus(const QString& status);
    static void dismiss();

    // The overlay when one exists (tests read it); it may be hidden.
    static StatusOverlay* current();
    bool isShowingSuccess() const { return m_success; }
    QString status() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit StatusOverlay(QWidget* window);
    static StatusOverlay* instance();
    void present(const QString& status, bool success);
    void place();

    QWidget* m_box = nullptr;
    QLabel* m_label = nullptr;
    Timer* m_spin = nullptr;
    int m_angle = 0;
    bool m_success = false;
    quint64 m_generation = 0;
    // The status the box was last measured for.
    std::optional<QString> m_laidOut;
};

} // namespace kit
