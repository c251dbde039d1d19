#include "graph/graph_extras.h"

#include "graph/graph_view.h"
#include "graph/overlay.h"
#include "graph/svg_export.h"
#include "graph/trace.h"
#include "toolkit/number_text.h"
#include "toolkit/program.h"

#include <QAccessibleWidget>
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

// Screen readers hear the surface as a chart rather than a bare pane.
QAccessibleInterface* surface_accessible(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("tavolan::Surface") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    return nullptr;
}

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
    static const bool factory_installed = (QAccessible::installFactory(surface_accessible), true);
    (void)factory_installed;

    Surface* surface = graph.Picture1;
    // Every button pans on a press; a context menu would open on top of that.
    surface->setContextMenuPolicy(Qt::PreventContextMenu);
    surface->setMouseTracking(true);  // the tooltip follows the pointer
    surface->installEventFilter(this);
    surface->setAccessibleName(QStringLiteral("描画面"));
    surface->setAccessibleDescription(kNothingDrawn);
    graph.zoom_vsb->setAccessibleName(QStringLiteral("拡大率"));
    graph.zoom_txt->setAccessibleName(QStringLiteral("拡大率の表示"));
    graph.centralx_txt->setAccessibleName(QStringLiteral("中心X"));
    graph.centraly_txt->setAccessibleName(QStringLiteral("中心Y"));
    graph.zoom_lbl->setBuddy(graph.zoom_txt);
    graph.centralx_lbl->setBuddy(graph.centralx_txt);
    graph.centraly_lbl->setBuddy(graph.centraly_txt);

    drawn_ = PlotMapping::of(graph.view, graph.W(), graph.H());
    drawn_count_ = surface->drawings();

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
            return sample_text(graph_.samples, i) + QLatin1Char('\n') + kPictureKeys;
    }
    // One pixel is 1 / (zoom * size / 2) function units.
    return QStringLiteral("x = ") + pointer_coordinate_text(x, 2 / (m.zoom * m.w)) +
           QStringLiteral(", y = ") + pointer_coordinate_text(y, 2 / (m.zoom * m.h)) + QLatin1Char('\n') +
           kPictureKeys;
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
    if (written) return true;
    if (auto* window = qobject_cast<Window*>(surface->window())) window->program().warn(kSaveFailedPicture);
    return false;
}

void GraphExtras::copy_picture() {
    // A deep copy, as above: the clipboard holds on to what it is given.
    QGuiApplication::clipboard()->setImage(shown_picture(graph_));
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
        QToolTip::showText(help->globalPos(), tooltip_text(help->pos(), on_curve), graph_.Picture1);
        return true;
    }
    case QEvent::MouseMove: {
        // With Shift the tooltip snaps to the curve at once.
        const auto* move = static_cast<QMouseEvent*>(event);
        const bool on_curve = move->modifiers() & Qt::ShiftModifier;
        if (QToolTip::isVisible() || on_curve)
            QToolTip::showText(move->globalPosition().toPoint(), tooltip_text(move->position(), on_curve),
                               graph_.Picture1);
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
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
