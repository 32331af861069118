/*
 * Brings up one offscreen QApplication per process and, on first use, the window, the root
 * controller and the delegate, all kept in a Process object that is never freed. A target feeds
 * answers built from its input, then calls settle() to drive the manual clock until no CannedReply
 * is pending. It calls walkLists() to scroll and paint what is shown, and finish() to unwind the
 * screens and clear the answers before the next input. parts(), choice() and answer() turn raw
 * input bytes into reply bodies and branch decisions. fail() prints and aborts, so every broken
 * check ends the run as a crash.
 */
#include "support/Harness.h"

#include "app/AppDelegate.h"
#include "app/RootViewController.h"
#include "kit/core/Clock.h"
#include "kit/data/UserDefaults.h"
#include "kit/lists/Carousel.h"
#include "kit/lists/CollectionView.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/lists/ScrollView.h"
#include "kit/lists/TableView.h"
#include "kit/network/NetworkAccess.h"
#include "kit/network/ReachabilityMonitor.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/Application.h"
#include "kit/screens/Window.h"
#include "net/HttpClient.h"
#include "session/QVBUserInfo.h"
#include "support/CannedNetwork.h"
#include "support/CannedReply.h"
#include "ui/PagedRecordList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

namespace {

// Enough rounds for a screen's first requests, the pages they lead to and their pictures.
constexpr int kSettleRounds = 40;
// A list is walked a viewport at a time; this many steps reach far past any page of answers.
constexpr int kMaxWalkSteps = 300;

// Never destroyed: at exit Qt's own globals go first, and the app's objects must not outlive them.
struct Process {
    // Null until start() runs; start() uses it to do its work only once.
    QApplication* application = nullptr;
    std::string dataDirectory;
    kit::ManualClock* clock = nullptr;
    kit::Window* window = nullptr;
    RootViewController* root = nullptr;
    AppDelegate* delegate = nullptr;
};

Process& process() {
    // Allocated and never deleted, so no destructor runs at exit after Qt's own globals are gone.
    static Process* instance = new Process;
    return *instance;
}

void removeDataDirectory() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal at exit from throwing.
    std::filesystem::remove_all(process().dataDirectory, ignored);
}

// Drops every message except fatal ones, which are printed before aborting.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

void start() {
    Process& p = process();
    if (p.application)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    // Static, because QApplication keeps using argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "qvb-fuzz";
    static char* argv[] = {name, nullptr};
    p.application = new QApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qvb"));
    // Every input may write the user defaults and the credential store, each flushed to disk:
    // in memory, where there is a memory file system, a disk that stalls on a flush cannot pass
    // for a hang of the code under test.
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const QDir base =
        memory.isDir() && memory.isWritable() ? QDir(memory.filePath()) : QDir::temp();
    QTemporaryDir dataDirectory(base.filePath(QStringLiteral("qvb-fuzz-XXXXXX")));
    // Without this, the folder would be deleted when start() returns; it is removed at exit by
    // removeDataDirectory instead.
    dataDirectory.setAutoRemove(false);
    p.dataDirectory = dataDirectory.path().toStdString();
    std::atexit(removeDataDirectory);
    kit::Application::setDataDirectory(dataDirectory.path());
    // Every manager made through NetworkAccess is a CannedNetwork, so all the app's requests go
    // through the shared table.
    kit::NetworkAccess::setFactory([](QObject* parent) { return new CannedNetwork(parent); });
    p.clock = new kit::ManualClock;
    kit::ReachabilityMonitor::sharedMonitor()->setStatusForTesting(
        kit::ReachabilityMonitor::Status::ReachableViaWiFi);
    HttpClient::load();
    // The first launch's guide would keep the home screen from loading anything.
    kit::UserDefaults::standardUserDefaults().setObject(QStringLiteral("1"),
                                                        QStringLiteral("isFirstLaunch"));
}

kit::Window* window() {
    start();
    Process& p = process();
    if (!p.window) {
        p.window = new kit::Window(kit::Window::defaultSize());
        p.window->show();
    }
    return p.window;
}

RootViewController* root() {
    Process& p = process();
    if (!p.root) {
        kit::Window* w = window();
        p.root = new RootViewController;
        w->setContent(p.root);
        p.delegate = new AppDelegate;
        p.delegate->setWindow(w);
        // Launch runs before any input has set answers, so its requests get 404s; settle() and
        // finish() drain and clear them so that the first input starts clean.
        p.delegate->didFinishLaunchingWithOptions({});
        settle();
        finish();
    }
    return p.root;
}

AppDelegate* delegate() {
    root();
    return process().delegate;
}

QList<QByteArray> parts(const uint8_t* data, size_t size) {
    const QByteArray whole(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> out;
    qsizetype from = 0;
    while (true) {
        // Example: "a\n~~~~\nb" cuts at 1, giving "a", and resumes at 1 + 6 = 7, giving "b". Empty
        // input gives one empty part, and a trailing separator gives a last empty part.
        const qsizetype cut = whole.indexOf("\n~~~~\n", from);
        if (cut < 0) {
            out.append(whole.mid(from));
            return out;
        }
        out.append(whole.mid(from, cut - from));
        from = cut + 6;
    }
}

bool choice(const uint8_t* data, size_t size, int which) {
    // FNV-1a
    quint32 hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    // Only bit which % 32 is read, so which = 1 and which = 33 give the same choice for an input.
    return (hash >> (which % 32)) & 1u;
}

void answer(const QString& pathEnd, const QByteArray& part) {
    CannedAnswer canned;
    canned.body = part;
    const qsizetype newline = part.indexOf('\n');
    const QByteArray first = newline < 0 ? part : part.left(newline);
    const QByteArray rest = newline < 0 ? QByteArray() : part.mid(newline + 1);
    if (first.startsWith("status ")) {
        bool ok = false;
        // "status 404\n{}" gives status 404 with body "{}". "status 42" or "status abc" fails the
        // range or number check and leaves the whole part, first line included, as a 200 body.
        const int status = first.mid(7).trimmed().toInt(&ok);
        if (ok && status >= 100 && status <= 999) {
            canned.status = status;
            canned.body = rest;
        }
    } else if (first == "timeout") {
        // Transport failures carry no status and no body, whatever follows the first line.
        canned = {0, {}, QNetworkReply::TimeoutError};
    } else if (first == "refused") {
        canned = {0, {}, QNetworkReply::ConnectionRefusedError};
    } else if (first == "dropped") {
        canned = {0, {}, QNetworkReply::RemoteHostClosedError};
    }
    CannedNetwork::answer(pathEnd, canned);
}

void settle() {
    kit::ManualClock* clock = process().clock;
    for (int round = 0; round < kSettleRounds; ++round) {
        clock->flush();
        // While any reply is unfinished, the round repeats without moving time, so queued
        // deliveries land before timers fire. After 40 rounds it returns anyway, having advanced
        // the clock by at most 20 seconds.
        if (CannedReply::pending() > 0)
            continue;
        // Transitions, pull-to-refresh bars and deferred reloads take a fraction of a second.
        clock->advance(0.5);
        // Advancing time can fire timers that send new requests; in that case another round runs.
        if (CannedReply::pending() == 0)
            return;
    }
}

namespace {

void walkScrollView(kit::ScrollView* view) {
    // The guard ends the walk if the view is destroyed while its offsets change.
    const QPointer<kit::ScrollView> guard(view);
    const QPointF low = view->minimumContentOffset();
    const QPointF high = view->maximumContentOffset();
    const QSizeF page = view->viewportSize();
    // At least one unit, so a viewport of size zero still moves forward instead of looping until
    // the step cap.
    const qreal stepY = std::max<qreal>(page.height(), 1);
    const qreal stepX = std::max<qreal>(page.width(), 1);
    int steps = 0;
    for (qreal y = low.y(); guard && steps < kMaxWalkSteps; y += stepY) {
        for (qreal x = low.x(); guard && steps < kMaxWalkSteps; x += stepX) {
            // Clamping lands the last step on the far edge: with low 0, high 250 and page 100, the
            // offsets are 0, 100, 200 and 250, and the row then stops because x has reached high.
            view->setContentOffset(QPointF(std::min(x, high.x()), std::min(y, high.y())));
            ++steps;
            if (x >= high.x())
                break;
        }
        if (y >= high.y())
            break;
    }
    // Scrolled back to the start, so later rounds and the painting see the list from its top.
    if (guard)
        view->setContentOffset(low);
}

void walkCarousel(kit::Carousel* carousel) {
    const QPointer<kit::Carousel> guard(carousel);
    // Capped like the scroll walk, so a carousel with many items still ends.
    const int count = std::min(carousel->numberOfItems(), kMaxWalkSteps);
    for (int i = 0; guard && i < count; ++i)
        carousel->scrollToItemAtIndex(i, 0);
    if (guard && count > 0)
        carousel->scrollToItemAtIndex(0, 0);
}

} // namespace

void walkLists(QWidget* root) {
    if (!root)
        return;
    const QPointer<QWidget> guard(root);
    // Rows hold lists of their own (a banner row's carousel): each round walks those that the
    // rounds before brought into view.
    QSet<QObject*> walked;
    // At most three rounds: lists that first appear through scrolling in the third round are not
    // walked.
    for (int round = 0; round < 3 && guard; ++round) {
        QList<QPointer<QWidget>> fresh;
        // Searched afresh each round so views created by scrolling are found; the walked set keeps
        // earlier ones from being walked again.
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            if ((qobject_cast<kit::ScrollView*>(widget) || qobject_cast<kit::Carousel*>(widget)) &&
                !walked.contains(widget) && widget->isVisible())
                fresh.append(widget);
        }
        if (fresh.isEmpty())
            break;
        // QPointer entries skip a widget that an earlier walk destroyed.
        for (const QPointer<QWidget>& widget : fresh) {
            if (!widget)
                continue;
            walked.insert(widget.data());
            if (auto* view = qobject_cast<kit::ScrollView*>(widget.data()))
                walkScrollView(view);
            else if (auto* carousel = qobject_cast<kit::Carousel*>(widget.data()))
                walkCarousel(carousel);
        }
    }
    // Painting reads what the layout did not (elided texts, route lines, gradients).
    kit::Window* w = process().window;
    // The window is painted if it exists, otherwise the root widget passed in, if it still lives.
    QWidget* painted = w ? static_cast<QWidget*>(w) : (guard ? guard.data() : nullptr);
    if (painted) {
        // One canvas for the whole run: a fresh megabyte each time costs more than the painting.
        static QImage canvas;
        if (canvas.size() != painted->size())
            canvas = QImage(painted->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        painted->render(&painter);
    }
}

void logIn() {
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    session->setCurrentLogined(true);
    session->setToken(QStringLiteral("0123456789abcdef0123456789abcdef"));
    session->setUserid(QStringLiteral("10001"));
}

namespace {

// Rows are summed over all sections for a table and items for a grid; any other scroll view counts
// 0.
int rowsShown(kit::ScrollView* view) {
    int rows = 0;
    if (auto* table = qobject_cast<kit::TableView*>(view)) {
        for (int section = 0; section < table->numberOfSections(); ++section)
            rows += table->numberOfRowsInSection(section);
    } else if (auto* grid = qobject_cast<kit::CollectionView*>(view)) {
        for (int section = 0; section < grid->numberOfSections(); ++section)
            rows += grid->numberOfItemsInSection(section);
    }
    return rows;
}

} // namespace

void pageThrough(PagedRecordList* list, QWidget* screen) {
    if (!list)
        fail(__FILE__, __LINE__, "the screen has a record list");
    const QPointer<PagedRecordList> guard(list);
    const auto check = [&] {
        // No check is made once the list or its view is gone.
        if (guard && guard->view() && rowsShown(guard->view()) != guard->count())
            fail(__FILE__, __LINE__, "the list shows one row per record it holds");
    };
    settle();
    check();
    walkLists(screen);
    // Each step tests the guard again, since settling can delete the list.
    if (guard) {
        guard->loadNextPage();
        settle();
        check();
        walkLists(screen);
    }
    if (guard) {
        guard->beginRefreshing();
        settle();
        check();
    }
}

void pullUpThenDown(kit::TableView* table, QWidget* screen,
                    const std::function<bool()>& rowsMatch) {
    // The footer comes first, then the header: the next page pulled up, then a refresh from the
    // top.
    for (kit::PullRefreshControl* control :
         {kit::PullRefreshControl::footer(table), kit::PullRefreshControl::header(table)}) {
        if (!control)
            continue;
        control->beginRefreshing();
        settle();
        if (!rowsMatch())
            fail(__FILE__, __LINE__, "the table shows one row per record its screen holds");
        walkLists(screen);
    }
}

kit::AlertView* shownAlert() {
    for (kit::AlertView* alert : window()->findChildren<kit::AlertView*>()) {
        // Alerts with a single button do not count.
        if (alert->isShowing() && alert->numberOfButtons() > 1)
            return alert;
    }
    return nullptr;
}

void finish() {
    Process& p = process();
    if (p.root) {
        // The modal screen is dismissed before the stack is popped.
        if (p.root->presentedViewController())
            p.root->dismissViewControllerAnimated(false);
        p.root->popToRootViewControllerAnimated(false);
    }
    // Settling before closing alerts lets requests started by the pops get their answers, and an
    // alert those answers raise is then closed too.
    settle();
    if (p.window) {
        // An alert that waits for an answer (a session that expired) gets "cancel".
        for (kit::AlertView* alert : p.window->findChildren<kit::AlertView*>())
            if (alert->isVisible())
                alert->dismissWithClickedButtonIndex(0, false);
    }
    // Toasts and network messages close themselves within two seconds.
    p.clock->advance(5);
    p.clock->flush();
    // Cleared only after settling, so requests still in flight were answered from this input's
    // answers; the request counts reset with them.
    CannedNetwork::clearAnswers();
}

void fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "fuzz: %s:%d: broken: %s\n", file, line, what);
    // Abort rather than exit, so libFuzzer sees a crash and keeps the input.
    std::abort();
}

} // namespace fuzz

// Font configuration keeps caches for the life of the process that LeakSanitizer cannot see
// being freed; nothing of the app allocates through it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
