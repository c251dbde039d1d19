#include "graph/widgets/graph_view.h"

#include "graph/core/pointer_text.h"
#include "graph/core/zoom_home.h"
#include "graph/widgets/change_window.h"
#include "graph/widgets/exact_dots_drawing.h"
#include "graph/widgets/frame_drawing.h"
#include "graph/widgets/picture_notice.h"
#include "graph/widgets/point_list.h"
#include "graph/widgets/rounded_joined_drawing.h"
#include "graph/widgets/view_accessible_names.h"
#include "toolkit/core/number_text.h"
#include "toolkit/widgets/fonts.h"
#include "toolkit/widgets/screen_reader.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tavolan {

namespace {

Surface* make_surface(QWidget* form) {
    auto* surface = new Surface(form);
    place(surface, 0, 0, 400, 400);
    // Every button pans on a press; a context menu would open on top of that.
    surface->setContextMenuPolicy(Qt::PreventContextMenu);
    surface->setMouseTracking(true);  // the tooltip follows the pointer
    return surface;
}

}  // namespace

GraphView::GraphView(QWidget* form, GraphHost& host, int zoom_bar_height, PictureName name)
    : QObject(form),
      Picture1(make_surface(form)),
      host_(host),
      surface_(Picture1),
      drawn_(*Picture1, view, samples, host),
      overlay_(*Picture1, samples, drawn_),
      tip_(*Picture1, samples, drawn_),
      picture_(*Picture1, overlay_, drawn_, host, std::move(name)),
      points_(host),
      trace_(*Picture1, samples, overlay_, drawn_, points_) {
    const QFont readout = make_font(kPGothic, 14.25);

    zoom_vsb = new ScrollBar(Qt::Vertical, form);
    place(zoom_vsb, 544, 0, 17, zoom_bar_height);
    zoom_vsb->setRange(-10, 10);
    zoom_vsb->setValue(0);
    zoom_vsb->setSingleStep(1);
    zoom_vsb->setPageStep(1);

    zoom_txt = new TextBox(form, QStringLiteral("1"));
    place(zoom_txt, 408, 88, 73, 28);
    zoom_txt->setFont(readout);
    zoom_lbl = make_wrap_label(form, QStringLiteral("ZOOM TIMES"), 488, 88, 49, 33);

    centralx_lbl = make_label(form, QStringLiteral("X"), 416, 120, 33, 25);
    centralx_lbl->setFont(readout);
    centralx_txt = new TextBox(form, QStringLiteral("0"));
    place(centralx_txt, 448, 120, 89, 33);
    centralx_txt->setFont(readout);

    centraly_lbl = make_label(form, QStringLiteral("Y"), 416, 160, 33, 33);
    centraly_lbl->setFont(readout);
    centraly_txt = new TextBox(form, QStringLiteral("0"));
    place(centraly_txt, 448, 160, 89, 33);
    centraly_txt->setFont(readout);
    name_view_controls(Picture1, zoom_vsb, zoom_txt, centralx_txt, centraly_txt);

    Picture1->installEventFilter(this);
    connect(zoom_vsb, &QScrollBar::valueChanged, this, [this] { zoom_vsb_change(); });
    connect(Picture1, &Surface::mouse_down, this, &GraphView::picture1_mousedown);
    connect(Picture1, &Surface::flushed, this, &GraphView::picture_flushed);
    // A surface deleted first: it is still a whole QWidget with its children
    // when it says so, and the view lets go of it then.
    connect(Picture1, &QObject::destroyed, this, &GraphView::surface_gone);
    connect(&picture_.notice(), &PictureNotice::shown_changed, this, &GraphView::watch_program_as_needed);

    // Enter on the surface: the click at the trace point's dot, then the
    // point on the same x of the new picture, now at its centre.
    trace_.set_recentre([this](QPoint pixel, double x) {
        picture1_mousedown(1, 0, float(pixel.x()), float(pixel.y()));
        trace_.go_to_x(x, false);
    });

    add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { picture_.save_picture(); });
    add_shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] { picture_.copy_picture(); });
    add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_G), [this] {
        overlay_.toggle_grid();
        announce(Picture1, overlay_.grid_shown() ? kGridShown : kGridHidden);
    });
    add_shortcut(QKeySequence::ZoomIn, [this] { zoom_in(); });
    add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { zoom_in(); });  // plus without Shift
    add_shortcut(QKeySequence::ZoomOut, [this] { zoom_out(); });
    add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { zoom_one(); });
    add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { trace_.play_or_stop(); });
    add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_L), [this, form] { open_point_list(form, *this); });
    add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_M), [this] { toggle_marks(); });
    add_shortcut(QKeySequence(Qt::CTRL | Qt::Key_T), [this, form] { open_change_window(form, *this); });
}

GraphView::~GraphView() {
    // Nothing of the surface's or the program's reaches the helpers while they go.
    if (program_watched_) QCoreApplication::instance()->removeEventFilter(&program_watch_);
    if (surface_) {
        surface_->removeEventFilter(this);
        surface_->disconnect(this);
        picture_.notice().disconnect(this);
    }
}

void GraphView::add_shortcut(const QKeySequence& keys, std::function<void()> action) {
    auto shortcut = std::make_unique<QShortcut>(keys, Picture1->parentWidget());
    connect(shortcut.get(), &QShortcut::activated, this, std::move(action));
    shortcuts_.push_back(std::move(shortcut));
}

void GraphView::surface_gone() {
    if (program_watched_) QCoreApplication::instance()->removeEventFilter(&program_watch_);
    program_watched_ = false;
    picture_.notice().disconnect(this);
    surface_ = nullptr;
    shortcuts_.clear();
    overlay_.surface_going();
    picture_.surface_going();
}

// The order in which the helpers see the surface's events. An event that a
// helper takes goes no further.
bool GraphView::eventFilter(QObject* watched, QEvent* event) {
    // While the surface is being destroyed its own destructor has run, so it
    // is no Surface any more, yet it still sends focus events: they reach no
    // helper.
    if (watched != surface_ || !qobject_cast<Surface*>(watched)) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    // 1. Keys: the keyboard trace takes its own.
    case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(event);
        const TraceCurve before = trace_.cursor().curve();
        const bool taken = trace_.key(k->key(), k->modifiers());
        if (trace_.cursor().curve() != before) refresh_marks();  // the marks follow the curve traced
        return taken;
    }
    // 2. Focus: the keyboard trace's point is marked only while the surface has it.
    case QEvent::FocusIn:
    case QEvent::FocusOut: trace_.place_marker(); break;
    // 3. The pointer: the Shift trace's markers first, then the tooltip that
    //    tells their values; leaving the surface takes the markers away.
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        follow_pointer(move->position(), move->modifiers() & Qt::ShiftModifier);
        tip_.pointer_moved(*move);
        break;
    }
    case QEvent::Enter:
        pointer_over_ = true;
        watch_program_as_needed();
        break;
    case QEvent::Leave:
        follow_pointer({}, false);
        pointer_over_ = false;
        watch_program_as_needed();
        break;
    case QEvent::Hide: follow_pointer({}, false); break;
    case QEvent::ToolTip: tip_.tooltip_asked(*static_cast<QHelpEvent*>(event)); return true;
    // 4. The wheel zooms at the pointer.
    case QEvent::Wheel:
        wheel_turned(*static_cast<QWheelEvent*>(event));
        event->accept();
        return true;
    // 5. The overlay follows the surface's size, the description what it paints.
    case QEvent::Resize: overlay_.follow_surface_size(); break;
    case QEvent::Paint: drawn_.catch_up(); break;
    default: break;
    }
    return false;
}

bool GraphView::ProgramWatch::eventFilter(QObject* watched, QEvent* event) {
    view_.program_event(watched, event);
    return false;
}

// The order in which the helpers see the program's events while it is watched.
void GraphView::program_event(QObject* watched, QEvent* event) {
    // 1. Input in its window takes the picture's notice away.
    picture_.notice().input_seen(watched, event);
    // 2. Shift, wherever the keyboard is, with the pointer resting on the surface.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift)
        shift_key(event->type() == QEvent::KeyPress);
}

void GraphView::watch_program_as_needed() {
    const bool needed = pointer_over_ || picture_.notice().isVisible();
    if (needed == program_watched_) return;
    program_watched_ = needed;
    if (needed)
        QCoreApplication::instance()->installEventFilter(&program_watch_);
    else
        QCoreApplication::instance()->removeEventFilter(&program_watch_);
}

void GraphView::shift_key(bool held) {
    if (!(Picture1->isVisible() && Picture1->underMouse())) return;
    // Shift with the arrows moves the keyboard trace by tenths: its point
    // keeps the marker.
    if (trace_.owns_marker()) return;
    const QPoint pos = Picture1->mapFromGlobal(QCursor::pos());
    follow_pointer(pos, held);
    tip_.shift_changed(pos, held);
}

int GraphView::follow_pointer(QPointF pos, bool on_curve) {
    const int i = on_curve && drawn_.has_plot() ? sample_under(samples, drawn_.mapping(), pos.x()) : 0;
    if (i) {
        // The Shift trace's values are in its tooltip: the keyboard trace's readout goes.
        overlay_.set_readout(TraceCurve::main, {});
        overlay_.show_marker(TraceCurve::main, i);
        overlay_.show_marker(TraceCurve::derivative, i);
    } else if (trace_.owns_marker()) {
        trace_.place_marker();  // the keyboard trace's point comes back
    } else {
        overlay_.hide_markers();
    }
    return i;
}

void GraphView::picture_flushed() {
    // A new picture: its description first, then the keyboard trace's point
    // on the new samples under it.
    drawn_.catch_up();
    // A cleared picture has no points: the marks, the list and the 増減表 say so.
    if (points_.plotted() && !drawn_.has_plot()) {
        points_.cleared();
        refresh_point_windows();
    }
    trace_.place_marker();
}

void GraphView::init_view() {
    Picture1->clear();
    Picture1->set_draw_width(1);
    Picture1->set_back_colour(0x000000);
    Picture1->set_fore_colour(0x0000FF);
    centralx_txt->write(QStringLiteral("0"));
    centraly_txt->write(QStringLiteral("0"));
    view.init(W(), H());
    // The bar's designed values: these writes raise no change event.
    zoom_vsb->setMaximum(10);
    zoom_vsb->setMinimum(-10);
    zoom_vsb->setValue(0);
}

void GraphView::reset_view() {
    view.reset(W(), H());
    centralx_txt->write(QStringLiteral("0"));
    centraly_txt->write(QStringLiteral("0"));
    zoom_txt->write(format_qnumber(zoom_after_go(view.zoom)));
    init_persepective();
}

void GraphView::zoom_vsb_change() {
    // The picture shown keeps the zoom it was drawn with: its mapping is taken
    // before the Viewport changes.
    drawn_.catch_up();
    view.set_zoom_exponent(zoom_vsb->value(), W(), H());
    zoom_txt->write(format_readout4(view.zoom));
}

void GraphView::picture1_mousedown(int /*button*/, int /*shift*/, float xx, float yy) {
    view.pan(xx, yy, W(), H());
    init_persepective();
    host_.calc_bystep();
}

void GraphView::init_persepective() {
    const double w = W(), h = H();
    Picture1->clear();
    Picture1->draw(std::make_shared<FrameDrawing>(view.origin_x, view.origin_y, w, h));
    view.compute_centre(w, h);
    centralx_txt->write(format_readout4(view.centre_x));
    centraly_txt->write(format_readout4(view.centre_y));
}

void GraphView::pixel_func() {
    const PlotStyle style = host_.plot_style();
    // The trace marker stands on the dot as the pass puts it.
    overlay_.set_whole_pixel_dots(style.rule == PlotRule::rounded_joined_dots);
    if (style.rule == PlotRule::rounded_joined_dots)
        Picture1->draw(std::make_shared<RoundedJoinedDrawing>(samples, view, W(), H(), style.main,
                                                              style.deriv, style.join));
    else
        Picture1->draw(std::make_shared<ExactDotsDrawing>(samples, view, W(), H(), style.main, style.deriv));
    drawn_.pass_drawn();
    // The points belong to this pass now; what shows them follows.
    points_.new_pass(view.centre_x - 1 / view.zoom, view.centre_x + 1 / view.zoom);
    refresh_point_windows();
}

void GraphView::refresh_point_windows() {
    refresh_marks();
    if (auto* list = Picture1->parentWidget()->findChild<PointList*>(QString(), Qt::FindDirectChildrenOnly);
        list && list->isVisible())
        list->refresh();
    if (auto* table =
            Picture1->parentWidget()->findChild<ChangeWindow*>(QString(), Qt::FindDirectChildrenOnly);
        table && table->isVisible())
        table->refresh();
}

void GraphView::toggle_marks() {
    overlay_.set_marks(!overlay_.marks_shown(), {});
    refresh_marks();
    const QString said = overlay_.marks_shown() ? QStringLiteral("特徴点の印を表示しました")
                                                : QStringLiteral("特徴点の印を消しました");
    Picture1->setAccessibleDescription(said);
}

void GraphView::refresh_marks() {
    if (!overlay_.marks_shown()) return;
    const TraceCurve curve = trace_.cursor().curve();
    const CurvePoints& pts = points_.get(curve);
    const PlotMapping m = drawn_.mapping();
    std::vector<PointMark> marks;
    for (int k = 0; k < int(pts.points.size()); ++k)
        marks.push_back({pts.points[size_t(k)], stop_text(pts, k, curve, m, points_.lo(), points_.hi(),
                                                          overlay_.whole_pixel_dots())});
    overlay_.set_marks(true, std::move(marks));
}

void GraphView::redraw_after_rescale() {
    view.origin_x = W() / 2;
    view.origin_y = H() / 2;
    init_persepective();
    pixel_func();
}

QPointF GraphView::zoom_centre() const {
    return {W() / 2 + 0.5, H() / 2 + 0.5};
}

void GraphView::zoom_step(int notches, QPointF anchor) {
    const int target = std::clamp(zoom_vsb->value() + notches, zoom_vsb->minimum(), zoom_vsb->maximum());
    if (target == zoom_vsb->value()) notches_.reset();  // at a limit: nothing is kept for later
    zoom_to(target, anchor);
}

void GraphView::zoom_to(int target, QPointF anchor) {
    ScrollBar* bar = zoom_vsb;
    target = std::clamp(target, bar->minimum(), bar->maximum());
    const double w = W(), h = H();
    const PlotMapping drawn = drawn_.mapping();
    const double zoom = std::ldexp(1.0, target);
    if (target == bar->value() && drawn.zoom == zoom && drawn.w == w && drawn.h == h) return;

    const ZoomHome home = zoom_home_at(drawn, zoom, anchor, w, h);
    view.home_x = home.home_x;
    view.home_y = home.home_y;
    // The bar's own handler sets zoom and origin from home and writes the readout.
    if (bar->value() != target)
        bar->setValue(target);
    else
        zoom_vsb_change();
    init_persepective();
    host_.calc_bystep();
}

void GraphView::wheel_turned(const QWheelEvent& wheel) {
    const int notches = notches_.add(wheel.angleDelta().y());
    if (notches) {
        const QPointF p = wheel.position();
        zoom_step(notches, QPointF(std::floor(p.x()) + 0.5, std::floor(p.y()) + 0.5));
    }
}

}  // namespace tavolan
