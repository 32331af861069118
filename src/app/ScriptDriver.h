#pragma once

#include "app/ScriptInput.h"
#include "app/ScriptParser.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class AppDelegate;
class QWidget;

namespace app {

// Runs a script against the window of the running app. Steps run one after the other; between
// them the app keeps running its own event loop, so network answers and timers arrive as they
// would for a user.
class ScriptDriver : public QObject {
    Q_OBJECT
public:
    // Lets the app run for the given seconds. The default runs the event loop in real time (or
    // advances the manual clock when one is installed).
    using Waiter = std::function<void(double seconds)>;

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
    ScriptInput m_input;
};

} // namespace app
