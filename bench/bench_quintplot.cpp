// quintplot's Go at 10000 samples, as the user's press runs it (checks,
// formula texts, frame, sampling, plot pass), offscreen and without an event
// loop, beside the fastest computation of the same picture: the image cleared
// and the frame drawn, the polynomial and derivative loop into arrays, and
// the plot pass written straight into the scan lines.

#include "bench/bench_table.h"
#include "bench/direct_pixels.h"
#include "bench/floor_power.h"
#include "graph/core/grid_layout.h"
#include "graph/widgets/graph_overlay.h"
#include "quintplot/windows/quintplot_app.h"
#include "toolkit/widgets/fonts.h"

#include <QApplication>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace tavolan;

namespace {

quint::Form1* form = nullptr;
quint::Form1* fine_form = nullptr;  // its surface as on a screen of ratio 2

void BM_quintplot_go(benchmark::State& state) {
    bench::start_clean();
    for (auto _ : state) {
        form->go_btn_click();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_quintplot_go)->Unit(benchmark::kMicrosecond);

void BM_quintplot_go_fine(benchmark::State& state) {
    bench::start_clean();
    for (auto _ : state) {
        fine_form->go_btn_click();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_quintplot_go_fine)->Unit(benchmark::kMicrosecond);

// The fastest computation of the sampling pass's bits: x accumulated step by
// step, and of the sums from the highest power down only the terms whose
// coefficient is not 0, x^0 and x^1 without a power call. A term with
// coefficient 0 adds a signed zero, which leaves a sum that starts at +0 as
// it is, as long as the power is finite: |x| <= 1 here.
struct Term {
    int power;
    double c;
};
struct Terms {
    std::array<Term, 6> y, dy;
    int ny = 0, ndy = 0;
    int highest = 0;  // the highest power any term needs
};
Terms nonzero_terms(const std::array<double, 6>& c) {
    Terms t;
    for (int i = 5; i >= 0; --i)
        if (c[i] != 0) t.y[size_t(t.ny++)] = {i, c[i]}, t.highest = std::max(t.highest, i);
    for (int i = 5; i >= 1; --i)
        if (c[i] != 0) t.dy[size_t(t.ndy++)] = {i - 1, i * c[i]};
    return t;
}

// x^0 .. x^5 with pow's bits, each power from the one below as a double-double.
inline void powers(double x, int highest, double* pw) {
    pw[0] = 1, pw[1] = x;
    if (highest < 2) return;
    const double h2 = x * x, l2 = std::fma(x, x, -h2);
    pw[2] = bench::pow_bits(h2, l2, x, 2);
    if (highest < 3) return;
    const double h3 = h2 * x, l3 = std::fma(h2, x, -h3) + l2 * x;
    pw[3] = bench::pow_bits(h3, l3, x, 3);
    if (highest < 4) return;
    const double h4 = h3 * x, l4 = std::fma(h3, x, -h4) + l3 * x;
    pw[4] = bench::pow_bits(h4, l4, x, 4);
    if (highest < 5) return;
    const double h5 = h4 * x, l5 = std::fma(h4, x, -h5) + l4 * x;
    pw[5] = bench::pow_bits(h5, l5, x, 5);
}

void bare_sampling(const Terms& t, double centre_x, double zoom, int n, double* xs, double* ys, double* dys) {
    const double dx = 1 / (zoom * n / 2);
    double x = centre_x - 1 / zoom;
    double pw[6];
    for (int k = 1; k <= n; ++k) {
        x = x + dx;
        xs[k] = x;
        powers(x, t.highest, pw);
        double y = 0;
        for (int i = 0; i < t.ny; ++i) y = y + pw[t.y[size_t(i)].power] * t.y[size_t(i)].c;
        double dy = 0;
        for (int i = 0; i < t.ndy; ++i) dy = dy + pw[t.dy[size_t(i)].power] * t.dy[size_t(i)].c;
        ys[k] = y;
        dys[k] = dy;
    }
}

// The coefficients the form's boxes hold at start-up, y = x^3.
constexpr std::array<double, 6> kStartCoefficients{0, 0, 0, 1, 0, 0};
SampleStore floor_store;

void floor_pass(const Terms& t, const Viewport& view) {
    bare_sampling(t, view.centre_x, view.zoom, kMaxSamples, floor_store.sample_x.data(),
                  floor_store.sample_y.data(), floor_store.sample_dy.data());
    floor_store.sample_count = kMaxSamples;
}

// Go's picture: the frame, the samples and their dots.
void floor_picture(const Terms& t, const Viewport& view, QImage& img, bench::DirectImage& direct) {
    bench::direct_frame(img, direct, view, 400, 400, to_qrgb(0));
    floor_pass(t, view);
    bench::quint_direct(direct, floor_store, view, 400, 400, 255, 131071);
}

void BM_quintplot_go_floor(benchmark::State& state) {
    bench::start_clean();
    // Kept out of the compiler's sight so that it cannot fold them into the loop.
    std::array<double, 6> c = kStartCoefficients;
    benchmark::DoNotOptimize(c.data());
    const Terms t = nonzero_terms(c);
    Viewport view;
    view.init(400, 400);
    view.compute_centre(400, 400);
    QImage img(400, 400, QImage::Format_RGB32);
    bench::DirectImage direct(img);
    for (auto _ : state) {
        floor_picture(t, view, img, direct);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_quintplot_go_floor)->Unit(benchmark::kMicrosecond);

// The floor means something only when it computes what Go computes: the same
// samples and the same picture.
bool floor_matches() {
    form->go_btn_click();
    const SampleStore& s = form->graph->samples;
    QImage img(400, 400, QImage::Format_RGB32);
    bench::DirectImage direct(img);
    floor_picture(nonzero_terms(kStartCoefficients), form->graph->view, img, direct);
    const size_t bytes = sizeof(double) * kMaxSamples;
    const bool same = s.sample_count == kMaxSamples &&
                      std::memcmp(s.sample_x.data() + 1, floor_store.sample_x.data() + 1, bytes) == 0 &&
                      std::memcmp(s.sample_y.data() + 1, floor_store.sample_y.data() + 1, bytes) == 0 &&
                      std::memcmp(s.sample_dy.data() + 1, floor_store.sample_dy.data() + 1, bytes) == 0;
    if (!same) std::fprintf(stderr, "quintplot: the floor's loop computes other values than Go\n");
    const bool picture = form->graph->Picture1->image() == img;
    if (!picture) std::fprintf(stderr, "quintplot: the floor draws another picture than Go\n");
    return same && picture;
}

// One wheel notch over the surface, in and out in turn: the bar, the frame,
// the sampling pass at 10000 samples and the plot pass, as a user's wheel runs them.
void BM_quintplot_wheel_zoom(benchmark::State& state) {
    bench::start_clean();
    Surface* surface = form->graph->Picture1;
    int delta = 120;
    for (auto _ : state) {
        const QPointF at(300.5, 120.5);
        QWheelEvent e(at, surface->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(surface, &e);
        delta = -delta;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_quintplot_wheel_zoom)->Unit(benchmark::kMicrosecond);

// The overlay's grid and axis numbers drawn over a copy of the picture.
void BM_overlay_grid(benchmark::State& state) {
    bench::start_clean();
    GraphOverlay* overlay = &form->graph->overlay();
    overlay->set_grid_shown(true);
    QImage img = form->graph->Picture1->image().copy();
    for (auto _ : state) {
        QPainter painter(&img);
        overlay->paint_onto(painter, false);
        painter.end();
        benchmark::ClobberMemory();
    }
    overlay->set_grid_shown(false);
}
BENCHMARK(BM_overlay_grid)->Unit(benchmark::kMicrosecond);

// The same lines, boxes and numbers from positions worked out beforehand,
// straight through a painter; checked against the overlay's pixels first.
struct GridFloor {
    GridLayout g;
    std::vector<std::pair<QString, QRect>> labels;
    QFont font = overlay_label_font();
    explicit GridFloor(const Viewport& view) {
        const PlotMapping m = PlotMapping::of(view, 400, 400);
        g = grid_layout(m);
        labels = grid_label_rects(g, m, QFontMetrics(font));
    }
    void draw(QImage& img) const {
        const QColor line(255, 255, 255, 80), halo(0, 0, 0, 170), ink(255, 255, 255);
        QPainter painter(&img);
        // The cosmetic pen's pixels, as one-pixel rectangles.
        for (const GridLine& l : g.xs) painter.fillRect(QRect(l.pixel, 0, 1, 400), line);
        for (const GridLine& l : g.ys) painter.fillRect(QRect(0, l.pixel, 400, 1), line);
        painter.setFont(font);
        painter.setPen(ink);
        for (const auto& [text, rect] : labels) {
            painter.fillRect(rect, halo);
            painter.drawText(rect, Qt::AlignCenter, text);
        }
    }
};

void BM_overlay_grid_floor(benchmark::State& state) {
    bench::start_clean();
    const GridFloor grid(form->graph->view);
    QImage img = form->graph->Picture1->image().copy();
    for (auto _ : state) {
        grid.draw(img);
        benchmark::ClobberMemory();
    }
}

bool grid_floor_matches() {
    GraphOverlay& overlay = form->graph->overlay();
    overlay.set_grid_shown(true);
    const QImage shown = overlay.composed_image();
    overlay.set_grid_shown(false);
    QImage img = form->graph->Picture1->image().copy();
    GridFloor(form->graph->view).draw(img);
    if (img != shown) std::fprintf(stderr, "grid overlay: the floor draws another picture\n");
    return img == shown;
}
BENCHMARK(BM_overlay_grid_floor)->Unit(benchmark::kMicrosecond);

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
    if (!floor_matches() || !grid_floor_matches()) return 1;
    quint::QuintplotApp fine_app;
    fine_app.set_end_action([] {});
    fine_app.set_warning_sink([](const QString&) {});
    fine_form = &fine_app.start();
    fine_form->graph->Picture1->set_fixed_pixel_ratio(2);
    fine_form->go_btn_click();
    return bench::run_benchmarks(
        argc, argv,
        {bench::ratio_row("quintplot Go, 10000 samples", "BM_quintplot_go", "BM_quintplot_go_floor", 1.2),
         bench::ratio_row("quintplot Go at ratio 2 vs Go at ratio 1", "BM_quintplot_go_fine",
                          "BM_quintplot_go", 2.0),
         bench::ratio_row("quintplot wheel zoom, 10000 samples", "BM_quintplot_wheel_zoom",
                          "BM_quintplot_go_floor", 1.2),
         bench::ratio_row("grid overlay, lines and numbers", "BM_overlay_grid", "BM_overlay_grid_floor",
                          1.5)});
}
