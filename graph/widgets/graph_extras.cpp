#include "graph/widgets/graph_extras.h"

#include "graph/widgets/graph_overlay.h"
#include "graph/widgets/graph_view.h"
#include "graph/widgets/picture_notice.h"
#include "graph/widgets/shift_trace.h"
#include "graph/widgets/svg_export.h"
#include "toolkit/core/number_text.h"
#include "toolkit/widgets/program.h"
#include "toolkit/widgets/screen_reader.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImageWriter>
#include <QMouseEvent>
#include <QSaveFile>
#include <QShortcut>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tavolan {

namespace {

const QString kNothingDrawn = QStringLiteral("グラフはまだ描かれていません。");

QString ask_save_path(QWidget* parent, const QString& proposed) {
    const QString png = QStringLiteral("PNG 画像 (*.png)"), svg = QStringLiteral("SVG 画像 (*.svg)");
    QFileDialog dialog(parent, QStringLiteral("画像を保存"), proposed);
    dialog.setNameFilters({png, svg});
    // The dialog itself asks before an existing file is replaced, also when it
    // adds the suffix to a name typed without one.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(filter == svg ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    if (dialog.exec() != QDialog::Accepted) return {};
    QString path = dialog.selectedFiles().value(0);
    // A typed name with a suffix of neither kind still gets the chosen format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (dialog.selectedNameFilter() == svg && suffix != QLatin1String("svg") &&
        suffix != QLatin1String("png"))
        path += QStringLiteral(".svg");
    return path;
}

// Encodes first and replaces the file only when every byte went out: a failed
// write leaves an existing file whole. The write and flush results are checked
// because a full disk can otherwise still end in a successful commit.
bool write_bytes(const QByteArray& bytes, const QString& path) {
    if (bytes.isEmpty()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool write_png(QImage image, const QString& path) {
    // The physical size says how dense the pixels are: 96 per inch at ratio 1,
    // twice as many from a screen of ratio 2.
    const int per_metre = int(std::lround(96 * image.devicePixelRatio() / 0.0254));
    image.setDotsPerMeterX(per_metre);
    image.setDotsPerMeterY(per_metre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    return writer.write(image) && write_bytes(bytes, path);
}

QImage shown_picture(const GraphView& graph) {
    if (const GraphOverlay* overlay = graph.overlay()) return overlay->composed_image();
    return graph.Picture1->image().copy();  // a deep copy: the surface draws on into its buffer
}

double pixel_index(double v) {
    // A position far outside (or not a number) still names some pixel.
    return std::isfinite(v) ? std::floor(std::clamp(v, -1e9, 1e9)) : 0;
}

}  // namespace

GraphExtras::GraphExtras(GraphView& graph, PictureName name)
    : QObject(&graph), graph_(graph), name_(std::move(name)) {
    Surface* surface = graph.Picture1;
    // Every button pans on a press; a context menu would open on top of that.
    surface->setContextMenuPolicy(Qt::PreventContextMenu);
    surface->setMouseTracking(true);  // the tooltip follows the pointer
    surface->installEventFilter(this);
    surface->setAccessibleName(QStringLiteral("描画面"));
    surface->setAccessibleDescription(kNothingDrawn);
    graph.zoom_vsb->setAccessibleName(QStringLiteral("拡大率"));
    speak_value_as(graph.zoom_vsb, [](int v) { return std::ldexp(1.0, v); });
    graph.zoom_txt->setAccessibleName(QStringLiteral("拡大率の表示"));
    graph.centralx_txt->setAccessibleName(QStringLiteral("中心X"));
    graph.centraly_txt->setAccessibleName(QStringLiteral("中心Y"));
    // No caption is its box's buddy: a screen reader names a box by its buddy
    // caption ("X" would sound like quintplot's x^1 box), and none holds an
    // access key.

    drawn_ = PlotMapping::of(graph.view, graph.W(), graph.H());
    drawn_count_ = surface->drawings();
    notice_ = new PictureNotice(surface);

    // Every drawing the surface shows may change the description.
    connect(surface, &Surface::flushed, this, &GraphExtras::refresh);

    if (QWidget* form = surface->parentWidget()) {
        connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), form), &QShortcut::activated, this,
                &GraphExtras::save_picture);
        connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), form), &QShortcut::activated,
                this, &GraphExtras::copy_picture);
    }
}

// The graph view draws with the live Viewport, and only the zoom bar changes
// the Viewport without drawing. So whenever the surface has been drawn since
// the last snapshot, the live Viewport is the one the picture was drawn with,
// provided that this is settled before every zoom change. The surface counts
// its drawings, so a change since the snapshot is one comparison.
void GraphExtras::before_zoom() {
    refresh();
}

void GraphExtras::refresh() {
    if (graph_.Picture1->drawings() != drawn_count_) snapshot();
}

void GraphExtras::snapshot() {
    Surface* surface = graph_.Picture1;
    drawn_count_ = surface->drawings();
    drawn_ = PlotMapping::of(graph_.view, graph_.W(), graph_.H());
    drawn_plot_ = graph_.samples.sample_count > 0;
    drawn_formula_ = graph_.host().plotted_formula();
    QString text = kNothingDrawn;
    if (drawn_plot_) {
        const QString formula = drawn_formula_.isEmpty() ? QStringLiteral("関数") : drawn_formula_;
        text = formula + QStringLiteral(" のグラフ、中心 (") + format_readout4(drawn_.centre_x()) +
               QStringLiteral(", ") + format_readout4(drawn_.centre_y()) + QStringLiteral(")、拡大率 ") +
               format_qnumber(drawn_.zoom);
    }
    if (surface->accessibleDescription() != text) surface->setAccessibleDescription(text);
    // Every new picture is said once, wherever the focus is.
    if (drawn_plot_) announce(surface, text);
}

PlotMapping GraphExtras::drawn_mapping() {
    refresh();
    return drawn_;
}

QString GraphExtras::tooltip_text(QPointF pos, bool on_curve) {
    const PlotMapping m = drawn_mapping();
    const double x = m.x_at(pixel_index(pos.x()) + 0.5);
    const double y = m.y_at(pixel_index(pos.y()) + 0.5);
    if (on_curve && drawn_plot_) {
        if (const int i = nearest_sample(graph_.samples, x))
            return sample_text(graph_.samples, i, m) + QLatin1Char('\n') + kPictureKeys;
    }
    return QStringLiteral("x = ") + x_number(x, m) + QStringLiteral(", y = ") + value_number(y, m) +
           QLatin1Char('\n') + kPictureKeys;
}

QString GraphExtras::description() {
    refresh();
    return graph_.Picture1->accessibleDescription();
}

QString GraphExtras::proposed_file_name() {
    refresh();
    QString fallback = name_.fallback;
    if (fallback.isEmpty()) {
        const QString program = QCoreApplication::applicationName();
        fallback = (program.isEmpty() ? QStringLiteral("graph") : program) + QStringLiteral(".png");
    }
    if (name_.after_formula && drawn_plot_) return picture_file_name(drawn_formula_, fallback);
    return fallback;
}

bool GraphExtras::save_picture() {
    Surface* surface = graph_.Picture1;
    const QString proposed = QDir::current().absoluteFilePath(proposed_file_name());
    QWidget* parent = surface->window();
    const QString path = save_dialog_ ? save_dialog_(parent, proposed) : ask_save_path(parent, proposed);
    if (path.isEmpty()) return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool written = suffix == QLatin1String("svg") ? write_bytes(picture_svg(graph_), path)
                                                        : write_png(shown_picture(graph_), path);
    if (written) {
        notice_->tell(kPictureSaved);
        return true;
    }
    if (auto* window = qobject_cast<Window*>(surface->window())) window->program().warn(kSaveFailedPicture);
    return false;
}

void GraphExtras::copy_picture() {
    // A deep copy, as above: the clipboard holds on to what it is given.
    QGuiApplication::clipboard()->setImage(shown_picture(graph_));
    notice_->tell(kPictureCopied);
}

bool GraphExtras::eventFilter(QObject* watched, QEvent* event) {
    if (watched != graph_.Picture1) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        // Keeps the accessible description up to date with what is shown.
        refresh();
        break;
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        const bool on_curve = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
        show_surface_tip(graph_.Picture1, help->globalPos(), tooltip_text(help->pos(), on_curve));
        return true;
    }
    case QEvent::MouseMove: {
        // With Shift the tooltip snaps to the curve at once.
        const auto* move = static_cast<QMouseEvent*>(event);
        const bool on_curve = move->modifiers() & Qt::ShiftModifier;
        if (QToolTip::isVisible() || on_curve)
            show_surface_tip(graph_.Picture1, move->globalPosition().toPoint(),
                             tooltip_text(move->position(), on_curve));
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// Qt's own tooltip label, while it is shown.
QWidget* shown_tip() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("qtooltip_label")) return w;
    return nullptr;
}

}  // namespace

void show_surface_tip(QWidget* surface, QPoint global, const QString& text) {
    const QRect area(surface->mapToGlobal(QPoint(0, 0)), surface->size());
    // A line of values too wide for the surface becomes one value a line
    // (the label would otherwise wrap it anywhere); the slack is the label's
    // frame and margins.
    const QFontMetrics metrics(QToolTip::font());
    QString shown = text;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (metrics.horizontalAdvance(line) + 16 > area.width()) {
            shown.replace(QStringLiteral(", "), QStringLiteral("\n"));
            break;
        }
    QToolTip::showText(global, shown, surface, surface->rect());
    QWidget* tip = shown_tip();
    if (!tip) return;
    // The frame's size, since a window moves by its frame.
    const QSize size = tip->frameGeometry().size().boundedTo(area.size());
    // Where Qt would put it, just below and right of the pointer; above it
    // where that would leave the surface.
    QPoint at = global + QPoint(2, 16);
    if (at.y() + size.height() > area.bottom() + 1) at.setY(global.y() - 4 - size.height());
    at.setX(std::clamp(at.x(), area.left(), area.right() + 1 - size.width()));
    at.setY(std::clamp(at.y(), area.top(), area.bottom() + 1 - size.height()));
    if (tip->pos() != at) tip->move(at);
}

QString picture_file_name(const QString& formula, const QString& fallback) {
    static const QString kKept = QStringLiteral("._+-=()^");
    QString name;
    bool usable = false;
    for (const QChar c : formula) {
        if (c.isSpace()) continue;
        const bool alnum = c.unicode() < 128 && c.isLetterOrNumber();
        usable = usable || alnum;
        name += alnum || kKept.contains(c) ? c : QLatin1Char('_');
        if (name.size() >= 120) break;
    }
    // No hidden file, and nothing a shell would take for an option.
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('-'))) name.remove(0, 1);
    return usable && !name.isEmpty() ? name + QStringLiteral(".png") : fallback;
}

}  // namespace tavolan
