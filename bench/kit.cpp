// Exact money against double over 1,000,000 additions (the "ratio" counter is money time over
// double time; the target is 3 or less), and a wheel picker reloading 400 rows, drawn as titles
// or as labels, each reload followed by drawing the frame it gives (target: under 1 ms).
#include "kit/core/Money.h"
#include "kit/lists/PickerView.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr int kAdditions = 1'000'000;

// The same amounts both ways: whole cents up to 10,000.00.
struct Amounts {
    std::vector<double> doubles;
    std::vector<kit::Money> money;
    // The fixed seed 7 makes every run add the same amounts. For example, c = 123456 becomes Money
    // of 123456 cents and the double 1234.56.
    Amounts() {
        std::mt19937 random(7);
        std::uniform_int_distribution<std::int64_t> cents(0, 1'000'000);
        for (int i = 0; i < kAdditions; ++i) {
            const std::int64_t c = cents(random);
            money.push_back(kit::Money::fromCents(c));
            doubles.push_back(double(c) / 100);
        }
    }
};

// The amounts are built on the first call and shared after that, so filling the two vectors of
// 1,000,000 values stays out of every timed iteration.
const Amounts& amounts() {
    static const Amounts shared;
    return shared;
}

// The sum starts from T{}, which is zero for double. DoNotOptimize keeps the otherwise unused sum
// from being optimised away.
template <typename T> double secondsToSum(const std::vector<T>& values) {
    const auto start = std::chrono::steady_clock::now();
    T sum{};
    for (const T& value : values)
        sum += value;
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void moneyAdditions(benchmark::State& state) {
    const Amounts& data = amounts();
    double moneySeconds = 0;
    double doubleSeconds = 0;
    // Both sums are timed in each iteration, but only the Money time is reported as the
    // iteration's time. The double time is only accumulated for the ratio: for example, 3 ms
    // against 1 ms gives a ratio of 3.
    for (auto _ : state) {
        const double money = secondsToSum(data.money);
        doubleSeconds += secondsToSum(data.doubles);
        moneySeconds += money;
        state.SetIterationTime(money);
    }
    state.counters["ratio"] = moneySeconds / doubleSeconds;
    state.counters["double_ms"] = doubleSeconds * 1000 / double(state.iterations());
}

class Rows : public kit::PickerViewDataSource, public kit::PickerViewDelegate {
public:
    bool labels = false;
    int numberOfComponents(kit::PickerView*) override { return 1; }
    int numberOfRowsInComponent(kit::PickerView*, int) override { return 400; }
    QString titleForRow(kit::PickerView*, int row, int) override {
        return QStringLiteral("第%1行").arg(row);
    }
    // When labels is false this returns nullptr, and the picker falls back to titleForRow.
    // Otherwise the widget handed back for reuse is used again when it is a QLabel.
    QWidget* viewForRow(kit::PickerView*, int row, int, QWidget* reusing) override {
        if (!labels)
            return nullptr;
        auto* label = qobject_cast<QLabel*>(reusing);
        if (!label)
            label = new QLabel;
        label->setText(QStringLiteral("第%1行").arg(row));
        return label;
    }
};

void pickerReload(benchmark::State& state) {
    Rows rows;
    rows.labels = state.range(0) != 0;
    kit::PickerView picker;
    picker.setDataSource(&rows);
    picker.setDelegate(&rows);
    picker.resize(375, kit::PickerView::kDefaultHeight);
    picker.reloadAllComponents();
    // Row 200 sits in the middle of the 400 rows, so the drawn frame is full of rows above and
    // below the selection.
    picker.selectRow(200, 0, false);
    QImage frame(picker.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        picker.reloadAllComponents();
        QPainter painter(&frame);
        picker.render(&painter);
    }
    state.SetLabel(rows.labels ? "labels" : "titles");
}

BENCHMARK(moneyAdditions)->UseManualTime()->Unit(benchmark::kMillisecond);
// Arg(0) runs the titles case and Arg(1) runs the labels case.
BENCHMARK(pickerReload)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
