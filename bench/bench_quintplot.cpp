// quintplot's Go at 10000 samples, as the user's press runs it (checks,
// formula texts, frame, sampling, plot pass), offscreen and without an event
// loop, beside the bare polynomial and derivative loop into arrays plus the
// plot pass written straight into the scan lines.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <array>
#include <cmath>
#include <vector>

#include "bench_table.h"
#include "direct_pixels.h"
#include "fonts.h"
#include "quintplot_app.h"

using namespace tavolan;

namespace {

quint::Form1* form = nullptr;

void BM_quintplot_go(benchmark::State& state) {
    for (auto _ : state) {
        form->go_btn_click();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_quintplot_go)->Unit(benchmark::kMicrosecond);

// The same arithmetic as the sampling pass: x accumulated step by step, each
// x^i by the power operation, the sums from the highest power down.
void bare_sampling(const std::array<double, 6>& c, double centre_x, double zoom, int n, double* xs,
                   double* ys, double* dys) {
    const double dx = 1 / (zoom * n / 2);
    double x = centre_x - 1 / zoom;
    for (int k = 1; k <= n; ++k) {
        x = x + dx;
        xs[k] = x;
        double y = 0;
        for (int i = 5; i >= 0; --i) y = y + std::pow(x, double(i)) * c[i];
        double dy = 0;
        for (int i = 5; i >= 1; --i) dy = dy + std::pow(x, double(i - 1)) * (i * c[i]);
        ys[k] = y;
        dys[k] = dy;
    }
}

void BM_quintplot_go_floor(benchmark::State& state) {
    // The coefficients the form's boxes hold at start-up, y = x^3, kept out of
    // the compiler's sight so that it cannot fold them into the loop.
    std::array<double, 6> c{0, 0, 0, 1, 0, 0};
    benchmark::DoNotOptimize(c.data());
    static SampleStore store;
    Viewport view;
    view.init(400, 400);
    view.compute_centre(400, 400);
    QImage img(400, 400, QImage::Format_RGB32);
    img.fill(to_qrgb(0));
    bench::DirectImage direct(img);
    for (auto _ : state) {
        bare_sampling(c, view.centre_x, view.zoom, kMaxSamples, store.sample_x.data(), store.sample_y.data(),
                      store.sample_dy.data());
        store.sample_count = kMaxSamples;
        bench::quint_direct(direct, store, view, 400, 400, to_qrgb(255), to_qrgb(131071));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_quintplot_go_floor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    install_font_substitutions();
    quint::QuintplotApp app;
    app.set_end_action([] {});
    app.set_warning_sink([](const QString&) {});
    form = &app.start();
    return bench::run_benchmarks(
        argc, argv,
        {bench::ratio_row("quintplot Go, 10000 samples", "BM_quintplot_go", "BM_quintplot_go_floor", 1.2)});
}
