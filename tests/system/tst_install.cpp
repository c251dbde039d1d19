// The programs as installed: menu entries, metadata and icons that the
// platform's validators accept, and every window showing the program's icon.
#include "graph/widgets/audio_out.h"
#include "nestplot/windows/nestplot_app.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_support.h"
#include "toolkit/icons/program_icon.h"
#include "toolkit/widgets/translations.h"
#include "tuner/widgets/colortune_form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavolan;

namespace {

// Each name serves as the binary under bin/, the man page name, the test row's tag and the tail of
// the application id, so a program added here must install all of these.
const QStringList kPrograms = {QStringLiteral("quintplot"), QStringLiteral("nestplot")};

using Run = testing::ToolRun;
using testing::run_tool;

// The keys of a desktop entry's main group, values as written.
QMap<QString, QString> desktop_entry(const QString& path) {
    // An unreadable file gives an empty map. Every later lookup then yields an empty string, and
    // the caller's comparisons fail on that.
    QMap<QString, QString> keys;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return keys;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first '=' splits the line, so a value may hold more of them: "Name[ja]=a=b" gives
        // key "Name[ja]" and value "a=b". Blank lines and group headers without '=' have eq at -1
        // and are passed over.
        if (eq > 0 && !line.startsWith(QLatin1Char('#'))) keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

}  // namespace

// Installs the build once into a temporary prefix, then checks that tree once per program. The
// icon test needs no installed file: it compares the built-in icons with the source tree and looks
// at live windows.
class InstallTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void installedFilesValidate_data();
    void installedFilesValidate();
    void windowIconIsProgramIcon();

private:
    // Owns the installed tree and deletes it when the test object goes, so it has to be a member
    // rather than a local of initTestCase.
    QTemporaryDir prefix_;
    Run install_;
};

void InstallTest::initTestCase() {
    // As both programs do before their first window.
    QVERIFY(install_translations());
    QVERIFY(prefix_.isValid());
    // The exit code isn't checked here, because a failure in initTestCase would skip the icon test
    // too. installedFilesValidate checks it first and shows the installer's output.
    install_ = run_tool(QStringLiteral(TAVOLAN_CMAKE),
                        {QStringLiteral("--install"), QStringLiteral(TAVOLAN_BUILD_DIR),
                         QStringLiteral("--prefix"), prefix_.path()});
}

void InstallTest::installedFilesValidate_data() {
    QTest::addColumn<QString>("program");
    for (const QString& p : kPrograms) QTest::newRow(qPrintable(p)) << p;
}

void InstallTest::installedFilesValidate() {
    QFETCH(QString, program);
    QVERIFY2(install_.code == 0, qPrintable(install_.output));
    const QDir root(prefix_.path());
    // For quintplot this is org.tavolan.quintplot, the base name shared by the desktop entry, the
    // metainfo file and the icons.
    const QString id = QStringLiteral("org.tavolan.") + program;
    QVERIFY(QFileInfo(root.filePath(QStringLiteral("bin/") + program)).isExecutable());
    // The sound plugin where the installed program looks for it.
    QVERIFY(load_sound_plugin({sound_plugin_path(root.filePath(QStringLiteral("bin")))}));

    const QString desktop =
        root.filePath(QStringLiteral("share/applications/") + id + QStringLiteral(".desktop"));
    const auto keys = desktop_entry(desktop);
    QCOMPARE(keys.value(QStringLiteral("Exec")), program);
    QCOMPARE(keys.value(QStringLiteral("Icon")), id);
    // One main category, or the menu shows the program once under each.
    QCOMPARE(keys.value(QStringLiteral("Categories")), QStringLiteral("Education;Math;"));
    for (const char* key : {"Name", "Name[ja]", "Comment", "Comment[ja]"})
        QVERIFY2(!keys.value(QLatin1String(key)).isEmpty(), key);
    const Run desktop_check = run_tool(QStringLiteral("desktop-file-validate"), {desktop});
    QVERIFY2(desktop_check.code == 0, qPrintable(desktop_check.output));
    QCOMPARE(desktop_check.output, QString());  // not even a hint

    const QString metainfo =
        root.filePath(QStringLiteral("share/metainfo/") + id + QStringLiteral(".metainfo.xml"));
    QFile meta(metainfo);
    QVERIFY(meta.open(QIODevice::ReadOnly));
    const QByteArray meta_text = meta.readAll();
    // A match on exact bytes: extra spaces or a line break inside the element would fail it, even
    // though the XML means the same.
    QVERIFY(meta_text.contains("<launchable type=\"desktop-id\">" + id.toUtf8() + ".desktop</launchable>"));
    QVERIFY(meta_text.contains("<project_license>MIT</project_license>"));
    // man finds both pages by the language asked for, as installed beside each other.
    for (const auto& [language, heading] : {std::pair{"C", "NAME"}, std::pair{"ja", "名前"}}) {
        // Going through env sets the variables for this one call. MANPATH points man at the
        // installed tree, so a page already on the system can't satisfy the check.
        const Run man = run_tool(QStringLiteral("env"),
                                 {QStringLiteral("MANPATH=") + root.filePath(QStringLiteral("share/man")),
                                  QStringLiteral("MANWIDTH=80"), QStringLiteral("man"), QStringLiteral("-L"),
                                  QLatin1String(language), program});
        QVERIFY2(man.code == 0, qPrintable(man.output));
        // The newlines on both sides demand the heading alone on its line, not the word somewhere
        // in the text.
        QVERIFY2(man.output.contains(QLatin1Char('\n') + QString::fromUtf8(heading) + QLatin1Char('\n')),
                 qPrintable(man.output));
    }
    QVERIFY(
        QFile::exists(root.filePath(QStringLiteral("share/man/ja/man1/") + program + QStringLiteral(".1"))));
    // Without network access the result doesn't depend on whether the links in the metadata can be
    // reached.
    const Run meta_check = run_tool(QStringLiteral("appstreamcli"),
                                    {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    QVERIFY2(meta_check.code == 0, qPrintable(meta_check.output));

    const QString icons = QStringLiteral("share/icons/hicolor/");
    QVERIFY(
        QFile::exists(root.filePath(icons + QStringLiteral("scalable/apps/") + id + QStringLiteral(".svg"))));
    for (int size : {48, 256}) {
        // Both %1 take the same size, so 48 gives 48x48/apps/. A missing or unreadable file loads
        // as a null image of size 0x0 and fails the comparison.
        const QImage png(
            root.filePath(icons + QStringLiteral("%1x%1/apps/").arg(size) + id + QStringLiteral(".png")));
        QCOMPARE(png.size(), QSize(size, size));
    }
}

void InstallTest::windowIconIsProgramIcon() {
    QVERIFY(program_icon(QStringLiteral("nothing")).isNull());
    for (const QString& p : kPrograms) {
        const QIcon icon = program_icon(p);
        QVERIFY(!icon.isNull());
        // The list comparison is sensitive to order: 48 has to come before 256.
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(48, 48), QSize(256, 256)}));
        const QImage shipped(QStringLiteral(TAVOLAN_SOURCE_DIR "/packaging/icons/%1-256.png").arg(p));
        QVERIFY(testing::same_pixels(icon.pixmap(256).toImage(), shipped));
    }
    // No window sets an icon of its own, so each shows the program's.
    QApplication::setWindowIcon(program_icon(QStringLiteral("quintplot")));
    // Copies of an icon share its cache key, and a window without its own icon reports the
    // application's. Equal keys therefore show inheritance, which is why the quintplot icon also
    // serves for nestplot's windows below.
    const qint64 key = QApplication::windowIcon().cacheKey();
    testing::ProgramFixture<quint::QuintplotApp> q(testing::Shown::Active);
    QVERIFY2(q.ok(), q.error());
    q.app->show_tuner();
    QCOMPARE(q.form->windowIcon().cacheKey(), key);
    QCOMPARE(q.app->tuner.peek()->windowIcon().cacheKey(), key);
    testing::ProgramFixture<nest::NestplotApp> nest(testing::Shown::AsStarted);
    QVERIFY2(nest.ok(), nest.error());
    for (QWidget* w :
         std::initializer_list<QWidget*>{nest.app->form1.peek(), nest.app->con.peek(), nest.app->equ.peek()})
        QCOMPARE(w->windowIcon().cacheKey(), key);
    // The window icon belongs to the whole application and would outlast this test.
    QApplication::setWindowIcon(QIcon());
}

QTEST_MAIN(InstallTest)
#include "tst_install.moc"
