#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class AppDelegate;
class QWidget;

namespace kit {
class ManualClock;
}

namespace app {

// One step of a script: a line such as `tap Sign in`.
//
// A script is plain text, one step a line. Blank lines and lines whose first non-blank character
// is '#' are skipped; a '#' anywhere else is part of the text. The steps:
//
//   tap TEXT-OR-NAME          presses and releases at the centre of what is seen of the first
//                             visible widget whose text (label, button, line edit, tab of a tab
//                             bar, "text" property) or object name equals the argument; widgets
//                             nearer the top of the window (alerts, modal screens) win over those
//                             beneath; fails when something else covers that point
//   tap-at X Y                presses and releases at window coordinates
//   type FIELD: TEXT          focuses the field found as for tap, or by its placeholder text, and
//                             types TEXT (everything after the first ':', less one space)
//   wait SECONDS              lets the app run that long
//   wait-for TEXT [SECONDS]   waits until TEXT is visible, at most SECONDS (10 by default); a
//                             trailing number is always taken as the limit
//   expect TEXT               fails unless TEXT is visible now (part of a visible text suffices)
//   screenshot FILE           saves a PNG of the window; a relative FILE goes below the tour
//                             folder (or the current folder)
//   push FILE-OR-JSON         hands a notification payload (a JSON object, inline or in a file
//                             relative to the script's folder) to the app as received
//   drag X1 Y1 X2 Y2          presses, moves and releases (swipes, pulls)
//
// Taps and drags go in as the window system's input does, after what the main loop would have
// run before it (posted layouts, deletions), and activate the window first as a press does: a
// tapped text field takes the focus, a pressed widget keeps the moves and the release.
//   back                      taps the visible back button (object name "back_btn"); fails when
//                             there is none
//   photo FILE                chooses the picture FILE (relative to the script's folder) in the
//                             photo picker on screen, or in the next one that opens
struct ScriptStep {
    enum class Kind {
        Tap,
        TapAt,
        Type,
        Wait,
        WaitFor,
        Expect,
        Screenshot,
        Push,
        Drag,
        Back,
        Photo
    };

    Kind kind = Kind::Wait;
    int line = 0;
    QString text;       // what to find or expect, the file, or the payload
    QString typed;      // the text of a `type` step
    double seconds = 0; // `wait`, and the limit of `wait-for`
    QPoint from;        // `tap-at` and the start of `drag`
    QPoint to;          // the end of `drag`
};

struct ScriptParseError {
    int line = 0;
    QString message;
};

// Runs a script against the window of the running app. Steps run one after the other; between
// them the app keeps running its own event loop, so network answers and timers arrive as they
// would for a user.
class ScriptDriver : public QObject {
    Q_OBJECT
public:
    // Lets the app run for the given seconds. The default runs the event loop in real time (or
    // advances the manual clock when one is installed).
    using Waiter = std::function<void(double seconds)>;

    static constexpr double kDefaultWaitForSeconds = 10.0;

    ScriptDriver(QWidget* window, AppDelegate* delegate, QObject* parent = nullptr);
    ~ScriptDriver() override;

    // False, with the first bad line, when a line is not a step.
    static bool parse(const QString& source, QList<ScriptStep>* steps, ScriptParseError* error);

    // Reads and parses a script file; on failure the message is ready to print.
    bool load(const QString& path, QString* error);
    // A script given directly; fileName names it in messages and anchors relative push files.
    void setScript(const QString& fileName, const QList<ScriptStep>& steps);

    void setTourDirectory(const QString& directory) { m_tourDirectory = directory; }
    void setWaiter(Waiter waiter) { m_waiter = std::move(waiter); }

    // A waiter for a script run on the manual clock, so that every run draws the same: before
    // time moves on, and at every 20 ms of it, every network answer in flight is let arrive
    // (within a real-time limit), so each lands at the same app time whatever the machine's speed.
    static Waiter settlingWaiter(kit::ManualClock* clock);
    // Whether the app still waits on something from outside: a request of its network managers
    // without its answer, or a downloaded picture being decoded on the worker threads.
    static bool busy();

    // Runs every step; stops at the first that fails, whose message failure() then holds
    // ("script FILE:LINE: ..." with the texts that were visible).
    bool run();
    QString failure() const { return m_failure; }
    // Paths of the screenshots written so far.
    QStringList screenshots() const { return m_screenshots; }

    // Every text a user can read in the window now, topmost layers last.
    QStringList visibleTexts() const;

private:
    bool runStep(const ScriptStep& step, QString* missing);
    bool tapText(const QString& text, QString* missing);
    bool typeInto(const QString& field, const QString& text, QString* missing);
    bool waitFor(const QString& text, double limitSeconds, QString* missing);
    bool screenshot(const QString& file, QString* missing);
    bool push(const QString& argument, QString* missing);
    bool photo(const QString& file, QString* missing);
    bool tapAt(QPoint windowPos, QString* missing);
    bool drag(QPoint from, QPoint to, QString* missing);
    void pointer(QEvent::Type type, QPoint windowPos);
    void readyForInput();
    bool activateWindow();
    bool isShowing(const QString& text) const;
    void wait(double seconds);
    void waitForSlides();

    QPointer<QWidget> m_window;
    QPointer<AppDelegate> m_delegate;
    QString m_fileName;
    QList<ScriptStep> m_steps;
    QString m_tourDirectory;
    Waiter m_waiter;
    QString m_failure;
    QStringList m_screenshots;
    // The pointer as the window system reports it: the buttons held and the event time.
    Qt::MouseButtons m_buttons;
    ulong m_timestamp = 0;
};

} // namespace app
