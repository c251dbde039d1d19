#include "graph/widgets/graph_view.h"

#include "graph/widgets/graph_extras.h"
#include "graph/widgets/graph_overlay.h"
#include "graph/widgets/keyboard_trace.h"
#include "graph/widgets/picture_drawing.h"
#include "graph/widgets/shift_trace.h"
#include "graph/widgets/zoom_at_pointer.h"
#include "toolkit/core/number_text.h"
#include "toolkit/widgets/fonts.h"

#include <QCoreApplication>

namespace tavolan {

GraphView::GraphView(QWidget* form, GraphHost& host, int zoom_bar_height, PictureName name)
    : QObject(form), host_(host) {
    const QFont readout = make_font(kPGothic, 14.25);

    Picture1 = new Surface(form);
    place(Picture1, 0, 0, 400, 400);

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

    surface_ = Picture1;
    extras_ = new GraphExtras(*this, std::move(name));
    overlay_ = new GraphOverlay(*this);
    zoom_ = new ZoomAtPointer(*this);
    shift_ = new ShiftTrace(*this);
    trace_ = new KeyboardTrace(*this);  // after the overlay, whose marker it uses
    connect(zoom_vsb, &QScrollBar::valueChanged, this, [this] { zoom_vsb_change(); });
    connect(Picture1, &Surface::mouse_down, this, &GraphView::picture1_mousedown);
    // A surface deleted first takes the helpers that watch it along.
    connect(Picture1, &QObject::destroyed, this, &GraphView::release_helpers);
}

GraphView::~GraphView() {
    release_helpers();
}

void GraphView::release_helpers() {
    // Each is read when its turn comes: a helper's deletion must not leave
    // another one dangling.
    auto release = [this](QObject* helper) {
        if (!helper) return;
        if (surface_) surface_->removeEventFilter(helper);
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(helper);
        delete helper;
    };
    release(trace_);
    release(shift_);
    release(zoom_);
    release(overlay_);
    release(extras_);
}

GraphExtras* GraphView::extras() const {
    return extras_;
}

GraphOverlay* GraphView::overlay() const {
    return overlay_;
}

KeyboardTrace* GraphView::trace() const {
    return trace_;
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
    extras_->before_zoom();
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

void GraphView::redraw_after_rescale() {
    view.origin_x = W() / 2;
    view.origin_y = H() / 2;
    init_persepective();
    host_.pixel_func();
}

}  // namespace tavolan
