#include "fixturegenerator.h"

#include "core/flow/flowlayout.h"
#include "core/flow/flowmapgraph.h"
#include "core/flow/flowmodel.h"
#include "core/store/contentdatabase.h"
#include "testfolder.h"

#include <QtTest>

#include <cmath>

// Where the map's boxes and arrows land: inside the picture, apart from one another, and each
// arrow running from its group to the group it leads to, whether Graphviz lays out the map
// whole or, for a large test, motivation by motivation.
class TestFlowLayout : public QObject
{
    Q_OBJECT

private slots:
    void boxesAndArrowsFit_data();
    void boxesAndArrowsFit();
    void largeTestStandsInARow();
};

namespace {

// How far a point lies outside a box; 0 inside it.
double distanceTo(const QRectF &box, const QPointF &p)
{
    const double dx = std::max({box.left() - p.x(), 0.0, p.x() - box.right()});
    const double dy = std::max({box.top() - p.y(), 0.0, p.y() - box.bottom()});
    return std::hypot(dx, dy);
}

// A generated test of that size, one answer of it jumping to a group that does not exist.
FlowModel generatedTest(int motivations, int groups)
{
    TestFolder folder;
    folder.makeDatabase(QString());
    ContentDatabase::openOrCreate(folder.databasePath());
    FlowModel model;
    {
        const QSqlDatabase db = ContentDatabase::connection();
        FixtureGenerator::fill(db, {motivations, 2, groups, 2, 2});
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("update answers set vcGoto = '9999' where iAnswerID = (select max(iAnswerID) from answers)")))
            qFatal("the jump to a missing group was not made");
        model = FlowModel::read(db);
    }
    ContentDatabase::close();
    return model;
}

}

void TestFlowLayout::boxesAndArrowsFit_data()
{
    QTest::addColumn<int>("motivations");
    QTest::addColumn<int>("groups");
    QTest::addColumn<bool>("oneTarget");
    QTest::newRow("a small test, laid out whole") << 2 << 5 << false;
    QTest::newRow("a large test, laid out motivation by motivation") << 8 << 10 << false;
    QTest::newRow("one target of a large test") << 8 << 10 << true;
}

void TestFlowLayout::boxesAndArrowsFit()
{
    QFETCH(int, motivations);
    QFETCH(int, groups);
    QFETCH(bool, oneTarget);
    const FlowModel model = generatedTest(motivations, groups);
    const FlowMapGraph graph(model, oneTarget ? model.targets().back().name : QString());
    QVERIFY(!graph.nodes().empty());
    const FlowLayout layout = FlowLayout::compute(graph);

    const QRectF picture(QPointF(0, 0), layout.size());
    const std::vector<QRectF> &boxes = layout.boxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        QVERIFY2(!boxes[i].isEmpty(), qPrintable(graph.nodes()[i].id));
        QVERIFY2(picture.adjusted(-1, -1, 1, 1).contains(boxes[i]), qPrintable(graph.nodes()[i].id));
        for (size_t j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes[i].intersects(boxes[j]), qPrintable(graph.nodes()[i].id + " / " + graph.nodes()[j].id));
    }
    // Each arrow starts at its group's box and its head touches the box it leads to.
    for (size_t e = 0; e < graph.edges().size(); ++e) {
        const FlowMapGraph::Edge &edge = graph.edges()[e];
        const FlowLayout::Arrow &arrow = layout.arrows()[e];
        const QString name = graph.nodes()[size_t(edge.from)].id + " -> " + graph.nodes()[size_t(edge.to)].id;
        QVERIFY2(arrow.path.size() >= 4 && (arrow.path.size() - 1) % 3 == 0, qPrintable(name));
        QVERIFY2(arrow.hasHead, qPrintable(name));
        QVERIFY2(distanceTo(boxes[size_t(edge.from)], arrow.path.front()) < 3, qPrintable(name));
        QVERIFY2(distanceTo(boxes[size_t(edge.to)], arrow.head) < 3, qPrintable(name));
    }
}

// The test begins at the top, and the motivations follow one another from left to right.
void TestFlowLayout::largeTestStandsInARow()
{
    const FlowModel model = generatedTest(8, 10);
    const FlowMapGraph graph(model);
    QVERIFY(graph.nodes().size() > FlowMapGraph::LargeMap);
    const FlowLayout layout = FlowLayout::compute(graph);
    const std::vector<QRectF> &boxes = layout.boxes();
    QRectF start;
    std::vector<double> choices;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const FlowMapGraph::Node &n = graph.nodes()[i];
        if (n.piece == -1)
            start = boxes[i];
        else if (n.group >= 0 && model.groups()[size_t(n.group)].kind == FlowGroup::Kind::GoalChoice)
            choices.push_back(boxes[i].center().x());
    }
    QCOMPARE(graph.nodes().front().id, QStringLiteral("1"));
    for (size_t i = 1; i < boxes.size(); ++i)
        QVERIFY2(start.bottom() < boxes[i].top(), qPrintable(graph.nodes()[i].id));
    QCOMPARE(choices.size(), size_t(8));
    QVERIFY(std::is_sorted(choices.begin(), choices.end()));
    QVERIFY(start.left() > choices.front() && start.right() < choices.back());
}

QTEST_GUILESS_MAIN(TestFlowLayout)
#include "tst_flowlayout.moc"
