#include "app/ScriptDriver.h"

#include "app/AppDelegate.h"
#include "app/ScreenshotFile.h"
#include "kit/core/Clock.h"
#include "kit/data/InputFile.h"
#include "kit/network/NetworkAccess.h"
#include "kit/screens/NavigationController.h"
#include "kit/services/PhotoPicker.h"
#include "kit/services/PushService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QThreadPool>
#include <QVariant>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

// How often wait-for looks again, and how finely a drag moves.
constexpr double kPollSeconds = 0.1;
constexpr int kDragMoves = 10;
constexpr double kDragMoveSeconds = 0.016;

void waitOnEventLoop(double seconds) {
    // Under a test's manual clock a real wait would never end: time moves only when advanced.
    if (kit::ManualClock* clock = kit::ManualClock::current()) {
        clock->advance(seconds);
        return;
    }
    QEventLoop loop;
    kit::after(seconds, &loop, [&loop] { loop.quit(); });
    loop.exec();
}

constexpr double kSettleStepSeconds = 0.02;
// How long, in real time, one settling waits for answers at most.
constexpr qint64 kSettleLimitMs = 60000;

// Runs real events until nothing is left in flight: two quiet rounds in a row, since an answer
// handled in one round may start the next request.
void settle(kit::ManualClock* clock) {
    const qint64 limit = kit::Clock::realNowMs() + kSettleLimitMs;
    int quiet = 0;
    while (quiet < 2) {
        if (kit::Clock::realNowMs() > limit) {
            // Time moves on regardless; the pictures may then differ from run to run.
            std::fprintf(stderr, "script: answers still outstanding after %lld s\n",
                         static_cast<long long>(kSettleLimitMs / 1000));
            return;
        }
        const bool busy = ScriptDriver::busy();
        QCoreApplication::processEvents(busy ? QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents
                                             : QEventLoop::AllEvents,
                                        10);
        clock->flush();
        quiet = busy ? 0 : quiet + 1;
    }
}

// A text a user can read on a widget, and where it sits in that widget.
struct ShownText {
    QString text;
    QRect rect;
};

QString plainText(const QString& text, Qt::TextFormat format) {
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

QList<ShownText> shownTexts(QWidget* widget) {
    QList<ShownText> out;
    const auto add = [&out, widget](const QString& text) {
        if (!text.isEmpty())
            out.append({text, widget->rect()});
    };
    if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i) && !tabs->tabText(i).isEmpty())
                out.append({tabs->tabText(i), tabs->tabRect(i)});
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        add(plainText(label->text(), label->textFormat()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        add(button->text());
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // An empty field shows its placeholder instead.
        add(edit->text().isEmpty() ? edit->placeholderText() : edit->text());
    } else if (auto* textEdit = qobject_cast<QTextEdit*>(widget)) {
        add(textEdit->toPlainText().isEmpty() ? textEdit->placeholderText()
                                              : textEdit->toPlainText());
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        add(plain->toPlainText().isEmpty() ? plain->placeholderText() : plain->toPlainText());
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        add(combo->currentText());
    } else {
        // Widgets that paint their own text expose it this way.
        const QVariant text = widget->property("text");
        if (text.canConvert<QString>())
            add(text.toString());
    }
    const QString accessible = widget->accessibleName();
    if (!accessible.isEmpty() && (out.isEmpty() || out.first().text != accessible))
        add(accessible);
    return out;
}

// The visible widgets of the window in tree order, each with the index of the window's child
// that holds it: later children are stacked above earlier ones (alerts, modal screens).
struct Layered {
    QWidget* widget;
    int layer;
};

QList<Layered> visibleWidgets(QWidget* window) {
    QList<Layered> out;
    if (!window)
        return out;
    const QObjectList& layers = window->children();
    for (int layer = 0; layer < layers.size(); ++layer) {
        auto* top = qobject_cast<QWidget*>(layers.at(layer));
        if (!top || top->isWindow() || !top->isVisible())
            continue;
        QList<QWidget*> widgets{top};
        widgets += top->findChildren<QWidget*>();
        for (QWidget* widget : widgets)
            // Hidden pages and rows scrolled out of their view are not seen.
            if (!widget->isWindow() && widget->isVisible() && !widget->visibleRegion().isEmpty())
                out.append({widget, layer});
    }
    return out;
}

struct Found {
    QWidget* widget = nullptr;
    QRect rect;
};

// The first match in the topmost layer that has one.
Found findInWindow(QWidget* window, const std::function<bool(QWidget*, QRect*)>& matches) {
    Found found;
    int foundLayer = -1;
    for (const Layered& item : visibleWidgets(window)) {
        if (item.layer <= foundLayer)
            continue;
        QRect rect = item.widget->rect();
        if (matches(item.widget, &rect)) {
            found = {item.widget, rect};
            foundLayer = item.layer;
        }
    }
    return found;
}

Found findByTextOrName(QWidget* window, const QString& key) {
    return findInWindow(window, [&key](QWidget* widget, QRect* rect) {
        for (const ShownText& shown : shownTexts(widget)) {
            if (shown.text == key) {
                *rect = shown.rect;
                return true;
            }
        }
        return widget->objectName() == key;
    });
}

bool isTextField(QWidget* widget) {
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
           qobject_cast<QPlainTextEdit*>(widget);
}

QString placeholderOf(QWidget* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->placeholderText();
    if (auto* edit = qobject_cast<QTextEdit*>(widget))
        return edit->placeholderText();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        return edit->placeholderText();
    return {};
}

// What a finger at this point of the window touches.
QWidget* widgetAt(QWidget* window, QPoint windowPos) {
    QWidget* widget = window->childAt(windowPos);
    return widget ? widget : window;
}

// A widget as a failure message names it.
QString describe(QWidget* widget) {
    const QString text = shownTexts(widget).value(0).text;
    QString name = widget->objectName().isEmpty()
                       ? QString::fromLatin1(widget->metaObject()->className())
                       : widget->objectName();
    return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text);
}

// How long a step waits, in real time, for the window system to make the window active.
constexpr qint64 kActivationLimitMs = 5000;

QString quoted(const QStringList& texts) {
    QStringList out;
    for (const QString& text : texts)
        out.append(u'"' + QString(text).replace(u'\n', u' ') + u'"');
    return out.isEmpty() ? QStringLiteral("(none)") : out.join(QStringLiteral(", "));
}

bool parseNumbers(const QString& rest, int count, QList<int>* numbers) {
    const QStringList parts =
        rest.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (parts.size() != count)
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok)
            return false;
        numbers->append(value);
    }
    return true;
}

bool parseSeconds(const QString& text, double* seconds) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return false;
    *seconds = value;
    return true;
}

bool parseLine(const QString& line, ScriptStep* step, QString* error) {
    const QString trimmed = line.trimmed();
    const qsizetype space = trimmed.indexOf(QRegularExpression(QStringLiteral("\\s")));
    const QString word = space < 0 ? trimmed : trimmed.left(space);
    const QString rest = space < 0 ? QString() : trimmed.mid(space).trimmed();
    using Kind = ScriptStep::Kind;

    const auto needsText = [&](Kind kind, const char* what) {
        if (rest.isEmpty()) {
            *error = QStringLiteral("%1 needs %2").arg(word, QLatin1String(what));
            return false;
        }
        step->kind = kind;
        step->text = rest;
        return true;
    };

    if (word == QLatin1String("tap"))
        return needsText(Kind::Tap, "a text or an object name");
    if (word == QLatin1String("expect"))
        return needsText(Kind::Expect, "a text");
    if (word == QLatin1String("screenshot"))
        return needsText(Kind::Screenshot, "a file name");
    if (word == QLatin1String("push"))
        return needsText(Kind::Push, "a file or a JSON object");
    if (word == QLatin1String("photo"))
        return needsText(Kind::Photo, "a picture file");
    if (word == QLatin1String("tap-at") || word == QLatin1String("drag")) {
        const bool isTap = word == QLatin1String("tap-at");
        QList<int> numbers;
        if (!parseNumbers(rest, isTap ? 2 : 4, &numbers)) {
            *error = isTap ? QStringLiteral("tap-at needs X Y (whole numbers)")
                           : QStringLiteral("drag needs X1 Y1 X2 Y2 (whole numbers)");
            return false;
        }
        step->kind = isTap ? Kind::TapAt : Kind::Drag;
        step->from = QPoint(numbers.at(0), numbers.at(1));
        if (!isTap)
            step->to = QPoint(numbers.at(2), numbers.at(3));
        return true;
    }
    if (word == QLatin1String("type")) {
        const qsizetype colon = rest.indexOf(u':');
        const QString field = colon < 0 ? QString() : rest.left(colon).trimmed();
        if (field.isEmpty()) {
            *error = QStringLiteral("type needs FIELD: TEXT");
            return false;
        }
        QString typed = rest.mid(colon + 1);
        if (typed.startsWith(u' '))
            typed.remove(0, 1);
        step->kind = Kind::Type;
        step->text = field;
        step->typed = typed;
        return true;
    }
    if (word == QLatin1String("wait")) {
        if (!parseSeconds(rest, &step->seconds)) {
            *error = QStringLiteral("wait needs a number of seconds");
            return false;
        }
        step->kind = Kind::Wait;
        return true;
    }
    if (word == QLatin1String("wait-for")) {
        if (!needsText(Kind::WaitFor, "a text"))
            return false;
        step->seconds = ScriptDriver::kDefaultWaitForSeconds;
        const qsizetype last = rest.lastIndexOf(QRegularExpression(QStringLiteral("\\s")));
        double limit = 0;
        if (last > 0 && parseSeconds(rest.mid(last + 1), &limit)) {
            step->text = rest.left(last).trimmed();
            step->seconds = limit;
        }
        return true;
    }
    if (word == QLatin1String("back")) {
        if (!rest.isEmpty()) {
            *error = QStringLiteral("back takes nothing after it");
            return false;
        }
        step->kind = Kind::Back;
        return true;
    }
    *error = QStringLiteral("unknown step \"%1\" (tap, tap-at, type, wait, wait-for, expect, "
                            "screenshot, push, drag, back, photo)")
                 .arg(word);
    return false;
}

} // namespace

ScriptDriver::ScriptDriver(QWidget* window, AppDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_delegate(delegate)
    , m_waiter(waitOnEventLoop) {}

ScriptDriver::~ScriptDriver() = default;

bool ScriptDriver::parse(const QString& source, QList<ScriptStep>* steps, ScriptParseError* error) {
    QList<ScriptStep> out;
    const QStringList lines = source.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines.at(i).trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        ScriptStep step;
        step.line = i + 1;
        QString message;
        if (!parseLine(trimmed, &step, &message)) {
            if (error)
                *error = {i + 1, message};
            return false;
        }
        out.append(step);
    }
    *steps = out;
    return true;
}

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
    QStringList out;
    for (const Layered& item : visibleWidgets(m_window))
        for (const ShownText& shown : shownTexts(item.widget))
            out.append(shown.text);
    return out;
}

bool ScriptDriver::runStep(const ScriptStep& step, QString* missing) {
    if (!m_window) {
        *missing = QStringLiteral("the window is gone");
        return false;
    }
    using Kind = ScriptStep::Kind;
    if (step.kind == Kind::Tap || step.kind == Kind::TapAt || step.kind == Kind::Drag ||
        step.kind == Kind::Back)
        waitForSlides();
    switch (step.kind) {
    case Kind::Tap:
        return tapText(step.text, missing);
    case Kind::TapAt:
        if (!m_window->rect().contains(step.from)) {
            *missing =
                QStringLiteral("%1 %2 is outside the window").arg(step.from.x()).arg(step.from.y());
            return false;
        }
        return tapAt(step.from, missing);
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
        return drag(step.from, step.to, missing);
    case Kind::Back: {
        readyForInput();
        const Found back = findInWindow(m_window, [](QWidget* widget, QRect*) {
            return widget->objectName() == QLatin1String("back_btn");
        });
        if (!back.widget) {
            *missing = QStringLiteral("no visible back button (back_btn)");
            return false;
        }
        return tapAt(back.widget->mapTo(m_window.data(), back.rect.center()), missing);
    }
    }
    return false;
}

bool ScriptDriver::tapText(const QString& text, QString* missing) {
    readyForInput();
    const Found found = findByTextOrName(m_window, text);
    if (!found.widget) {
        *missing = QStringLiteral("nothing visible reads or is named \"%1\"").arg(text);
        return false;
    }
    // The middle of what is seen of it: a row half scrolled away is touched where it shows.
    QRect seen = found.rect & found.widget->visibleRegion().boundingRect();
    if (seen.isEmpty())
        seen = found.rect;
    const QPoint centre = found.widget->mapTo(m_window.data(), seen.center());
    // A finger lands on whatever is on top at that point.
    QWidget* touched = widgetAt(m_window, centre);
    if (touched != found.widget && !found.widget->isAncestorOf(touched) &&
        !touched->isAncestorOf(found.widget)) {
        *missing = QStringLiteral("\"%1\" is covered by %2 at %3 %4")
                       .arg(text, describe(touched))
                       .arg(centre.x())
                       .arg(centre.y());
        return false;
    }
    return tapAt(centre, missing);
}

// Before each input the main loop would have run what the last step left for it: posted layouts
// and polish, and the deletion of what was let go (a closed alert). The script runs inside one
// call from the main loop and waits in loops nested within it, where a deletion posted from the
// script's own level never runs: an alert closed by a tap stayed alive, and a screen that shows
// one alert at a time ignored the next tap.
void ScriptDriver::readyForInput() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    activateWindow();
}

// A press on an inactive window activates it first (the xcb platform does so on a button press;
// offscreen activates a window when shown): focus on click and a text field's caret and input
// panel need an active window.
bool ScriptDriver::activateWindow() {
    if (!m_window || m_window->isActiveWindow())
        return true;
    m_window->activateWindow();
    // The window system answers in its own time.
    const qint64 limit = kit::Clock::realNowMs() + kActivationLimitMs;
    while (m_window && !m_window->isActiveWindow() && kit::Clock::realNowMs() < limit)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return m_window && m_window->isActiveWindow();
}

// Mouse input enters Qt where the window system's does, so it is spontaneous and takes the same
// way: the window's widget under the point, focus given by the focus policy, the implicit grab
// of the pressed widget, enter and leave.
void ScriptDriver::pointer(QEvent::Type type, QPoint windowPos) {
    QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    if (!handle)
        return;
    if (type == QEvent::MouseButtonPress)
        m_buttons |= Qt::LeftButton;
    else if (type == QEvent::MouseButtonRelease)
        m_buttons &= ~Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        handle, ++m_timestamp, QPointF(windowPos), handle->mapToGlobal(QPointF(windowPos)),
        m_buttons, button, type);
    if (type == QEvent::MouseButtonRelease) {
        // Taps of separate steps are never taken for a double click...
        m_timestamp += ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 1;
        // ...and a finger, unlike a mouse, leaves the screen: nothing stays hovered.
        if (m_window)
            QWindowSystemInterface::handleLeaveEvent<QWindowSystemInterface::SynchronousDelivery>(
                handle);
    }
}

bool ScriptDriver::tapAt(QPoint windowPos, QString* missing) {
    readyForInput();
    if (!m_window || !m_window->windowHandle()) {
        *missing = QStringLiteral("the window is not shown");
        return false;
    }
    pointer(QEvent::MouseButtonPress, windowPos);
    pointer(QEvent::MouseButtonRelease, windowPos);
    wait(0);
    return true;
}

bool ScriptDriver::drag(QPoint from, QPoint to, QString* missing) {
    readyForInput();
    if (!m_window || !m_window->windowHandle()) {
        *missing = QStringLiteral("the window is not shown");
        return false;
    }
    // The pressed widget keeps the moves and the release (the implicit grab), wherever they are.
    pointer(QEvent::MouseButtonPress, from);
    for (int i = 1; i <= kDragMoves && m_window; ++i) {
        wait(kDragMoveSeconds);
        pointer(QEvent::MouseMove, from + (to - from) * i / kDragMoves);
    }
    // Whatever happened meanwhile, the finger is lifted.
    pointer(QEvent::MouseButtonRelease, to);
    wait(0);
    return true;
}

bool ScriptDriver::typeInto(const QString& field, const QString& text, QString* missing) {
    readyForInput();
    Found found = findInWindow(m_window, [&field](QWidget* widget, QRect*) {
        return isTextField(widget) &&
               (widget->objectName() == field || placeholderOf(widget) == field ||
                shownTexts(widget).value(0).text == field);
    });
    if (!found.widget) {
        // A label or custom field named by the script that takes keys itself.
        found = findByTextOrName(m_window, field);
        if (found.widget && found.widget->focusPolicy() == Qt::NoFocus)
            found = {};
    }
    if (!found.widget) {
        *missing = QStringLiteral("no visible field reads, is named or shows \"%1\"").arg(field);
        return false;
    }
    QPointer<QWidget> target = found.widget;
    target->setFocus(Qt::MouseFocusReason);
    wait(0);
    for (const char32_t code : text.toUcs4()) {
        if (!target)
            break;
        const QString character = QString::fromUcs4(&code, 1);
        // Printable ASCII has the same code as its key; upper case is the key of a letter.
        const int key = code < 0x80 ? int(QChar(code).toUpper().unicode()) : int(Qt::Key_unknown);
        QWidget* receiver = QApplication::focusWidget();
        if (!receiver || (receiver != target && !target->isAncestorOf(receiver)))
            receiver = target;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
        QApplication::sendEvent(receiver, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
        QApplication::sendEvent(receiver, &release);
    }
    wait(0);
    return true;
}

bool ScriptDriver::waitFor(const QString& text, double limitSeconds, QString* missing) {
    // Counting the waited time instead of reading a clock keeps a test's injected waiter exact.
    double waited = 0;
    while (!isShowing(text)) {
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

bool ScriptDriver::isShowing(const QString& text) const {
    for (const QString& shown : visibleTexts())
        if (shown.contains(text))
            return true;
    return false;
}

bool ScriptDriver::screenshot(const QString& file, QString* missing) {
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
    wait(0);
    return true;
}

// A finger waits for a sliding screen to come to rest, as the navigation takes no taps
// meanwhile.
void ScriptDriver::waitForSlides() {
    constexpr double kStepSeconds = 0.02;
    constexpr int kMostSteps = 100;
    for (int step = 0; step < kMostSteps && m_window; ++step) {
        const auto stacks = m_window->findChildren<kit::NavigationController*>();
        if (std::none_of(stacks.begin(), stacks.end(), [](const kit::NavigationController* stack) {
                return stack->isTransitioning();
            }))
            return;
        wait(kStepSeconds);
    }
}

void ScriptDriver::wait(double seconds) {
    if (m_waiter)
        m_waiter(seconds);
    // What the app let go meanwhile is gone after a wait, as it is when the main loop turns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

ScriptDriver::Waiter ScriptDriver::settlingWaiter(kit::ManualClock* clock) {
    return [clock](double seconds) {
        settle(clock);
        for (double left = seconds; left > 1e-9; left -= kSettleStepSeconds) {
            clock->advance(std::min(kSettleStepSeconds, left));
            settle(clock);
        }
    };
}

bool ScriptDriver::busy() {
    return !kit::NetworkAccess::repliesInFlight().isEmpty() ||
           QThreadPool::globalInstance()->activeThreadCount() > 0;
}

} // namespace app

namespace app {

bool ScriptDriver::photo(const QString& file, QString* missing) {
    const QString path = QDir::cleanPath(QFileInfo(m_fileName).absoluteDir().filePath(file));
    if (!QFileInfo(path).isFile()) {
        *missing = QStringLiteral("no picture file %1").arg(path);
        return false;
    }
    if (kit::PhotoPicker* picker = kit::PhotoPicker::current())
        picker->choose(path);
    else
        kit::PhotoPicker::setPendingChoice(path);
    wait(0);
    return true;
}

} // namespace app
