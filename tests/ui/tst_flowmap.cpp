/*
 * Opens the transition map over scratch databases and checks it as a user would see it. Each test
 * gets a new folder from init, writes a test into the database there and closes its own connection
 * before the main window is built. openMap then triggers the menu action and hands back the map
 * window, whose graph, scene boxes and target list are compared. One index serves both sides: a
 * node's place in graph().nodes() is the number that scene()->box() takes. Questions, and the
 * errors checked after a save, go through ScriptedPrompts, so no test waits for a person.
 */
#include "scratchhome.h"
#include "ui/app/frmmain.h"
#include "ui/flow/flowmapscene.h"
#include "ui/flow/flowmapview.h"
#include "ui/flow/flowmapwindow.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/flow/flowmodel.h"
#include "core/scheme/schemetreemodel.h"
#include "core/store/contentdatabase.h"
#include "fixturegenerator.h"
#include "schemefixture.h"
#include "scriptedprompts.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

// "Карта переходов" as the author meets it: opened from the toolbar over a large test, a double
// click on a box takes the scheme tree to that group, and the picture can be zoomed and saved.
class TestFlowMap : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opensOverALargeTestAndFocusesTheGroup();
    void showsTheWholeTestOrOneTarget();
    void zoomAndSave_data();
    void zoomAndSave();
    void saveAsAsksWhereAndTellsWhatFailed_data();
    void saveAsAsksWhereAndTellsWhatFailed();

private:
    // The window is built over the folder's path and settings and works with the caller's prompts
    // by reference. Tests therefore declare the prompts before the window, so that they are
    // destroyed after it.
    std::unique_ptr<TfrmMain> makeWindow(ScriptedPrompts &prompts)
    {
        return std::make_unique<TfrmMain>(prompts, m_folder->path(), m_folder->settingsStore());
    }
    static FlowMapWindow *openMap(TfrmMain &w);
    static QStringList texts(const QGraphicsItem *box);

    std::unique_ptr<TestFolder> m_folder;
};

void TestFlowMap::init()
{
    m_folder = std::make_unique<TestFolder>();
}

// Answers null when any step on the way to the map is not as expected, and the caller's QVERIFY
// turns that into a failure; a QVERIFY in here could not stop the calling test.
FlowMapWindow *TestFlowMap::openMap(TfrmMain &w)
{
    // On the menu of the check's button.
    auto *check = child<QToolButton>(child<QToolBar>(&w, "AdvMainToolBar"), "btnCheck");
    // A button counts as visible only once its window is shown, so the main window must be shown
    // before this helper is called.
    if (!check || !check->isVisible() || !check->menu())
        return nullptr;
    QAction *map = nullptr;
    for (QAction *a : check->menu()->actions()) {
        if (a->objectName() == QLatin1String("btnFlowMap"))
            map = a;
    }
    if (!map || !map->isEnabled() || map->text() != QStringLiteral("Карта переходов"))
        return nullptr;
    // The search follows at once, so the map has to exist by the time trigger() returns. It is
    // found as a child of the main window, which therefore owns it.
    map->trigger();
    return w.findChild<FlowMapWindow *>(QStringLiteral("frmFlowMap"));
}

QStringList TestFlowMap::texts(const QGraphicsItem *box)
{
    QStringList lines;
    // Only direct children are read, in the order the box holds them, and items that are not plain
    // text are passed over. A box for group 2000 gives "2000" and then "G100"; value(0) is thus
    // the code.
    for (const QGraphicsItem *item : box->childItems()) {
        if (const auto *text = dynamic_cast<const QGraphicsSimpleTextItem *>(item))
            lines << text->text();
    }
    return lines;
}

void TestFlowMap::opensOverALargeTestAndFocusesTheGroup()
{
    m_folder->makeDatabase();
    ContentDatabase::openOrCreate(m_folder->databasePath());
    // Fixture "L": 50 motivations × 4 targets × 25 groups.
    FixtureGenerator::fill(ContentDatabase::connection(), FixtureSize{50, 4, 25, 10, 5});
    ContentDatabase::close();

    ScriptedPrompts prompts;
    auto w = makeWindow(prompts);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    FlowMapWindow *map = openMap(*w);
    QVERIFY(map);
    QVERIFY(QTest::qWaitForWindowExposed(map));
    QCOMPARE(map->windowTitle(), QStringLiteral("Карта переходов"));

    // Thousands of groups: the map opens on the first target and says how to see them all.
    auto *targets = child<QComboBox>(map, "cbTarget");
    QCOMPARE(targets->currentIndex(), 1);
    // The entry for the whole test comes first, followed by 50 × 4 = 200 targets, which makes 201
    // entries and puts the first target at index 1.
    QCOMPARE(targets->count(), 1 + 50 * 4);
    QVERIFY(child<QLabel>(map, "lblStatus")->text().contains(QStringLiteral("«Весь тест»")));

    // The second group of the target, drawn with its code.
    const FlowMapGraph &graph = map->graph();
    int node = -1;
    int seen = 0;
    // The counter moves only for a node that has a group key and lies inside the target, because
    // the conditions before it are tested first. It equals 2 just once, so later nodes do not
    // overwrite the find.
    for (size_t i = 0; i < graph.nodes().size(); ++i) {
        if (graph.nodes()[i].groupKey && !graph.nodes()[i].outside && ++seen == 2)
            node = int(i);
    }
    QVERIFY(node >= 0);
    const FlowMapGraph::Node &group = graph.nodes()[size_t(node)];
    QGraphicsItem *box = map->scene()->box(node);
    QVERIFY(box);
    QCOMPARE(texts(box).value(0), group.id);

    FlowMapView *view = map->view();
    // The mouse helpers take viewport coordinates, so the box is scrolled into sight before its
    // centre is mapped. Without this a box far down the picture would give a point outside the
    // viewport.
    view->centerOn(box);
    const QPoint where = view->mapFromScene(box->sceneBoundingRect().center());
    QVERIFY(view->viewport()->rect().contains(where));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, where);

    const QModelIndex focused = w->Controller()->focusedNode();
    QVERIFY(focused.isValid());
    // The tree is compared by groupKey, while the box was compared by id, the code the author
    // reads. The two are different fields and must not be swapped here.
    const SchemeNodeData data = w->Controller()->schemeTree().nodeData(focused);
    QCOMPARE(data.Kind, int(SchemeNodeData::Group));
    QCOMPARE(data.ID, group.groupKey);
    QCOMPARE(child<QTreeView>(w.get(), "vst")->currentIndex(), focused);
    QVERIFY(prompts.asked.isEmpty());
}

void TestFlowMap::showsTheWholeTestOrOneTarget()
{
    m_folder->makeDatabase(QString::fromUtf8(SchemeFixture::Script));
    // One jump goes to group 2003, which belongs to another target; the other goes to 9999, which
    // no group has. The first gives the outside box of the single-target view, the second the "нет
    // группы 9999" box of the whole view.
    TestFolder::exec(m_folder->databasePath(), "update answers set vcGoto = '2003' where iAnswerID = 1;"
                                               "update answers set vcGoto = '9999' where iAnswerID = 5");
    ScriptedPrompts prompts;
    auto w = makeWindow(prompts);
    w->show();
    FlowMapWindow *map = openMap(*w);
    QVERIFY(map);

    // A small test opens whole, its missing group in red words, and the legend tells what a
    // dashed arrow is.
    auto *targets = child<QComboBox>(map, "cbTarget");
    QCOMPARE(targets->currentIndex(), 0);
    QVERIFY(child<QLabel>(map, "lblLegend")->text().contains(QStringLiteral("Пунктирная стрелка")));
    QStringList shown;
    for (size_t i = 0; i < map->graph().nodes().size(); ++i)
        shown << texts(map->scene()->box(int(i))).join(QLatin1Char('/'));
    // Boxes are listed in node order with their text lines joined by a slash, so "2001" is a box
    // with one line. The extra parentheses keep the commas inside the braces from being read as
    // macro arguments.
    QCOMPARE(shown, (QStringList{"1/начало теста", "1101/M1", "2000/G100", "2001", "2002/G110", "1102/M2",
                                 "2003/G200", "нет группы 9999"}));

    // One target: its groups, and the group of another target its jump leads to.
    map->showTarget(QStringLiteral("t-ten"));
    QCOMPARE(targets->currentIndex(), 1);
    shown.clear();
    for (size_t i = 0; i < map->graph().nodes().size(); ++i)
        shown << texts(map->scene()->box(int(i))).join(QLatin1Char('/'));
    // The jump's destination comes last and is marked outside. The missing group 9999 is absent,
    // as its jump does not start in this target.
    QCOMPARE(shown, (QStringList{"2000/G100", "2001", "2003/G200"}));
    QVERIFY(map->graph().nodes().back().outside);
}

void TestFlowMap::zoomAndSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("svg") << "map.svg";
    QTest::newRow("png") << "map.png";
}

void TestFlowMap::zoomAndSave()
{
    QFETCH(QString, name);
    m_folder->makeDatabase(QString::fromUtf8(SchemeFixture::Script));
    ContentDatabase::openOrCreate(m_folder->databasePath());
    ScriptedPrompts prompts;
    FlowMapWindow map(FlowModel::read(ContentDatabase::connection()), prompts);
    // The model has been read in full by now. Showing, zooming and saving must all work without an
    // open database.
    ContentDatabase::close();
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));

    const double before = map.view()->zoom();
    QTest::mouseClick(child<QPushButton>(&map, "btnZoomIn"), Qt::LeftButton);
    QVERIFY(map.view()->zoom() > before * 1.2);
    QTest::mouseClick(child<QPushButton>(&map, "btnZoomOut"), Qt::LeftButton);
    // One step out has to undo one step in, to within rounding, so repeated zooming does not
    // drift.
    QVERIFY(qAbs(map.view()->zoom() - before) < 1e-9);

    const QString path = m_folder->file(name);
    // Saves without asking for a name. The rows differ only in the extension, so that is what
    // selects the format.
    map.saveTo(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (name.endsWith(QLatin1String(".svg"))) {
        QVERIFY(bytes.contains("<svg"));
        QVERIFY(bytes.contains("<title>2000</title>"));
    } else {
        // Naming the format makes the decoder refuse anything but PNG, whatever the file is
        // called.
        const QImage image = QImage::fromData(bytes, "PNG");
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 50 && image.height() > 50);
    }
}

void TestFlowMap::saveAsAsksWhereAndTellsWhatFailed_data()
{
    // The answer to the save question, a name in the scratch folder ("" cancels); what the file
    // holds afterwards ("svg", "png" or "none"); and the error shown, if any.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("failed");
    QTest::newRow("svg") << "map.svg" << "svg" << false;
    QTest::newRow("png") << "map.png" << "png" << false;
    QTest::newRow("cancelled") << "" << "none" << false;
    QTest::newRow("folder missing") << "no-such-folder/map.svg" << "none" << true;
}

void TestFlowMap::saveAsAsksWhereAndTellsWhatFailed()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(bool, failed);
    m_folder->makeDatabase(QString::fromUtf8(SchemeFixture::Script));
    // The map opened from the main window asks through the prompts the window was given.
    ScriptedPrompts prompts;
    auto w = makeWindow(prompts);
    w->show();
    FlowMapWindow *map = openMap(*w);
    QVERIFY(map);
    // When the question is cancelled, the path is the suggested name, so the check below shows
    // that nothing was written under the default either.
    const QString path = answer.isEmpty() ? m_folder->file(QStringLiteral("карта.svg")) : m_folder->file(answer);
    // The answer must be queued before the click, since the handler asks while the click is being
    // processed. A null string stands for a cancelled question.
    prompts.saveFiles.enqueue(answer.isEmpty() ? QString() : path);

    QTest::mouseClick(child<QPushButton>(map, "btnSave"), Qt::LeftButton);

    QCOMPARE(prompts.ofKind(QStringLiteral("savefile")),
             QStringList{"savefile|Сохранить карту переходов|Рисунок SVG|*.svg|Рисунок PNG|*.png|карта.svg"});
    QFile file(path);
    if (written == QLatin1String("none")) {
        QVERIFY(!file.exists());
    } else {
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (written == QLatin1String("svg"))
            QVERIFY(bytes.contains("<svg") && bytes.contains("<title>2000</title>"));
        else
            QVERIFY(!QImage::fromData(bytes, "PNG").isNull());
    }
    const QStringList errors = prompts.ofKind(QStringLiteral("error"));
    if (failed) {
        // Exactly one message is expected. It must name the full path, and whatever follows the
        // path is left open.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("error|Ошибка|Не удалось записать файл ") + path),
                 qPrintable(errors.first()));
    } else {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    }
}

KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestFlowMap)
#include "tst_flowmap.moc"
