// Cost of a long waterfall: laying out a grid of 100 and 10,000 cells, and scrolling it from top
// to bottom and back as a finger would. The "views" counter is the most cell views that existed
// at once (shown or waiting for reuse); it must stay with the visible band, not grow with the
// number of cells. "made" is how many cell views the data source ever had to create.
#include "discovery/photos/ZBWaterView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

int g_alive = 0;

class CountedFlowView : public ZBFlowView {
public:
    CountedFlowView() { ++g_alive; }
    ~CountedFlowView() override { --g_alive; }
};

class Cells : public ZBWaterViewDatasource {
public:
    qint64 count = 0;
    int made = 0;
    CustomWaterInfo infoOfWaterView(ZBWaterView*) override {
        CustomWaterInfo info;
        info.numOfColumn = 2;
        info.leftMargin = info.rightMargin = 5;
        info.horizonPadding = info.veticalPadding = 3;
        return info;
    }
    qint64 numberOfFlowViewInWaterView(ZBWaterView*) override { return count; }
    double waterViewHeightOfFlowViewAtIndex(ZBWaterView*, qint64 index) override {
        return 60 + double((index * 37) % 240);
    }
    ZBFlowView* waterViewFlowViewAtIndex(ZBWaterView* view, qint64 index) override {
        ZBFlowView* cell = view->dequeueReusableCellWithIdentifier(QStringLiteral("cell"));
        if (!cell) {
            cell = new CountedFlowView;
            cell->reuseIdentifier = QStringLiteral("cell");
            ++made;
        }
        cell->index = index;
        return cell;
    }
};

void layOut(benchmark::State& state) {
    Cells cells;
    cells.count = state.range(0);
    int views = 0;
    for (auto _ : state) {
        ZBWaterView grid;
        grid.resize(375, 667);
        grid.waterDataSource = &cells;
        grid.reloadData();
        views = int(grid.visibleViews().size()) + grid.reusableViewCount();
        benchmark::DoNotOptimize(views);
    }
    state.counters["views"] = views;
}

void scrollThrough(benchmark::State& state) {
    Cells cells;
    cells.count = state.range(0);
    ZBWaterView grid;
    grid.resize(375, 667);
    grid.waterDataSource = &cells;
    grid.show();
    grid.reloadData();
    const double end = std::max(0.0, grid.contentSize().height() - grid.height());
    int most = 0;
    double y = 0;
    double step = 23;
    for (auto _ : state) {
        y += step;
        if (y > end || y < 0) {
            step = -step;
            y = std::clamp(y, 0.0, end);
        }
        grid.setContentOffset(QPointF(0, y));
        most = std::max(most, g_alive);
    }
    state.counters["views"] = most;
    state.counters["made"] = cells.made;
}

BENCHMARK(layOut)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(scrollThrough)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
