// nestplot's points of interest of the eight-slot function in the start-up
// view (the 10000-step scan and its refinement on the function), beside the
// Go that draws the same function at 10000 samples: a key that asks for the
// points must answer within the frame that a Go's picture takes.

#include "bench/bench_table.h"
#include "bench/nest_panel.h"
#include "nestplot/core/function_points.h"
#include "nestplot/core/pass_function.h"

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace tavolan;

namespace {

nest::NestplotApp* app = nullptr;

void go(benchmark::State& state) {
    bench::start_clean();
    bench::set_through_panel(*app, bench::kEightSlots);
    nest::Form1& form = app->form1.get();
    for (auto _ : state) {
        form.go_btn_click();
        benchmark::ClobberMemory();
    }
}

void points(benchmark::State& state) {
    bench::start_clean();
    bench::set_through_panel(*app, bench::kEightSlots);
    nest::Form1& form = app->form1.get();
    form.go_btn_click();
    // The pass's function and view, as the trace keeps them.
    const nest::PassFunction f(app->con.get().model);
    const Viewport view = form.graph->view;
    for (auto _ : state) {
        CurvePoints c = nest::function_points(f, view);
        benchmark::DoNotOptimize(c.points.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(go)->Name("go/eight_slots")->Unit(benchmark::kMicrosecond);
BENCHMARK(points)->Name("points/eight_slots")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchNestplot nestplot(argc, argv);
    app = &nestplot.app();
    bench::set_through_panel(*app, bench::kEightSlots);
    app->form1.get().go_btn_click();
    const CurvePoints c =
        nest::function_points(nest::PassFunction(app->con.get().model), app->form1.get().graph->view);
    std::printf("eight slots: %zu stops in the start-up view\n", c.points.size());
    if (nestplot.warnings()) {
        std::fprintf(stderr, "the panel refused a choice (%d warnings)\n", nestplot.warnings());
        return 1;
    }
    // Go is no floor of the scan but its budget: reference_row does not flag it for being slower.
    return bench::run_benchmarks(
        argc, argv,
        {
            bench::reference_row("nestplot points, eight slots, against its Go at 10000 samples",
                                 "points/eight_slots", "go/eight_slots", 1.5),
        });
}
