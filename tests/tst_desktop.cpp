// The programs as desktop applications: installed menu entries, icons and
// metadata that the platform's validators accept, the picture saved and
// copied, the coordinates under the mouse, accessible names and descriptions,
// and keyboard-only use.
#include "colortune_form.h"
#include "graph_extras.h"
#include "plot_mapping.h"
#include "program_icon.h"
#include "quintplot_app.h"
#include "translations.h"
#ifdef TAVOLAN_HAVE_NESTPLOT
#include "nestplot_app.h"
#endif

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace tavolan;

namespace {

QStringList programs() {
    QStringList list{QStringLiteral("quintplot")};
#ifdef TAVOLAN_HAVE_NESTPLOT
    list << QStringLiteral("nestplot");
#endif
    return list;
}

struct Run {
    int code = -1;
    QString output;
};

Run run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000)) return {-1, QStringLiteral("did not finish: ") + p.errorString()};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// The keys of a desktop entry's main group, values as written.
QMap<QString, QString> desktop_entry(const QString& path) {
    QMap<QString, QString> keys;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return keys;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !line.startsWith(QLatin1Char('#'))) keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

// Pixels of two images compared in one colour format; the surface's image is
// never copied shallowly, since the surface draws straight into its buffer.
bool same_pixels(const QImage& a, const QImage& b) {
    return a.size() == b.size() && a.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                                       b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void activate(QWidget* w) {
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// quintplot, with warnings recorded and its end a flag.
struct Quint {
    std::unique_ptr<quint::QuintplotApp> app = std::make_unique<quint::QuintplotApp>();
    QStringList warnings;
    quint::Form1* form = nullptr;
    QTemporaryDir dir;
    QString chosen;    // what the stand-in save dialog answers
    QString proposed;  // what it was offered
    Quint() {
        app->set_warning_sink([this](const QString& t) { warnings << t; });
        app->set_end_action([] {});
        form = &app->start();
        activate(form);
        extras().set_save_dialog([this](QWidget*, const QString& p) {
            proposed = p;
            return chosen;
        });
    }
    GraphView& graph() const { return *form->graph; }
    GraphExtras& extras() const { return *graph_extras(*form->graph); }
    Surface& surface() const { return *form->graph->Picture1; }
    void set_coefficients(const QList<double>& c) {  // c5 .. c0
        for (int i = 0; i < 6; ++i) form->coef_txt[5 - i]->setText(QString::number(c[i]));
    }
    void go() { QTest::mouseClick(form->go_btn, Qt::LeftButton); }
    void save_keys() { QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier); }
    QString coordinates(QPointF pos) const {
        return extras().tooltip_text(pos).section(QLatin1Char('\n'), 0, 0);
    }
};

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void installedFilesValidate_data();
    void installedFilesValidate();
    void windowIconIsProgramIcon();
    void inverseMapping_data();
    void inverseMapping();
    void pictureFileName_data();
    void pictureFileName();
    void exportWritesSurfacePixels();
    void exportFailureWarnsAndKeepsEverything_data();
    void exportFailureWarnsAndKeepsEverything();
    void copyPutsImageOnClipboard();
    void surfaceShowsEveryDrawing();
    void tooltipDescribesDrawnPicture_data();
    void tooltipDescribesDrawnPicture();
    void tooltipEventAndContextMenu();
    void descriptionFollowsPlots();
    void everyControlHasAccessibleName();
    void keyboardOnly();
    void toolkitTextsAreJapanese();

private:
    QTemporaryDir prefix_;
    Run install_;
};

void DesktopTest::initTestCase() {
    // As both programs do before their first window.
    QVERIFY(install_translations());
    QVERIFY(prefix_.isValid());
    install_ =
        run(QStringLiteral(TAVOLAN_CMAKE), {QStringLiteral("--install"), QStringLiteral(TAVOLAN_BUILD_DIR),
                                            QStringLiteral("--prefix"), prefix_.path()});
}

void DesktopTest::installedFilesValidate_data() {
    QTest::addColumn<QString>("program");
    for (const QString& p : programs()) QTest::newRow(qPrintable(p)) << p;
}

void DesktopTest::installedFilesValidate() {
    QFETCH(QString, program);
    QVERIFY2(install_.code == 0, qPrintable(install_.output));
    const QDir root(prefix_.path());
    const QString id = QStringLiteral("org.tavolan.") + program;
    QVERIFY(QFileInfo(root.filePath(QStringLiteral("bin/") + program)).isExecutable());

    const QString desktop =
        root.filePath(QStringLiteral("share/applications/") + id + QStringLiteral(".desktop"));
    const auto keys = desktop_entry(desktop);
    QCOMPARE(keys.value(QStringLiteral("Exec")), program);
    QCOMPARE(keys.value(QStringLiteral("Icon")), id);
    // One main category, or the menu shows the program once under each.
    QCOMPARE(keys.value(QStringLiteral("Categories")), QStringLiteral("Education;Math;"));
    for (const char* key : {"Name", "Name[ja]", "Comment", "Comment[ja]"})
        QVERIFY2(!keys.value(QLatin1String(key)).isEmpty(), key);
    const Run desktop_check = run(QStringLiteral("desktop-file-validate"), {desktop});
    QVERIFY2(desktop_check.code == 0, qPrintable(desktop_check.output));
    QCOMPARE(desktop_check.output, QString());  // not even a hint

    const QString metainfo =
        root.filePath(QStringLiteral("share/metainfo/") + id + QStringLiteral(".metainfo.xml"));
    QFile meta(metainfo);
    QVERIFY(meta.open(QIODevice::ReadOnly));
    const QByteArray meta_text = meta.readAll();
    QVERIFY(meta_text.contains("<launchable type=\"desktop-id\">" + id.toUtf8() + ".desktop</launchable>"));
    QVERIFY(meta_text.contains("<project_license>MIT</project_license>"));
    QVERIFY(QFileInfo(root.filePath(QStringLiteral("share/man/man1/") + program + QStringLiteral(".1"))).size() > 0);
    const Run meta_check = run(QStringLiteral("appstreamcli"),
                               {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    QVERIFY2(meta_check.code == 0, qPrintable(meta_check.output));

    const QString icons = QStringLiteral("share/icons/hicolor/");
    QVERIFY(
        QFile::exists(root.filePath(icons + QStringLiteral("scalable/apps/") + id + QStringLiteral(".svg"))));
    for (int size : {48, 256}) {
        const QImage png(
            root.filePath(icons + QStringLiteral("%1x%1/apps/").arg(size) + id + QStringLiteral(".png")));
        QCOMPARE(png.size(), QSize(size, size));
    }
}

void DesktopTest::windowIconIsProgramIcon() {
    QVERIFY(program_icon(QStringLiteral("nothing")).isNull());
    for (const QString& p : programs()) {
        const QIcon icon = program_icon(p);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(48, 48), QSize(256, 256)}));
        const QImage shipped(QStringLiteral(TAVOLAN_SOURCE_DIR "/packaging/icons/%1-256.png").arg(p));
        QVERIFY(same_pixels(icon.pixmap(256).toImage(), shipped));
    }
    // No window sets an icon of its own, so each shows the program's.
    QApplication::setWindowIcon(program_icon(QStringLiteral("quintplot")));
    const qint64 key = QApplication::windowIcon().cacheKey();
    Quint q;
    q.app->show_tuner();
    QCOMPARE(q.form->windowIcon().cacheKey(), key);
    QCOMPARE(q.app->tuner.peek()->windowIcon().cacheKey(), key);
#ifdef TAVOLAN_HAVE_NESTPLOT
    nest::NestplotApp nest;
    nest.set_end_action([] {});
    nest.start();
    for (QWidget* w : std::initializer_list<QWidget*>{nest.form1.peek(), nest.con.peek(), nest.equ.peek()})
        QCOMPARE(w->windowIcon().cacheKey(), key);
#endif
    QApplication::setWindowIcon(QIcon());
}

// The inverse against the forward mapping, on views reached the way the user
// reaches them: start-up, pans, the zoom bar at both ends, and a stretched
// surface after a layout rescale (which moves the origin without home).
void DesktopTest::inverseMapping_data() {
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<QPointF>("pan");
    QTest::addColumn<int>("bar");
    QTest::addColumn<bool>("rescaled");
    QTest::newRow("start-up") << 400.0 << 400.0 << QPointF(200, 200) << 0 << false;
    QTest::newRow("panned") << 400.0 << 400.0 << QPointF(300, 100) << 0 << false;
    QTest::newRow("zoomed in") << 400.0 << 400.0 << QPointF(200, 200) << 10 << false;
    QTest::newRow("zoomed out") << 400.0 << 400.0 << QPointF(200, 200) << -10 << false;
    QTest::newRow("panned, zoomed") << 400.0 << 400.0 << QPointF(17, 389) << 3 << false;
    QTest::newRow("panned, zoomed out") << 400.0 << 400.0 << QPointF(399, 0) << -4 << false;
    QTest::newRow("stretched") << 617.0 << 259.0 << QPointF(40, 250) << 2 << true;
}

void DesktopTest::inverseMapping() {
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(QPointF, pan);
    QFETCH(int, bar);
    QFETCH(bool, rescaled);
    Viewport v;
    v.init(w, h);
    v.pan(float(pan.x()), float(pan.y()), w, h);
    v.set_zoom_exponent(bar, w, h);
    v.compute_centre(w, h);
    if (rescaled) v.origin_x = w / 2, v.origin_y = h / 2;
    const PlotMapping m = PlotMapping::of(v, w, h);
    const double unit = v.zoom * std::max(w, h) / 2;  // pixels per function unit
    for (int i = -300; i <= int(w) + 300; i += 7) {
        // A pixel's centre maps back onto itself...
        QVERIFY(std::abs(v.map_x(m.x_of_pixel(i), w) - (i + 0.5)) < 1e-9);
        QVERIFY(std::abs(v.map_y(m.y_of_pixel(i), h) - (i + 0.5)) < 1e-9);
        // ...and a function point onto itself, to a tiny part of a pixel.
        const double x = m.centre_x() + (i - w / 2) / unit * 1.37;
        QVERIFY(std::abs(m.x_at(v.map_x(x, w)) - x) * unit < 1e-9);
        QVERIFY(std::abs(m.y_at(v.map_y(x, h)) - x) * unit < 1e-9);
    }
    // The surface centre is the readouts' centre, but where a rescale put the origin.
    QCOMPARE(m.centre_x() + 1.0, (rescaled ? 0.0 : v.centre_x) + 1.0);
    QCOMPARE(m.centre_y() + 1.0, (rescaled ? 0.0 : v.centre_y) + 1.0);
}

void DesktopTest::pictureFileName_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("name");
    QTest::newRow("start-up formula") << " y   = 1(x^ 3)+ 0"
                                      << "y=1(x^3)+0.png";
    QTest::newRow("decimals, negatives") << "y = 2(x^ 5)+-1.5(x^ 2)+-7(x^ 0)"
                                         << "y=2(x^5)+-1.5(x^2)+-7(x^0).png";
    QTest::newRow("exponent form") << "y = 1E-05(x^ 1)"
                                   << "y=1E-05(x^1).png";
    QTest::newRow("separators") << "dy/dx= 3\\4:5*6?"
                                << "dy_dx=3_4_5_6_.png";
    QTest::newRow("no hidden file, no option") << "../-x"
                                               << "_-x.png";
    QTest::newRow("leading dot and dash") << ".-.1"
                                          << "1.png";
    QTest::newRow("only symbols") << "(+)"
                                  << "fallback.png";
    QTest::newRow("empty") << ""
                           << "fallback.png";
    QTest::newRow("Japanese") << "関数"
                              << "fallback.png";
    QTest::newRow("control bytes") << QString::fromLatin1(
                                          "a\x01\x7f"
                                          "b")
                                   << "a__b.png";
    QTest::newRow("long") << QString(500, QLatin1Char('x')) << QString(120, QLatin1Char('x')) + ".png";
}

void DesktopTest::pictureFileName() {
    QFETCH(QString, formula);
    QFETCH(QString, name);
    QCOMPARE(picture_file_name(formula, QStringLiteral("fallback.png")), name);
}

void DesktopTest::exportWritesSurfacePixels() {
    Quint q;
    // Nothing plotted yet: the program's name.
    q.chosen.clear();
    q.save_keys();
    QCOMPARE(QFileInfo(q.proposed).fileName(), QStringLiteral("quintplot.png"));
    QCOMPARE(QFileInfo(q.proposed).absolutePath(), QDir::currentPath());

    q.set_coefficients({0, 0, 1, 0, 0, 0});
    q.go();
    q.chosen = q.dir.filePath(QStringLiteral("cubic.png"));
    {
        // A file already there, as after the dialog's confirmation, is replaced whole.
        QFile old(q.chosen);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'z'));
    }
    q.save_keys();
    QCOMPARE(QFileInfo(q.proposed).fileName(), QStringLiteral("y=1(x^3)+0.png"));
    QImage saved;
    QVERIFY(saved.load(q.chosen, "PNG"));
    QVERIFY(same_pixels(saved, q.surface().image()));
    QCOMPARE(saved.pixel(300, 175) & 0xFFFFFF, 0xFF0000u);  // a dot of the curve (0.5, 0.125)
    QVERIFY(q.warnings.isEmpty());

    // Cancelled: nothing written, nothing said.
    const QString path = q.chosen;
    auto bytes = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    q.set_coefficients({0, 0, 0, 0, 1, 0});
    q.go();
    q.chosen.clear();
    q.save_keys();
    QCOMPARE(bytes(), before);
    QVERIFY(q.warnings.isEmpty());
}

void DesktopTest::exportFailureWarnsAndKeepsEverything_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("a directory at the path") << "taken";
    QTest::newRow("in a missing directory") << "missing/graph.png";
    QTest::newRow("under a file") << "file.txt/graph.png";
}

void DesktopTest::exportFailureWarnsAndKeepsEverything() {
    QFETCH(QString, where);
    Quint q;
    QVERIFY(QDir(q.dir.path()).mkdir(QStringLiteral("taken")));
    {
        QFile file(q.dir.filePath(QStringLiteral("file.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    q.go();
    const QImage before = q.surface().image().copy();
    q.chosen = q.dir.filePath(where);
    QVERIFY(!q.extras().save_picture());
    QCOMPARE(q.warnings, QStringList{QStringLiteral("画像を保存できませんでした。")});
    QVERIFY(same_pixels(q.surface().image(), before));
    QVERIFY(QFileInfo(q.dir.filePath(QStringLiteral("taken"))).isDir());
    QFile file(q.dir.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));
    // And the program goes on: the next save works.
    q.chosen = q.dir.filePath(QStringLiteral("ok.png"));
    QVERIFY(q.extras().save_picture());
    QCOMPARE(q.warnings.size(), 1);
}

void DesktopTest::copyPutsImageOnClipboard() {
    Quint q;
    q.go();
    const QImage drawn = q.surface().image().copy();
    QTest::keyClick(q.form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(same_pixels(QGuiApplication::clipboard()->image(), drawn));
    // The clipboard holds the picture as it was, not the surface's buffer.
    q.set_coefficients({0, 0, 0, 1, 0, 0});
    q.go();
    QVERIFY(!same_pixels(q.surface().image(), drawn));
    QVERIFY(same_pixels(QGuiApplication::clipboard()->image(), drawn));
}

// What the tooltip relies on to tell when the picture was drawn: a clear gives
// the image a new cache key, and any drawing queues a repaint request to the
// surface itself.
void DesktopTest::surfaceShowsEveryDrawing() {
    struct Counter : QObject {
        int meta_calls = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            meta_calls += e->type() == QEvent::MetaCall;
            return false;
        }
    } counter;
    QWidget host;
    Surface s(&host);
    s.resize(40, 40);
    s.installEventFilter(&counter);
    const qint64 key = s.image().cacheKey();
    s.clear();
    QVERIFY(s.image().cacheKey() != key);
    QCoreApplication::sendPostedEvents(&s, QEvent::MetaCall);
    QCOMPARE(counter.meta_calls, 1);
    s.circle(10, 10, 0x0000FF);
    s.line(0, 0, 39, 39, 0x00FF00);
    QCoreApplication::sendPostedEvents(&s, QEvent::MetaCall);
    QCOMPARE(counter.meta_calls, 2);
}

// After the zoom bar moves without a redraw, the tooltip still describes the
// picture on the surface; the next drawing brings it to the new view. With
// all coefficients 0 a Go at another zoom draws the very same pixels, which
// must not hide that the view has changed.
void DesktopTest::tooltipDescribesDrawnPicture_data() {
    QTest::addColumn<QList<double>>("coefficients");
    QTest::addColumn<bool>("events_between");
    QTest::newRow("cubic") << QList<double>{0, 0, 1, 0, 0, 0} << true;
    QTest::newRow("cubic, zoom right after Go") << QList<double>{0, 0, 1, 0, 0, 0} << false;
    QTest::newRow("all zero") << QList<double>{0, 0, 0, 0, 0, 0} << true;
    QTest::newRow("all zero, zoom right after Go") << QList<double>{0, 0, 0, 0, 0, 0} << false;
}

void DesktopTest::tooltipDescribesDrawnPicture() {
    QFETCH(QList<double>, coefficients);
    QFETCH(bool, events_between);
    Quint q;
    auto settle = [&] {
        if (events_between) QCoreApplication::processEvents();
    };
    q.set_coefficients(coefficients);
    q.go();
    // Asking would settle what the picture shows; the other rows let the zoom
    // bar move first.
    if (events_between) QCOMPARE(q.coordinates({300.2, 250.9}), QStringLiteral("x = 0.5, y = -0.25"));

    q.graph().zoom_vsb->setValue(1);
    settle();
    q.graph().zoom_vsb->setValue(2);
    settle();
    QCOMPARE(q.coordinates({300, 250}), QStringLiteral("x = 0.5, y = -0.25"));
    QCOMPARE(q.extras().drawn_mapping().zoom, 1.0);

    q.go();  // same centre, readouts unchanged, zoom 4 now drawn
    settle();
    QCOMPARE(q.coordinates({300, 250}), QStringLiteral("x = 0.125, y = -0.0625"));

    // A pan draws at once: the clicked point is the new centre.
    QTest::mouseClick(q.graph().Picture1, Qt::LeftButton, {}, QPoint(300, 100));
    settle();
    QCOMPARE(q.coordinates({200, 200}), QStringLiteral("x = 0.125, y = 0.125"));
    q.graph().zoom_vsb->setValue(-3);
    settle();
    QCOMPARE(q.coordinates({200, 200}), QStringLiteral("x = 0.125, y = 0.125"));
    QCOMPARE(q.coordinates({0, 399}), QStringLiteral("x = -0.125, y = -0.1237"));

    // A layout rescale redraws on the stretched surface, at the zoom the bar holds now.
    q.form->resize(q.form->width() * 2, q.form->height());
    QTest::mouseClick(q.form, Qt::LeftButton, {}, QPoint(q.form->width() - 3, q.form->height() - 3));
    settle();
    const double w = q.graph().W(), h = q.graph().H();
    QVERIFY(w > 700);
    QCOMPARE(q.extras().drawn_mapping(), PlotMapping::of(q.graph().view, w, h));
    QCOMPARE(q.extras().drawn_mapping().zoom, 0.125);
}

void DesktopTest::tooltipEventAndContextMenu() {
    Quint q;
    q.go();
    Surface* s = q.graph().Picture1;
    const QPoint at(300, 250);
    QHelpEvent help(QEvent::ToolTip, at, s->mapToGlobal(at));
    QApplication::sendEvent(s, &help);
    QCOMPARE(QToolTip::text(),
             QStringLiteral("x = 0.5, y = -0.25\nCtrl+S: 画像を保存 (PNG/SVG) / Ctrl+Shift+C: 画像をコピー / "
                            "Ctrl+G: 目盛り / ホイール, Ctrl++, Ctrl+-, Ctrl+0: 拡大縮小 / Shift: 曲線上の値 / "
                            "Ctrl+P: 音で聞く"));
    QToolTip::hideText();

    // Every button still pans on a press, and none opens a menu.
    QCOMPARE(s->contextMenuPolicy(), Qt::PreventContextMenu);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
        q.go();
        QTest::mousePress(s, button, {}, QPoint(300, 100));
        QTest::mouseRelease(s, button, {}, QPoint(300, 100));
        QCOMPARE(q.graph().centralx_txt->text(), QStringLiteral("0.5"));
        QVERIFY(!QApplication::activePopupWidget());
    }
}

void DesktopTest::descriptionFollowsPlots() {
    Quint q;
    Surface* s = q.graph().Picture1;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(s);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::Chart);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("描画面"));
    QCOMPARE(q.extras().description(), QStringLiteral("グラフはまだ描かれていません。"));

    q.go();
    const QString cubic = QStringLiteral("y = 1(x^ 3)+ 0 のグラフ、中心 (0, 0)、拡大率 1");
    QCOMPARE(q.extras().description(), cubic);
    QCOMPARE(a->text(QAccessible::Description), cubic);

    // Typed but not yet plotted changes nothing; the zoom bar alone neither.
    q.set_coefficients({0, 0, 0, 0, -2, 0.5});
    q.graph().zoom_vsb->setValue(-1);
    QCOMPARE(q.extras().description(), cubic);

    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(300, 100));  // samples the last checked coefficients
    QCoreApplication::processEvents();
    QCOMPARE(a->text(QAccessible::Description),
             QStringLiteral("y = 1(x^ 3)+ 0 のグラフ、中心 (1, 1)、拡大率 0.5"));
    q.go();
    QCoreApplication::processEvents();
    QCOMPARE(a->text(QAccessible::Description),
             QStringLiteral("y = -2(x^ 1)+ 0.5(x^ 0) のグラフ、中心 (0, 0)、拡大率 0.5"));
}

// Every control of every window can be told apart by a screen reader.
void DesktopTest::everyControlHasAccessibleName() {
    QList<QWidget*> windows;
    Quint q;
    q.app->show_tuner();
    windows << q.form << q.app->tuner.peek();
#ifdef TAVOLAN_HAVE_NESTPLOT
    nest::NestplotApp nest;
    nest.set_end_action([] {});
    nest.start();
    nest.show_tuner();
    windows << nest.form1.peek() << nest.con.peek() << nest.equ.peek() << nest.tuner->peek();
#endif
    for (QWidget* w : windows) {
        QVERIFY(w);
        const auto controls = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QVERIFY(!controls.isEmpty());
        for (QWidget* c : controls) {
            if (c->isWindow()) continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
            QVERIFY(a);
            QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(w->windowTitle() + QLatin1Char(' ') + c->metaObject()->className() +
                                QLatin1Char(' ') + c->objectName() + QLatin1Char(' ') +
                                QString::number(c->x()) + QLatin1Char(',') + QString::number(c->y())));
        }
    }
    QCOMPARE(q.graph().zoom_vsb->accessibleName(), QStringLiteral("拡大率"));
    QCOMPARE(q.form->coef_txt[5]->accessibleName(), QStringLiteral("係数 x^5"));
    QCOMPARE(q.form->go_btn->accessibleName(), QStringLiteral("実行"));
}

// Access keys, the Escape key of the tuner and the focus moving on with Tab
// are enough to plot, tune and leave.
void DesktopTest::keyboardOnly() {
    Quint q;
    // A button's access key clicks it after a short animation.
    QTest::keyClick(q.form, Qt::Key_G, Qt::AltModifier);
    QTRY_COMPARE(q.form->Displayequation_txt->text(), QStringLiteral(" y   = 1(x^ 3)+ 0"));
    QTest::keyClick(q.form, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), q.graph().Picture1);
    QTest::keyClick(q.form, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(q.app->tuner.is_loaded());
    colortune_form* tuner = q.app->tuner.peek();
    activate(tuner);
    QTest::keyClick(tuner, Qt::Key_Escape);
    QVERIFY(!q.app->tuner.is_loaded());
    activate(q.form);
    QTest::keyClick(q.form, Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(!q.app->form1.is_loaded());
}

void DesktopTest::toolkitTextsAreJapanese() {
    Quint q;
    // A text box's context menu, opened as a right click opens it.
    TextBox* box = q.form->Displayequation_txt;
    const QPoint at = box->rect().center();
    QContextMenuEvent open(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &open);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QStringList items;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) items << a->text().section(QLatin1Char('\t'), 0, 0);
    menu->close();
    QCOMPARE(items, QStringList({QStringLiteral("元に戻す(&U)"), QStringLiteral("やり直す(&R)"),
                                 QStringLiteral("切り取り(&T)"), QStringLiteral("コピー(&C)"),
                                 QStringLiteral("貼り付け(&P)"), QStringLiteral("削除"),
                                 QStringLiteral("すべてを選択")}));

    // The save dialog of Ctrl+S, in Qt's own form so that its controls can be
    // read; cancelled once read.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    q.extras().set_save_dialog(nullptr);
    q.go();
    QStringList buttons, labels;
    QTimer reader;
    connect(&reader, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        for (const QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isVisible()) buttons << b->text();
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            if (l->isVisible()) labels << l->text();
        dialog->reject();
    });
    reader.start(10);
    q.save_keys();
    reader.stop();
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    buttons.sort();
    labels.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("キャンセル"), QStringLiteral("保存(&S)")}));
    QCOMPARE(labels, QStringList({QStringLiteral("アドレス:"), QStringLiteral("ファイルの種類:"),
                                  QStringLiteral("ファイル名(&N):")}));
    QVERIFY(QDir(q.dir.path()).isEmpty());  // cancelled: nothing written
    QVERIFY(q.warnings.isEmpty());
}

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
