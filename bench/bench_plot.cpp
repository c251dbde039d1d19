// The plot pass alone: 20000 dots (and in nestplot about 20000 joining lines)
// into the drawing surface, beside the same pixels written straight into the
// scan lines and beside QPainter drawing every dot as an ellipse; and the same
// on a screen of ratio 2, into 800 x 800 device pixels.

#include "bench/bench_samples.h"
#include "bench/bench_table.h"
#include "bench/direct_pixels.h"
#include "graph/core/plot_rules.h"
#include "quintplot/core/polynomial.h"
#include "toolkit/widgets/surface.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <type_traits>

using namespace tavolan;

namespace {

constexpr Colour kMain = 255, kDeriv = 131071;

// Each store goes with the viewport it was sampled through, and both viewports are set up for 400
// x 400. A plot call that uses them therefore has to pass 400, 400 as well, also when the target
// has 800 x 800 device pixels.
struct Data {
    SampleStore quint, nest;
    Viewport quint_view, nest_view;
    Data() {
        bench::quint_samples(quint, quint_view);
        bench::nest_samples(nest, nest_view);
    }
};
const Data& data() {
    // Sampled once, on the first call. That call comes from the pixel check in main, so the
    // sampling falls outside the timed loops.
    static const Data d;
    return d;
}

// Cleared with the surface's own loop: QImage::fill would leave the vector
// registers' upper halves in use, and the floor's whole pass would run slower
// for it, as the surface's did before it cleared that way.
QImage black_image(int size = 400) {
    // QImage leaves the pixels of a new image uninitialised, so without the fill the comparisons
    // with the surface would read arbitrary values. The stride is passed separately because a scan
    // line's length in bytes is the image's to decide.
    QImage img(size, size, QImage::Format_RGB32);
    fill_pixels(img.bits(), img.bytesPerLine(), size, size, to_qrgb(0));
    return img;
}

// Tied to the literal 800 further down: 400 logical pixels times 2. A change here must also reach
// the stamp offsets and the images made with black_image(800).
constexpr qreal kFine = 2;
const DotStamps& fine_stamps() {
    static const DotStamps s(kFine);
    return s;
}
// In the scan lines of an image 800 device pixels wide.
const bench::DirectImage::Fine& fine_shapes() {
    // The order matters: the offsets are worked out from the stamps, and the shapes from both. As
    // statics, the stamps and offsets stay alive for as long as the shapes do, and they are built
    // only once.
    static const StampOffsets offsets(fine_stamps(), 800);
    static const bench::DirectImage::Fine f(fine_stamps(), offsets);
    return f;
}

// Through the surface's writer, as the programs' plot passes draw.
void quint_on_surface(Surface& s) {
    const Data& d = data();
    // The lambda is generic because draw_pass decides the writer's type; the plot rule is compiled
    // for whatever writer it is handed.
    s.draw_pass([&](auto& w) { plot_exact_dots(w, d.quint, d.quint_view, 400, 400, kMain, kDeriv); });
}
void nest_on_surface(Surface& s) {
    const Data& d = data();
    // A new pen for every pass, so no state is carried over from the pass before and each
    // iteration does the same work.
    PenMarkers pen;
    s.draw_pass([&](auto& w) {
        plot_rounded_joined_dots(w, pen, d.nest, d.nest_view, 400, 400, kMain, kDeriv, true);
    });
}
void quint_floor(QImage& img) {
    // Made on each call, so its set-up counts in the floor's time, once per pass.
    bench::DirectImage direct(img);
    const Data& d = data();
    bench::quint_direct(direct, d.quint, d.quint_view, 400, 400, kMain, kDeriv);
}
void nest_floor(QImage& img) {
    bench::DirectImage direct(img);
    const Data& d = data();
    bench::nest_direct(direct, d.nest, d.nest_view, 400, 400, kMain, kDeriv, true);
}

void quint_floor_fine(QImage& img) {
    bench::DirectImage direct(img);
    const Data& d = data();
    // Unlike the floor at ratio 1, this one is handed its colours already converted with to_qrgb.
    bench::quint_direct_fine(direct, fine_shapes(), d.quint, d.quint_view, 400, 400, to_qrgb(kMain),
                             to_qrgb(kDeriv));
}
void nest_floor_fine(QImage& img) {
    bench::DirectImage direct(img);
    const Data& d = data();
    bench::nest_direct_fine(direct, fine_shapes(), d.nest, d.nest_view, 400, 400, to_qrgb(kMain),
                            to_qrgb(kDeriv), true);
}

Surface& surface() {
    // Allocated on first use and never deleted: a static widget would be destroyed after main's
    // QApplication, which Qt does not allow. The first call must likewise come after the
    // QApplication has been made.
    static Surface* s = [] {
        auto* w = new Surface(nullptr);
        w->resize(400, 400);
        w->set_back_colour(0);
        return w;
    }();
    return *s;
}
// The surface as on a screen of ratio 2.
Surface& fine_surface() {
    static Surface* s = [] {
        auto* w = new Surface(nullptr);
        w->resize(400, 400);
        // The widget keeps its logical size of 400 x 400; only the image behind it grows to 800 x
        // 800, which the pixel check confirms by comparing sizes.
        w->set_fixed_pixel_ratio(kFine);
        w->set_back_colour(0);
        return w;
    }();
    return *s;
}

void BM_quint_plot_pass(benchmark::State& state) {
    bench::start_clean();
    Surface& s = surface();
    // Nothing is cleared between iterations: each pass draws the same dots over those already
    // there, so the time is that of plotting alone. The floors repeat their pass over one image in
    // the same way.
    for (auto _ : state) {
        quint_on_surface(s);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_quint_plot_pass)->Unit(benchmark::kMicrosecond);

void BM_quint_plot_floor(benchmark::State& state) {
    bench::start_clean();
    QImage img = black_image();
    for (auto _ : state) {
        quint_floor(img);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_quint_plot_floor)->Unit(benchmark::kMicrosecond);

void BM_quint_plot_qpainter(benchmark::State& state) {
    bench::start_clean();
    QImage img = black_image();
    const Data& d = data();
    for (auto _ : state) {
        // Opened and closed within each iteration, so the painter's begin and end are part of the
        // measured time. It is declared before the sink, which draws through it.
        QPainter painter(&img);
        bench::PainterSink sink{painter};
        plot_exact_dots(sink, d.quint, d.quint_view, 400, 400, kMain, kDeriv);
    }
}
BENCHMARK(BM_quint_plot_qpainter)->Unit(benchmark::kMicrosecond);

void BM_nest_plot_pass_lines(benchmark::State& state) {
    bench::start_clean();
    Surface& s = surface();
    for (auto _ : state) {
        nest_on_surface(s);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_nest_plot_pass_lines)->Unit(benchmark::kMicrosecond);

void BM_nest_plot_floor_lines(benchmark::State& state) {
    bench::start_clean();
    QImage img = black_image();
    for (auto _ : state) {
        nest_floor(img);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_nest_plot_floor_lines)->Unit(benchmark::kMicrosecond);

void BM_nest_plot_qpainter_lines(benchmark::State& state) {
    bench::start_clean();
    QImage img = black_image();
    const Data& d = data();
    for (auto _ : state) {
        QPainter painter(&img);
        bench::PainterSink sink{painter};
        PenMarkers pen;
        plot_rounded_joined_dots(sink, pen, d.nest, d.nest_view, 400, 400, kMain, kDeriv, true);
    }
}
BENCHMARK(BM_nest_plot_qpainter_lines)->Unit(benchmark::kMicrosecond);

void BM_quint_plot_pass_fine(benchmark::State& state) {
    bench::start_clean();
    Surface& s = fine_surface();
    for (auto _ : state) {
        // The same call as at ratio 1, with the same samples and sizes; only the surface differs,
        // with four times as many pixels.
        quint_on_surface(s);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_quint_plot_pass_fine)->Unit(benchmark::kMicrosecond);

void BM_quint_plot_floor_fine(benchmark::State& state) {
    bench::start_clean();
    QImage img = black_image(800);
    for (auto _ : state) {
        quint_floor_fine(img);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_quint_plot_floor_fine)->Unit(benchmark::kMicrosecond);

void BM_nest_plot_pass_lines_fine(benchmark::State& state) {
    bench::start_clean();
    Surface& s = fine_surface();
    for (auto _ : state) {
        nest_on_surface(s);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_nest_plot_pass_lines_fine)->Unit(benchmark::kMicrosecond);

void BM_nest_plot_floor_lines_fine(benchmark::State& state) {
    bench::start_clean();
    QImage img = black_image(800);
    for (auto _ : state) {
        nest_floor_fine(img);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_nest_plot_floor_lines_fine)->Unit(benchmark::kMicrosecond);

// A writer seen through the general calls alone.
template <class Writer>
struct FloatsOnly {
    // Held by reference, so the drawing ends up in the wrapped writer. Since only circle and line
    // with float coordinates are offered here, a plot rule cannot reach anything else that the
    // writer provides.
    Writer& w;
    void circle(float x, float y, Colour c) { w.circle(x, y, c); }
    void line(float x1, float y1, float x2, float y2, Colour c) { w.line(x1, y1, x2, y2, c); }
};

// A floor only means something when it draws what the product draws.
bool floors_draw_the_same_pixels() {
    // Collected rather than returned at the first difference, so that one run reports every pair
    // that fails.
    bool same = true;
    const auto check = [&](const char* what, void (*product)(Surface&), void (*floor)(QImage&)) {
        Surface& s = surface();
        // Both products share this surface, so without clearing, quintplot's dots would still be
        // there when nestplot is compared. The back colour 0 matches the black image the floor
        // starts from.
        s.clear();
        product(s);
        QImage img = black_image();
        floor(img);
        if (s.image() != img) {
            std::fprintf(stderr, "%s: the floor draws other pixels than the plot pass\n", what);
            same = false;
        }
    };
    check("quintplot", quint_on_surface, quint_floor);
    check("nestplot", nest_on_surface, nest_floor);
    const auto check_fine = [&](const char* what, void (*product)(Surface&), void (*floor)(QImage&)) {
        Surface& s = fine_surface();
        s.clear();
        product(s);
        QImage img = black_image(800);
        floor(img);
        // QImages of different formats compare as unequal whatever their pixels, so the surface's
        // image is brought to the floor's format first.
        if (s.image().size() != img.size() || s.image().convertToFormat(QImage::Format_RGB32) != img) {
            std::fprintf(stderr, "%s at ratio 2: the floor draws other pixels than the plot pass\n", what);
            same = false;
        }
    };
    check_fine("quintplot", quint_on_surface, quint_floor_fine);
    check_fine("nestplot", nest_on_surface, nest_floor_fine);

    // The surface draws nestplot's whole-pixel dots and lines on a path of
    // their own; it must light what the general one lights, also for lines
    // that leave the surface and samples beyond the plot window.
    SampleStore wide;
    Viewport view;
    view.init(400, 400);
    view.compute_centre(400, 400);
    // The first callback fills sample 0, which the difference quotient at k = 1 reads. The curve
    // swings to 1.7 and its slope to 1.7 * 9 = 15.3, divided by 8 about 1.9, so both pass beyond
    // the range of -1 to 1 that the benchmark samples keep to.
    sample_grid(
        wide, view, kMaxSamples, [&](double x, double) { wide.sample_y[0] = 1.7 * std::sin(9 * x); },
        [&](int k, double x, double dx) {
            wide.sample_y[k] = 1.7 * std::sin(9 * x);
            wide.sample_dy[k] = (wide.sample_y[k] - wide.sample_y[k - 1]) / dx / 8;
        });
    Surface& s = surface();
    PenMarkers pen;
    s.clear();
    s.draw_pass(
        [&](auto& w) { plot_rounded_joined_dots(w, pen, wide, view, 400, 400, kMain, kDeriv, true); });
    // Kept before the clear, because the second drawing goes into the same surface.
    const QImage whole = s.image();
    s.clear();
    s.draw_pass([&](auto& w) {
        // Wraps the very writer the first drawing used, so that only the calls leading into it
        // differ.
        FloatsOnly<std::remove_reference_t<decltype(w)>> floats{w};
        plot_rounded_joined_dots(floats, pen, wide, view, 400, 400, kMain, kDeriv, true);
    });
    if (whole != s.image()) {
        std::fprintf(stderr, "nestplot: whole-pixel drawing differs from the general one\n");
        same = false;
    }
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!floors_draw_the_same_pixels()) return 1;
    return bench::run_benchmarks(
        argc, argv,
        {
            bench::ratio_row("plot pass quintplot, 20000 dots", "BM_quint_plot_pass", "BM_quint_plot_floor",
                             1.5),
            bench::reference_row("plot pass quintplot vs QPainter drawEllipse", "BM_quint_plot_pass",
                                 "BM_quint_plot_qpainter", 0.1),
            bench::ratio_row("plot pass nestplot, 20000 dots + lines", "BM_nest_plot_pass_lines",
                             "BM_nest_plot_floor_lines", 1.5),
            bench::reference_row("plot pass nestplot vs QPainter drawEllipse", "BM_nest_plot_pass_lines",
                                 "BM_nest_plot_qpainter_lines", 0.1),
            // At ratio 2 both sides write each dot with the surface's ring
            // shapes, so the other side bounds only the pass around that
            // writer and is not a floor: at parity it is not flagged as slower.
            bench::reference_row("plot pass quintplot at ratio 2, same ring writer",
                                 "BM_quint_plot_pass_fine", "BM_quint_plot_floor_fine", 1.5),
            bench::reference_row("plot pass nestplot at ratio 2, same ring writer",
                                 "BM_nest_plot_pass_lines_fine", "BM_nest_plot_floor_lines_fine", 1.5),
        });
}
