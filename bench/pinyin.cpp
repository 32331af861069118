// The city list filters on every keystroke: the pinyin search over every city of the index, for
// each prefix of "chengdu" as it is typed.
#include "kit/text/Pinyin.h"
#include "kit/data/PropertyList.h"

#include <QVariantMap>

#include <benchmark/benchmark.h>

namespace {

QStringList allCities() {
    QStringList names;
    const QVariantMap index = kit::PropertyList::named(QStringLiteral("citydict")).toMap();
    for (const QVariant& list : index)
        for (const QVariant& name : list.toList())
            names << name.toString();
    return names;
}

const QString typed = QStringLiteral("chengdu");

// One keystroke: the search for the text typed so far (cached readings, as after the first).
void BM_SearchPerKeystroke(benchmark::State& state) {
    const QStringList names = allCities();
    const QString text = typed.left(state.range(0));
    kit::Pinyin::search(names, text);
    for (auto _ : state)
        benchmark::DoNotOptimize(kit::Pinyin::search(names, text));
    state.SetLabel(text.toStdString());
    state.counters["cities"] = double(names.size());
}
BENCHMARK(BM_SearchPerKeystroke)->DenseRange(1, 7)->Unit(benchmark::kMicrosecond);

// Typing the whole word, one search per letter.
void BM_TypingChengdu(benchmark::State& state) {
    const QStringList names = allCities();
    kit::Pinyin::search(names, typed);
    for (auto _ : state) {
        for (qsizetype n = 1; n <= typed.size(); ++n)
            benchmark::DoNotOptimize(kit::Pinyin::search(names, typed.left(n)));
    }
}
BENCHMARK(BM_TypingChengdu)->Unit(benchmark::kMicrosecond);

// The first keystroke after start: every city's reading made through ICU.
void BM_ReadEveryCityOnce(benchmark::State& state) {
    const QStringList names = allCities();
    qsizetype round = 0;
    for (auto _ : state) {
        // A distinct suffix per round keeps the per-name cache from answering.
        const QString suffix = QString::number(++round);
        for (const QString& name : names)
            benchmark::DoNotOptimize(kit::Pinyin::toPinyin(name + suffix));
    }
}
BENCHMARK(BM_ReadEveryCityOnce)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
