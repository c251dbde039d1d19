// Qt's own texts in Japanese, as the programs install Qt's translations
// before their first window: a text box's context menu and the save dialog.
#include "graph/widgets/graph_view.h"
#include "quintplot/windows/quintplot_app.h"
#include "tests/support/program_fixture.h"
#include "toolkit/widgets/translations.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace tavolan;

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void toolkitTextsAreJapanese();
};

void TranslationsTest::initTestCase() {
    // As both programs do before their first window.
    QVERIFY(install_translations());
}

void TranslationsTest::toolkitTextsAreJapanese() {
    testing::ProgramFixture<quint::QuintplotApp> q(testing::Shown::Active);
    QVERIFY2(q.ok(), q.error());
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
    q.graph().picture().set_save_dialog(nullptr);  // the real one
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
    QTest::keyClick(q.form, Qt::Key_S, Qt::ControlModifier);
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

QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
