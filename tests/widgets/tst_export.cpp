// The picture saved and copied: the proposed file name, the written pixels,
// failures told without losing anything, the clipboard's own copy, and both
// formats following what the surface shows.
#include "graph/widgets/graph_view.h"
#include "graph/widgets/picture_notice.h"
#include "nestplot/windows/nestplot_app.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"
#include "tests/support/test_support.h"
#include "toolkit/widgets/screen_reader.h"
#include "toolkit/widgets/translations.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using namespace tavolan;

namespace {

using testing::same_pixels;

// quintplot with a stand-in for the save dialog.
struct Quint : testing::ProgramFixture<quint::QuintplotApp> {
    QString chosen;    // what the stand-in save dialog answers
    QString proposed;  // what it was offered
    Quint() : ProgramFixture(testing::Shown::Active) {
        if (!ok()) return;
        picture().set_save_dialog([this](QWidget*, const QString& p) {
            proposed = p;
            return chosen;
        });
    }
    DrawnPicture& drawn() const { return graph().drawn(); }
    PictureExport& picture() const { return graph().picture(); }
    void set_coefficients(const QList<double>& c) {  // c5 .. c0
        for (int i = 0; i < 6; ++i) form->coef_txt[5 - i]->setText(QString::number(c[i]));
    }
    void save_keys() { QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier); }
};

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The colour tuner opened from the main window and a background applied.
template <class Fixture>
bool apply_background(Fixture& p, int b, int g, int r) {
    QTest::mouseClick(p.form->color_btn, Qt::LeftButton);
    colortune_form* tuner = p.app->tuner.peek();
    if (!tuner) return false;
    tuner->blue_hbar->setValue(b);
    tuner->green_hbar->setValue(g);
    tuner->red_hbar->setValue(r);
    tuner->List1->write_index(2);  // the background
    QTest::mouseClick(tuner->go_btn, Qt::LeftButton);
    return true;
}

}  // namespace

class ExportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void exportWritesSurfacePixels();
    void saveDialogFormatFollowsFilter_data();
    void saveDialogFormatFollowsFilter();
    void exportFailureWarnsAndKeepsEverything_data();
    void exportFailureWarnsAndKeepsEverything();
    void copyPutsImageOnClipboard();
    void wordAfterCopyOrSave_data();
    void wordAfterCopyOrSave();
    void exportFollowsTheSurface_data();
    void exportFollowsTheSurface();
};

void ExportTest::initTestCase() {
    // As the program does before its first window.
    QVERIFY(install_translations());
}

void ExportTest::saveDialogFormatFollowsFilter_data() {
    QTest::addColumn<bool>("svgFilter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("SVG, a name without suffix") << true << "graph"
                                                << "graph.svg";
    QTest::newRow("SVG, a suffix of neither kind") << true << "graph.v2"
                                                   << "graph.v2.svg";
    QTest::newRow("SVG, .png typed") << true << "graph.png"
                                     << "graph.png";
    QTest::newRow("PNG, a name without suffix") << false << "graph"
                                                << "graph.png";
    QTest::newRow("PNG, .svg typed") << false << "graph.svg"
                                     << "graph.svg";
    // The suffix decides in any letter case, and is kept as typed.
    QTest::newRow("SVG, .SVG typed") << true << "graph.SVG"
                                     << "graph.SVG";
    QTest::newRow("SVG, .Png typed") << true << "graph.Png"
                                     << "graph.Png";
    QTest::newRow("PNG, .Svg typed") << false << "graph.Svg"
                                     << "graph.Svg";
}

// The real save dialog, in Qt's own form, driven as a user drives it: the
// type of file picked by key on its list, a name typed, Return.
void ExportTest::saveDialogFormatFollowsFilter() {
    QFETCH(bool, svgFilter);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    Quint q;
    QVERIFY2(q.ok(), q.error());
    q.go();
    q.picture().set_save_dialog(nullptr);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    QString seen;  // what the dialog offered, or what was missing in it
    QTimer driver;
    connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !seen.isEmpty()) return;
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!types || !name) {
            seen = QStringLiteral("no list of types or name box");
            dialog->reject();
            return;
        }
        seen = dialog->selectedNameFilter();
        types->setFocus();
        QTest::keyClick(types, svgFilter ? Qt::Key_Down : Qt::Key_Up);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    driver.start(0);
    q.save_keys();
    driver.stop();
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    QCOMPARE(seen, QStringLiteral("PNG 画像 (*.png)"));
    QCOMPARE(QDir(q.dir.path()).entryList(QDir::Files), QStringList{saved});
    const QByteArray bytes = file_bytes(q.dir.filePath(saved));
    if (saved.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        QVERIFY2(bytes.contains("<svg"), bytes.left(80).constData());
    else
        QVERIFY(bytes.startsWith("\x89PNG"));
    QVERIFY(q.warnings.isEmpty());
}

void ExportTest::exportWritesSurfacePixels() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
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

void ExportTest::exportFailureWarnsAndKeepsEverything_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("a directory at the path") << "taken";
    QTest::newRow("in a missing directory") << "missing/graph.png";
    QTest::newRow("under a file") << "file.txt/graph.png";
}

void ExportTest::exportFailureWarnsAndKeepsEverything() {
    QFETCH(QString, where);
    Quint q;
    QVERIFY2(q.ok(), q.error());
    QVERIFY(QDir(q.dir.path()).mkdir(QStringLiteral("taken")));
    {
        QFile file(q.dir.filePath(QStringLiteral("file.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    q.go();
    const QImage before = q.surface().image().copy();
    q.chosen = q.dir.filePath(where);
    QVERIFY(!q.picture().save_picture());
    QCOMPARE(q.warnings, QStringList{QStringLiteral("画像を保存できませんでした。")});
    QVERIFY(same_pixels(q.surface().image(), before));
    QVERIFY(QFileInfo(q.dir.filePath(QStringLiteral("taken"))).isDir());
    QFile file(q.dir.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));
    // And the program goes on: the next save works.
    q.chosen = q.dir.filePath(QStringLiteral("ok.png"));
    QVERIFY(q.picture().save_picture());
    QCOMPARE(q.warnings.size(), 1);
}

void ExportTest::copyPutsImageOnClipboard() {
    Quint q;
    QVERIFY2(q.ok(), q.error());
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

// A finished copy or save says so over the surface, never in the picture,
// until the next key, click or pointer move in the window; a cancelled or
// failed save says nothing of the kind.
void ExportTest::wordAfterCopyOrSave_data() {
    QTest::addColumn<QString>("action");   // copy, save, cancel, fail
    QTest::addColumn<QString>("word");     // empty: no word shown
    QTest::addColumn<QString>("ends_by");  // key, click, move
    QTest::newRow("copy, then a key") << "copy" << kPictureCopied << "key";
    QTest::newRow("copy, then a click") << "copy" << kPictureCopied << "click";
    QTest::newRow("save, then a pointer move") << "save" << kPictureSaved << "move";
    QTest::newRow("save, then a key") << "save" << kPictureSaved << "key";
    QTest::newRow("cancelled save") << "cancel" << QString() << "";
    QTest::newRow("failed save") << "fail" << QString() << "";
}

void ExportTest::wordAfterCopyOrSave() {
    QFETCH(QString, action);
    QFETCH(QString, word);
    QFETCH(QString, ends_by);
    Quint q;
    QVERIFY2(q.ok(), q.error());
    q.go();
    const QImage before = q.surface().image().copy();
    const QString description = q.drawn().description();
    if (action == QLatin1String("copy")) {
        QTest::keyClick(q.form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        q.chosen = action == QLatin1String("cancel") ? QString()
                   : action == QLatin1String("fail") ? q.dir.filePath(QStringLiteral("missing/graph.png"))
                                                     : q.dir.filePath(QStringLiteral("graph.png"));
        q.save_keys();
        q.warnings.clear();
    }
    const PictureNotice& notice = q.picture().notice();
    QCOMPARE(notice.isVisible(), !word.isEmpty());
    if (word.isEmpty()) return;
    QCOMPARE(notice.text(), word);
    QCOMPARE(last_announcement(q.form), word);
    QVERIFY(q.surface().rect().contains(notice.geometry()));
    QVERIFY(same_pixels(q.surface().image(), before));
    if (action == QLatin1String("copy")) QVERIFY(same_pixels(QGuiApplication::clipboard()->image(), before));
    QCOMPARE(q.drawn().description(), description);
    // Key releases of the keys that asked for it leave it standing.
    QTest::keyRelease(q.form, Qt::Key_Control);
    QVERIFY(notice.isVisible());
    if (ends_by == QLatin1String("key")) {
        QTest::keyClick(q.form->coef_txt[0], Qt::Key_Home);
    } else if (ends_by == QLatin1String("click")) {
        QTest::mouseClick(q.form->coef_txt[0], Qt::LeftButton);
    } else {
        QTest::mouseMove(q.form, QPoint(500, 100));
    }
    QVERIFY(!notice.isVisible());
    QCOMPARE(q.drawn().description(), description);
}

void ExportTest::exportFollowsTheSurface_data() {
    QTest::addColumn<bool>("nest");
    QTest::newRow("quintplot: empty after the background") << false;
    QTest::newRow("nestplot: the dots again, without the frame") << true;
}

// After the tuner applies a background, quintplot's surface is empty and
// nestplot's holds the stored dots drawn again without a frame: the PNG, the
// copy and the SVG show that, not the picture before it.
void ExportTest::exportFollowsTheSurface() {
    QFETCH(bool, nest);
    std::unique_ptr<testing::ProgramFixture<quint::QuintplotApp>> q;
    std::unique_ptr<testing::ProgramFixture<nest::NestplotApp>> n;
    if (nest)
        n = std::make_unique<testing::ProgramFixture<nest::NestplotApp>>();
    else
        q = std::make_unique<testing::ProgramFixture<quint::QuintplotApp>>();
    QVERIFY2(nest ? n->ok() : q->ok(), nest ? n->error() : q->error());
    GraphView& graph = nest ? n->graph() : q->graph();
    const QDir dir(nest ? n->dir.path() : q->dir.path());
    QString chosen;
    graph.picture().set_save_dialog([&](QWidget*, const QString&) { return chosen; });
    auto save = [&](const QString& name) {
        chosen = dir.filePath(name);
        return graph.picture().save_picture();
    };
    nest ? n->go() : q->go();
    QVERIFY(save(QStringLiteral("before.svg")));
    const QByteArray frame_style = ".c0{stroke:#c0c0c0}";  // the frame is drawn first
    QVERIFY(file_bytes(dir.filePath(QStringLiteral("before.svg"))).contains(frame_style));

    QVERIFY(nest ? apply_background(*n, 0x20, 0x30, 0x40) : apply_background(*q, 0x20, 0x30, 0x40));
    const QImage shown = graph.Picture1->image().copy();
    const QRgb back = qRgb(0x40, 0x30, 0x20);
    int lit = 0, frame = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            lit += p != back;
            frame += (p & 0xFFFFFF) == 0xC0C0C0;
        }
    QCOMPARE(frame, 0);
    QCOMPARE(lit > 0, nest);

    QVERIFY(save(QStringLiteral("after.png")));
    QVERIFY(same_pixels(QImage(dir.filePath(QStringLiteral("after.png"))), shown));
    graph.picture().copy_picture();
    QVERIFY(same_pixels(QGuiApplication::clipboard()->image(), shown));
    QVERIFY(save(QStringLiteral("after.svg")));
    const QByteArray svg = file_bytes(dir.filePath(QStringLiteral("after.svg")));
    QVERIFY(svg.contains("fill=\"#403020\""));
    QVERIFY2(!svg.contains("#c0c0c0"), svg.left(1500).constData());
    QCOMPARE(svg.contains("h0\""), nest);  // nestplot's dots, quintplot none
}

QTEST_MAIN(ExportTest)
#include "tst_export.moc"
