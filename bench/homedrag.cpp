// CPU per drag of the home list: the app's home screen, filled by the sandbox (60 merchants with
// their pictures, every picture loaded once beforehand), dragged up and down mid-list by 300
// points in ten moves, each move one 16 ms frame on the app's clock, then left to come to rest
// (40 frames). The time reported is the CPU time of the app's thread (the sandbox runs as a
// process of its own); "of_it_finger_moving_ms" is the part of it while the finger moves
// (target: under 5 ms a drag).
//
//   bench_homedrag [--benchmark_min_time=S]
#include "SandboxProcess.h"
#include "app/RootViewController.h"
#include "app/Settling.h"
#include "discovery/home/HomePageViewController.h"
#include "kit/core/Clock.h"
#include "kit/data/UserDefaults.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/lists/TableView.h"
#include "kit/network/RemoteImageLoader.h"
#include "kit/screens/Application.h"
#include "kit/screens/TabBarController.h"
#include "kit/screens/Window.h"
#include "ui/StyleSheet.h"

#include <QApplication>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>

namespace {

constexpr double kFrameSeconds = 0.016;
constexpr int kMoves = 10;
// What the list's deceleration after a quick drag takes at most.
constexpr int kRestFrames = 40;

struct App {
    kit::ManualClock* clock = nullptr;
    kit::Window* window = nullptr;
    HomePageViewController* home = nullptr;
};
App g_app;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Runs events until done holds and nothing of the network is in flight or being decoded.
bool settle(const std::function<bool()>& done) {
    int quiet = 0;
    for (int turn = 0; turn < 200000 && quiet < 3; ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        g_app.clock->flush();
        quiet = (done() && !app::appBusy()) ? quiet + 1 : 0;
    }
    return quiet >= 3;
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint windowPos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    const QPointF local = target->mapFrom(g_app.window, windowPos);
    QMouseEvent event(type, local, QPointF(windowPos), g_app.window->mapToGlobal(windowPos), button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// One drag as a finger makes it, frame by frame, and the list's coming to rest after it; the
// thread's CPU seconds spent while the finger moved.
double drag(QPoint from, QPoint to) {
    const double start = threadCpuSeconds();
    QPointer<QWidget> target = g_app.window->childAt(from);
    if (!target)
        return 0;
    sendMouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= kMoves && target; ++i) {
        sendMouse(target, QEvent::MouseMove, from + (to - from) * i / kMoves, Qt::NoButton,
                  Qt::LeftButton);
        g_app.clock->advance(kFrameSeconds);
        QCoreApplication::processEvents();
    }
    if (target)
        sendMouse(target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    const double moving = threadCpuSeconds() - start;
    for (int i = 0; i < kRestFrames; ++i) {
        g_app.clock->advance(kFrameSeconds);
        QCoreApplication::processEvents();
    }
    return moving;
}

void dragHomeList(benchmark::State& state) {
    const QPoint low(187, 560);
    const QPoint high(187, 260);
    bool up = true;
    double cpu = 0;
    double moving = 0;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        moving += drag(up ? low : high, up ? high : low);
        const double spent = threadCpuSeconds() - start;
        state.SetIterationTime(spent);
        cpu += spent;
        up = !up;
    }
    const double n = double(state.iterations());
    state.counters["cpu_ms_per_drag"] = cpu / n * 1e3;
    state.counters["of_it_finger_moving_ms"] = moving / n * 1e3;
    state.counters["target_ms"] = 5;
    state.counters["rows"] = double(g_app.home->dataSouceArray().size());
}
BENCHMARK(dragHomeList)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir work;
    kit::Application::setDataDirectory(work.filePath(QStringLiteral("app")));

    QProcess sandbox;
    const QJsonObject settings =
        bench::startSandbox(sandbox, work.filePath(QStringLiteral("sandbox")), "bench_homedrag");
    if (settings.isEmpty())
        return 1;
    kit::Application::setConfiguration(settings);
    kit::UserDefaults::standardUserDefaults().setObject(QStringLiteral("1"),
                                                        QStringLiteral("isFirstLaunch"));
    ui::installStyleSheet();

    int status = 0;
    {
        kit::ManualClock clock;
        kit::Window window(QSize(375, 667));
        auto* root = new RootViewController;
        window.setContent(root);
        window.show();
        clock.flush();
        g_app = {&clock, &window,
                 qobject_cast<HomePageViewController*>(
                     root->mainTabBarController()->viewControllers().value(0))};
        HomePageViewController* home = g_app.home;
        bool ready = home && settle([&] { return home->dataSouceArray().size() >= 20; });
        for (qsizetype rows = 40; ready && rows <= 60; rows += 20) {
            kit::PullRefreshControl::footer(home->showTableView)->beginRefreshing();
            ready = settle([&] { return home->dataSouceArray().size() >= rows; });
        }
        // Every row shown once, so each picture is loaded before anything is measured.
        for (int i = 0; ready && i < 16; ++i) {
            drag(QPoint(187, 560), QPoint(187, 260));
            ready = settle([] { return true; });
        }
        // Mid-list, so no drag reaches either end and pulls a refresh.
        home->showTableView->setContentOffset(QPointF(0, 1500), false);
        if (!ready) {
            std::fprintf(stderr, "bench_homedrag: the home list did not fill\n");
            status = 1;
        } else {
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
        window.setContent(nullptr);
    }
    sandbox.terminate();
    sandbox.waitForFinished(10000);
    return status;
}
