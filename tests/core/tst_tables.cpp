#include "core/questions/questiontypes.h"
#include "core/shell/columnfitting.h"

#include <QtTest>

// The small lookup rules the windows rely on: column fitting and question type codes.
class TestTables : public QObject
{
    Q_OBJECT

private slots:
    void columnFitting_data();
    void columnFitting();
    void widerWindowWidensNameColumns();
    void questionTypes_data();
    void questionTypes();
};

void TestTables::columnFitting_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("columns");
    QTest::newRow("scales even") << "scales" << 678 << QList<int>{250, 250, 140};
    QTest::newRow("scales odd truncates") << "scales" << 679 << QList<int>{250, 250, 140};
    QTest::newRow("scales narrower than fixed part") << "scales" << 100 << QList<int>{-39, -39, 140};
    QTest::newRow("functions") << "functions" << 436 << QList<int>{100, 120, 180};
    QTest::newRow("functions truncates") << "functions" << 439 << QList<int>{100, 120, 181};
    QTest::newRow("question types") << "types" << 437 << QList<int>{100, 300};
}

void TestTables::columnFitting()
{
    QFETCH(QString, grid);
    QFETCH(int, width);
    QFETCH(QList<int>, columns);
    const QList<int> actual = grid == "scales"      ? ColumnFitting::scalesColumns(width)
                              : grid == "functions" ? ColumnFitting::functionColumns(width)
                                                    : ColumnFitting::questionTypeColumns(width);
    QCOMPARE(actual, columns);
}

void TestTables::widerWindowWidensNameColumns()
{
    const QList<int> before = ColumnFitting::scalesColumns(600);
    const QList<int> after = ColumnFitting::scalesColumns(778);
    QCOMPARE(after[0] - before[0], 89);
    QCOMPARE(after[1] - before[1], 89);
    QCOMPARE(after[2], before[2]);
}

void TestTables::questionTypes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("caption");
    QTest::newRow("single") << "single" << 5 << "Один выбор";
    QTest::newRow("enum with blanks and capitals") << "  ENUM " << 1 << "Выбор из списка";
    QTest::newRow("value-bar") << "value-bar[1..10]" << 0 << "Несколько значений от 1 до 10";
    QTest::newRow("click-range") << "Click-Range" << 4 << "Диапазон значений";
    QTest::newRow("unknown code passes through") << "slider" << -1 << "slider";
}

void TestTables::questionTypes()
{
    QFETCH(QString, code);
    QFETCH(int, icon);
    QFETCH(QString, caption);
    QCOMPARE(QuestionTypes::questionTypeIcon(code), icon);
    QCOMPARE(QuestionTypes::QuestionTypeCaption(code), caption);
    if (icon >= 0)
        QCOMPARE(QuestionTypes::QuestionTypeCode(caption), code.trimmed().toLower());
    else
        QCOMPARE(QuestionTypes::QuestionTypeCode(caption), code);
}

QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
