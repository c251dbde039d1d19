// The points of interest, computed on demand after a picture, beside the
// 10000-sample pass that made the picture: the points must cost a student's
// first key press far less than the picture did.

#include "bench/bench_table.h"
#include "graph/core/sample_store.h"
#include "quintplot/core/polynomial.h"
#include "quintplot/core/polynomial_points.h"

#include <benchmark/benchmark.h>

using namespace tavolan;

namespace {

// (x + 0.9)(x + 0.5)(x - 0.1)(x - 0.4)(x - 0.8), typed as a student types
// it: five real roots, four extrema and three inflections in the view at zoom 1.
const quint::Coefficients kFiveRoots{-0.0144, 0.1532, -0.001, -0.93, 0.1, 1.0};

Viewport zoom_one() {
    Viewport v;
    v.init(400, 400);
    v.compute_centre(400, 400);
    return v;
}

void BM_quintplot_points(benchmark::State& state) {
    bench::start_clean();
    quint::Coefficients c = kFiveRoots;
    benchmark::DoNotOptimize(c.data());
    const Viewport v = zoom_one();
    for (auto _ : state) {
        CurvePoints p = quint::polynomial_points(c, v.centre_x - 1 / v.zoom, v.centre_x + 1 / v.zoom);
        benchmark::DoNotOptimize(p.points.data());
    }
}
BENCHMARK(BM_quintplot_points)->Unit(benchmark::kMicrosecond);

void BM_quintplot_derivative_points(benchmark::State& state) {
    bench::start_clean();
    quint::Coefficients c = kFiveRoots;
    benchmark::DoNotOptimize(c.data());
    const Viewport v = zoom_one();
    for (auto _ : state) {
        CurvePoints p = quint::derivative_points(c, v.centre_x - 1 / v.zoom, v.centre_x + 1 / v.zoom);
        benchmark::DoNotOptimize(p.points.data());
    }
}
BENCHMARK(BM_quintplot_derivative_points)->Unit(benchmark::kMicrosecond);

// Go's sampling pass alone, the cheapest part of a picture: a reference
// the points must stay well under.
SampleStore store;
void BM_quintplot_sampling(benchmark::State& state) {
    bench::start_clean();
    quint::Coefficients c = kFiveRoots;
    benchmark::DoNotOptimize(c.data());
    const Viewport v = zoom_one();
    for (auto _ : state) {
        quint::sample_polynomial(store, v, c);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_quintplot_sampling)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_benchmarks(
        argc, argv,
        {
            bench::reference_row("quintplot points, five roots in view, vs the 10000-sample pass",
                                 "BM_quintplot_points", "BM_quintplot_sampling", 0.5),
            bench::reference_row("quintplot derivative points vs the 10000-sample pass",
                                 "BM_quintplot_derivative_points", "BM_quintplot_sampling", 0.5),
        });
}
