// Cost of a long list: building a table and drawing one scrolled frame, for 100 and 10,000
// rows. The "cells" counter is the number of cell widgets the table holds; it must not grow with
// the number of rows.
#include "kit/lists/TableView.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

class Rows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    int count = 0;
    int numberOfRowsInSection(kit::TableView*, int) override { return count; }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* table,
                                              const kit::IndexPath& path) override {
        // The cell is taken from the table's reuse pool first and made only when the pool is
        // empty; this is what keeps the "cells" counter from growing with the row count.
        kit::TableViewCell* cell = table->dequeueReusableCellWithIdentifier("Row");
        if (!cell)
            cell = new kit::TableViewCell("Row");
        cell->textLabel()->setText(QStringLiteral("商户 %1").arg(path.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath& path) override {
        // Every third row (0, 3, 6, ...) is 95 tall and the others 60, so the table lays out mixed
        // heights; with 100 rows that is 34 × 95 + 66 × 60 = 7190.
        return path.row % 3 == 0 ? 95 : 60;
    }
};

void buildTable(benchmark::State& state) {
    Rows rows;
    rows.count = int(state.range(0));
    int cells = 0;
    // A fresh table is built each iteration, so the time covers construction, reloadData and cell
    // creation; the counter keeps the last iteration's count.
    for (auto _ : state) {
        kit::TableView table;
        table.resize(375, 667);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.reloadData();
        cells = table.cellWidgetCount();
        benchmark::DoNotOptimize(cells);
    }
    state.counters["cells"] = cells;
}

void scrollFrame(benchmark::State& state) {
    Rows rows;
    rows.count = int(state.range(0));
    kit::TableView table;
    table.resize(375, 667);
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.show();
    table.reloadData();
    // The frame image is made once, outside the loop, so each iteration times only the offset
    // change and the painting.
    QImage frame(table.size(), QImage::Format_ARGB32_Premultiplied);
    const qreal end = table.maximumContentOffset().y();
    qreal y = 0;
    for (auto _ : state) {
        // The offset moves down 37 per frame and jumps back to 0 once it passes the largest
        // offset, so every frame stays inside the content.
        y += 37;
        if (y > end)
            y = 0;
        table.setContentOffset(QPointF(0, y));
        QPainter painter(&frame);
        table.render(&painter);
    }
    // The count is read after all the frames, so it covers cells made while scrolling and not only
    // the first screen.
    state.counters["cells"] = table.cellWidgetCount();
}

BENCHMARK(buildTable)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(scrollFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Without a display the offscreen platform is used; a platform already set in the environment
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The QApplication has to exist before any benchmark builds a widget.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
