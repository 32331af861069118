/*
 * Times two steps of drawing a drive route: building the route's overlays from a path of 5,000
 * steps, and taking the union of the overlays' bounding rectangles. Both benchmarks build the same
 * path with longPath. The second one builds the route once, before its timed loop, so only the
 * union is measured.
 */
#include "discovery/map/CommonUtility.h"
#include "discovery/map/MANaviRoute.h"

#include <benchmark/benchmark.h>

namespace {

// A long drive: 5,000 steps of four points each, every other step leaving a gap that needs a
// connector.
kit::RoutePath longPath() {
    kit::RoutePath path;
    double lat = 30.0, lon = 104.0;
    for (int i = 0; i < 5000; ++i) {
        QStringList points;
        for (int p = 0; p < 4; ++p) {
            points << QString::asprintf("%.6f,%.6f", lon, lat);
            lon += 0.0003;
            lat += 0.0002;
        }
        // For even i the last increment is undone, so the next step starts on this step's last
        // point. Step 0 ends at lon 104.0009 and step 1 starts there. Step 1 ends at 104.0018 and
        // step 2 starts at 104.0021, which leaves a gap.
        if (i % 2 == 0) { // the next step starts where this one ended
            lon -= 0.0003;
            lat -= 0.0002;
        }
        path.steps.append({points.join(u';'), QStringLiteral("沿道路行驶")});
    }
    return path;
}

void BM_BuildRouteOverlays(benchmark::State& state) {
    const kit::RoutePath path = longPath();
    for (auto _ : state) {
        auto route = MANaviRoute::naviRouteForPath(&path, MANaviAnnotationTypeDrive);
        benchmark::DoNotOptimize(route->routePolylines().size());
    }
    // The items are path steps, so the rate reads as steps per second across all iterations.
    state.SetItemsProcessed(state.iterations() * path.steps.size());
}
BENCHMARK(BM_BuildRouteOverlays)->Unit(benchmark::kMillisecond);

void BM_UnionOfOverlayRects(benchmark::State& state) {
    const kit::RoutePath path = longPath();
    const auto route = MANaviRoute::naviRouteForPath(&path, MANaviAnnotationTypeDrive);
    for (auto _ : state)
        benchmark::DoNotOptimize(CommonUtility::mapRectForOverlays(route->routePolylines()));
    state.SetItemsProcessed(state.iterations() * route->routePolylines().size());
}
BENCHMARK(BM_UnionOfOverlayRects)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
