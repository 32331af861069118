// Building the home list of 1,000 merchants page by page, as the answers of
// "mch/highQuality" arrive: each page of 20 is read into models, appended, and
// the table is reloaded and laid out. The "cells" counter is the number of row
// widgets the table holds at the end; it must stay near one screenful however
// long the list grows.
#include "discovery/home/HomeBannerModel.h"
#include "discovery/home/HomeDetailTableViewCell.h"
#include "discovery/home/HomeHighqualityTableViewCell.h"
#include "discovery/home/HomeMerchantList.h"
#include "kit/lists/TableView.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// With pages of 20 this gives 50 answers. answers() divides by the page size with integer
// division, so any remainder of merchants that does not fill a whole page is dropped.
constexpr int kMerchants = 1000;

// Each page is wrapped the way the service's answer is: {"code":"0","data":{"data":[...]}}.
// buildHomeList reads it back along that same path. Every seventh merchant (0, 7, 14, …) is
// flagged highQuality, so both kinds of row appear, and no merchant has a picture.
QList<QJsonValue> answers() {
    QList<QJsonValue> pages;
    for (int page = 1; page <= kMerchants / HomeMerchantList::kPageSize; ++page) {
        QJsonArray items;
        for (int i = (page - 1) * HomeMerchantList::kPageSize;
             i < page * HomeMerchantList::kPageSize; ++i)
            items.append(QJsonObject{{"name", QStringLiteral("商户 %1").arg(i)},
                                     {"code", QString::number(i)},
                                     {"desc", QStringLiteral("描述")},
                                     {"trade", QStringLiteral("美食餐饮")},
                                     {"distance", QStringLiteral("%1m").arg(i * 10)},
                                     {"highQuality", i % 7 == 0 ? "1" : "0"},
                                     {"pic", QString()},
                                     {"slidePic", QJsonArray{}}});
        pages.append(QJsonObject{{"code", "0"}, {"data", QJsonObject{{"data", items}}}});
    }
    return pages;
}

// The same object is both data source and delegate. Row 0 is a placeholder that has no cell and a
// height of 0, so merchant rows are shifted by one: row n shows merchants[n - 1].
class List : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    QList<std::shared_ptr<HomeBannerModel>> merchants;
    int numberOfRowsInSection(kit::TableView*, int) override { return int(merchants.size()) + 1; }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* table,
                                              const kit::IndexPath& path) override {
        if (path.row == 0)
            return nullptr;
        const auto& merchant = merchants.at(path.row - 1);
        // The kind of row depends on how long the list is as well as on the merchant's flags, so
        // it is decided from merchants.size() each time a cell is asked for.
        if (HomeMerchantList::usesHighQualityRow(merchants.size(), merchant->highQuality,
                                                 merchant->isSearchResult)) {
            // A cell is reused from the table by its identifier, and a new one is made only when
            // none is free. This reuse is what should keep the "cells" counter near one screenful.
            auto* cell = qobject_cast<HomeHighqualityTableViewCell*>(
                table->dequeueReusableCellWithIdentifier(
                    HomeHighqualityTableViewCell::indentify()));
            if (!cell)
                cell = HomeHighqualityTableViewCell::newCell();
            cell->setDataModel(merchant);
            return cell;
        }
        auto* cell = qobject_cast<HomeDetailTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(HomeDetailTableViewCell::indentify()));
        if (!cell)
            cell = HomeDetailTableViewCell::newCell();
        cell->setDataModel(merchant);
        return cell;
    }
    qreal heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath& path) override {
        return path.row == 0 ? 0 : HomeMerchantList::kMerchantRowHeight;
    }
};

// Every iteration starts with a fresh model and table, so "cells" reports the count from the last
// iteration only.
void buildHomeList(benchmark::State& state) {
    const QList<QJsonValue> pages = answers();
    int cells = 0;
    for (auto _ : state) {
        List rows;
        kit::TableView table;
        table.resize(375, 533);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.show();
        for (const QJsonValue& answer : pages) {
            const QJsonArray items =
                answer.toObject().value("data").toObject().value("data").toArray();
            for (const QJsonValue& item : items)
                rows.merchants.append(HomeBannerModel::modelWithDic(item.toObject()));
            // The table is reloaded after every page, so the cost grows with the list, as it would
            // in the app.
            table.reloadData();
            // The user has pulled up to the end of what is loaded.
            table.setContentOffset(QPointF(0, table.maximumContentOffset().y()), false);
            QApplication::processEvents();
        }
        // This is read after all 50 pages, when the list is at its longest.
        cells = table.cellWidgetCount();
        benchmark::DoNotOptimize(rows.merchants.size());
    }
    state.counters["cells"] = cells;
    state.counters["merchants"] = kMerchants;
}
BENCHMARK(buildHomeList)->Unit(benchmark::kMillisecond);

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
