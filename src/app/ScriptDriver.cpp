/*
 * Drives the app's window from a parsed script of steps. load reads and parses a script file and
 * setScript keeps its steps; run then plays them in order and stops at the first step that fails,
 * keeping a message that names the file, the step's line and the texts then visible. Taps, drags
 * and back presses first wait for any navigation slide to settle. Every pause goes through wait,
 * which hands the time to the waiter given at construction and then deletes what the app let go.
 * Screenshots land under the tour directory, while push payload files and photos are found next to
 * the script.
 */
#include "app/ScriptDriver.h"

#include "app/AppDelegate.h"
#include "app/ScreenshotFile.h"
#include "app/Settling.h"
#include "kit/data/InputFile.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/WidgetFinder.h"
#include "kit/services/PhotoPicker.h"
#include "kit/services/PushService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace app {

namespace {

// How often wait-for looks again.
constexpr double kPollSeconds = 0.1;

// Each text is quoted with its newlines turned to spaces, so the failure message keeps one text
// per entry; an empty list reads "(none)".
QString quoted(const QStringList& texts) {
    QStringList out;
    for (const QString& text : texts)
        out.append(u'"' + QString(text).replace(u'\n', u' ') + u'"');
    return out.isEmpty() ? QStringLiteral("(none)") : out.join(QStringLiteral(", "));
}

} // namespace

// The input driver pauses through wait as well, so its delays use the same waiter and
// deferred-delete flush.
ScriptDriver::ScriptDriver(QWidget* window, AppDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_delegate(delegate)
    , m_waiter(waitOnEventLoop)
    , m_input(window, [this](double seconds) { wait(seconds); }) {}

ScriptDriver::~ScriptDriver() = default;

bool ScriptDriver::parse(const QString& source, QList<ScriptStep>* steps, ScriptParseError* error) {
    return parseScript(source, steps, error);
}

// The file is read up to kit::InputFile::kMostBytes. A read or parse failure leaves the current
// steps untouched, and a parse failure is reported as "script <path>:<line>: <message>".
bool ScriptDriver::load(const QString& path, QString* error) {
    QByteArray text;
    if (QString why; !kit::InputFile::read(path, kit::InputFile::kMostBytes, &text, &why)) {
        *error = QStringLiteral("script %1: cannot read it: %2").arg(path, why);
        return false;
    }
    QList<ScriptStep> steps;
    ScriptParseError parseError;
    if (!parse(QString::fromUtf8(text), &steps, &parseError)) {
        *error = QStringLiteral("script %1:%2: %3")
                     .arg(path)
                     .arg(parseError.line)
                     .arg(parseError.message);
        return false;
    }
    setScript(path, steps);
    return true;
}

// The file name is used in failure messages and as the folder that push and photo arguments are
// resolved against.
void ScriptDriver::setScript(const QString& fileName, const QList<ScriptStep>& steps) {
    m_fileName = fileName;
    m_steps = steps;
}

bool ScriptDriver::run() {
    m_failure.clear();
    for (const ScriptStep& step : m_steps) {
        QString missing;
        if (!runStep(step, &missing)) {
            m_failure = QStringLiteral("script %1:%2: %3\n  visible texts: %4")
                            .arg(m_fileName)
                            .arg(step.line)
                            .arg(missing, quoted(visibleTexts()));
            return false;
        }
    }
    return true;
}

QStringList ScriptDriver::visibleTexts() const {
    return kit::WidgetFinder::visibleTexts(m_window);
}

bool ScriptDriver::runStep(const ScriptStep& step, QString* missing) {
    // Once the window is destroyed, every step fails.
    if (!m_window) {
        *missing = QStringLiteral("the window is gone");
        return false;
    }
    using Kind = ScriptStep::Kind;
    // Only steps that put a finger on the screen wait for slides; typing, waits and checks do not.
    if (step.kind == Kind::Tap || step.kind == Kind::TapAt || step.kind == Kind::Drag ||
        step.kind == Kind::Back)
        waitForSlides();
    switch (step.kind) {
    case Kind::Tap:
        return tapText(step.text, missing);
    case Kind::TapAt:
        // The point is in window coordinates and must lie inside the window's rect.
        if (!m_window->rect().contains(step.from)) {
            *missing =
                QStringLiteral("%1 %2 is outside the window").arg(step.from.x()).arg(step.from.y());
            return false;
        }
        return m_input.tapAt(step.from, missing);
    case Kind::Type:
        return typeInto(step.text, step.typed, missing);
    case Kind::Wait:
        wait(step.seconds);
        return true;
    case Kind::WaitFor:
        return waitFor(step.text, step.seconds, missing);
    case Kind::Expect:
        if (isShowing(step.text))
            return true;
        *missing = QStringLiteral("no visible text contains \"%1\"").arg(step.text);
        return false;
    case Kind::Screenshot:
        return screenshot(step.text, missing);
    case Kind::Push:
        return push(step.text, missing);
    case Kind::Photo:
        return photo(step.text, missing);
    case Kind::Drag:
        return m_input.drag(step.from, step.to, missing);
    // The input is settled first, then the back button is found by its object name and tapped at
    // its centre, mapped into window coordinates.
    case Kind::Back: {
        m_input.readyForInput();
        const kit::WidgetFinder::Found back =
            kit::WidgetFinder::findByName(m_window, QStringLiteral("back_btn"));
        if (!back.widget) {
            *missing = QStringLiteral("no visible back button (back_btn)");
            return false;
        }
        return m_input.tapAt(back.widget->mapTo(m_window.data(), back.rect.center()), missing);
    }
    }
    // Reached only for a kind outside the listed cases.
    return false;
}

bool ScriptDriver::tapText(const QString& text, QString* missing) {
    m_input.readyForInput();
    const kit::WidgetFinder::Found found = kit::WidgetFinder::findByTextOrName(m_window, text);
    if (!found.widget) {
        *missing = QStringLiteral("nothing visible reads or is named \"%1\"").arg(text);
        return false;
    }
    // The middle of what is seen of it: a row half scrolled away is touched where it shows.
    QRect seen = found.rect & found.widget->visibleRegion().boundingRect();
    // A widget with no visible part is tapped at the middle of its whole rect.
    if (seen.isEmpty())
        seen = found.rect;
    const QPoint centre = found.widget->mapTo(m_window.data(), seen.center());
    // A finger lands on whatever is on top at that point.
    QWidget* touched = m_window->childAt(centre);
    if (!touched)
        touched = m_window;
    // The tap counts when the widget on top is the found one, lies inside it or contains it; any
    // other widget there is reported as covering it.
    if (touched != found.widget && !found.widget->isAncestorOf(touched) &&
        !touched->isAncestorOf(found.widget)) {
        *missing = QStringLiteral("\"%1\" is covered by %2 at %3 %4")
                       .arg(text, kit::WidgetFinder::describe(touched))
                       .arg(centre.x())
                       .arg(centre.y());
        return false;
    }
    return m_input.tapAt(centre, missing);
}

bool ScriptDriver::typeInto(const QString& field, const QString& text, QString* missing) {
    m_input.readyForInput();
    kit::WidgetFinder::Found found = kit::WidgetFinder::findTextField(m_window, field);
    // A text field is preferred; a widget found by its text or name is used only if it can take
    // focus.
    if (!found.widget) {
        // A label or custom field named by the script that takes keys itself.
        found = kit::WidgetFinder::findByTextOrName(m_window, field);
        if (found.widget && found.widget->focusPolicy() == Qt::NoFocus)
            found = {};
    }
    if (!found.widget) {
        *missing = QStringLiteral("no visible field reads, is named or shows \"%1\"").arg(field);
        return false;
    }
    m_input.type(found.widget, text);
    return true;
}

// A limit of 0 looks once and fails without waiting. Otherwise the loop looks every 0.1 s and
// takes the remainder as its last step, so the final look comes at the limit.
bool ScriptDriver::waitFor(const QString& text, double limitSeconds, QString* missing) {
    // Counting the waited time instead of reading a clock keeps a test's injected waiter exact.
    double waited = 0;
    while (!isShowing(text)) {
        // A destroyed window also ends the wait with a failure.
        if (waited >= limitSeconds || !m_window) {
            *missing =
                QStringLiteral("\"%1\" did not appear within %2 s").arg(text).arg(limitSeconds);
            return false;
        }
        const double step = std::min(kPollSeconds, limitSeconds - waited);
        wait(step);
        waited += step;
    }
    return true;
}

// Matches when any visible text contains the given text as a substring.
bool ScriptDriver::isShowing(const QString& text) const {
    for (const QString& shown : visibleTexts())
        if (shown.contains(text))
            return true;
    return false;
}

bool ScriptDriver::screenshot(const QString& file, QString* missing) {
    // A relative file name is placed under the tour directory, or under the current directory when
    // none is set; missing folders are created.
    const QDir base(m_tourDirectory.isEmpty() ? QDir::currentPath() : m_tourDirectory);
    const QString path = QDir::cleanPath(base.filePath(file));
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *missing = QStringLiteral("cannot make the folder of %1").arg(path);
        return false;
    }
    // Layouts requested by the last step are applied before the picture is taken.
    QCoreApplication::sendPostedEvents();
    QString error;
    if (!writeScreenshot(m_window->grab().toImage(), path, &error)) {
        *missing = QStringLiteral("cannot write the screenshot %1: %2").arg(path, error);
        return false;
    }
    // Only screenshots that were written are recorded.
    m_screenshots.append(path);
    return true;
}

bool ScriptDriver::push(const QString& argument, QString* missing) {
    if (!m_delegate) {
        *missing = QStringLiteral("no application delegate to hand the notification to");
        return false;
    }
    QByteArray bytes;
    QString source = QStringLiteral("the inline payload");
    // An argument that starts with "{" is inline JSON. Anything else names a file next to the
    // script, read up to the push service's payload limit.
    if (argument.startsWith(u'{')) {
        bytes = argument.toUtf8();
    } else {
        const QDir scriptDir = QFileInfo(m_fileName).absoluteDir();
        source = QDir::cleanPath(scriptDir.filePath(argument));
        if (QString why;
            !kit::InputFile::read(source, kit::PushService::kMaxPayloadBytes, &bytes, &why)) {
            *missing = QStringLiteral("cannot read %1: %2").arg(source, why);
            return false;
        }
    }
    QString error;
    const std::optional<QVariantMap> payload = kit::PushService::payloadFromJson(bytes, &error);
    if (!payload) {
        *missing = QStringLiteral("%1: %2").arg(source, error);
        return false;
    }
    m_delegate->didReceiveRemoteNotification(*payload);
    // A zero wait gives the waiter a turn and flushes deferred deletions before the next step.
    wait(0);
    return true;
}

// A finger waits for a sliding screen to come to rest, as the navigation takes no taps
// meanwhile.
void ScriptDriver::waitForSlides() {
    // The wait is capped at 100 checks of 0.02 s, about 2 s; after that the step goes ahead even
    // if a slide is still running.
    constexpr double kStepSeconds = 0.02;
    constexpr int kMostSteps = 100;
    for (int step = 0; step < kMostSteps && m_window; ++step) {
        // Includes nested navigation stacks, not only the root one.
        const auto stacks = m_window->findChildren<kit::NavigationController*>();
        if (std::none_of(stacks.begin(), stacks.end(), [](const kit::NavigationController* stack) {
                return stack->isTransitioning();
            }))
            return;
        wait(kStepSeconds);
    }
}

void ScriptDriver::wait(double seconds) {
    // With no waiter set, no time passes; only the deferred deletions run.
    if (m_waiter)
        m_waiter(seconds);
    // What the app let go meanwhile is gone after a wait, as it is when the main loop turns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool ScriptDriver::photo(const QString& file, QString* missing) {
    const QString path = QDir::cleanPath(QFileInfo(m_fileName).absoluteDir().filePath(file));
    if (!QFileInfo(path).isFile()) {
        *missing = QStringLiteral("no picture file %1").arg(path);
        return false;
    }
    // An open picker gets the file now; otherwise the choice is kept for the next picker.
    if (kit::PhotoPicker* picker = kit::PhotoPicker::current())
        picker->choose(path);
    else
        kit::PhotoPicker::setPendingChoice(path);
    wait(0);
    return true;
}

} // namespace app
