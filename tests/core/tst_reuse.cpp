#include "controllerfixture.h"
#include "schemefixture.h"

#include "core/scheme/groupcodes.h"
#include "core/store/contentdatabase.h"
#include "core/store/sql.h"

#include <QtTest>

namespace {

// Jumps for the scheme fixture: group 100 ("2000") has answers leading to itself (one on a
// list member, one with spaces around the code) and elsewhere; other groups lead to "2000" too.
const QString Jumps = QStringLiteral(
    ";update answers set vcGoto = '2000' where iAnswerID in (1, 4, 5);"
    "update answers set vcGoto = ' 2000 ' where iAnswerID = 2;"
    "update answers set vcGoto = '2003' where iAnswerID = 3;"
    "update answers set vcGoto = '20000' where iAnswerID = 6");

QStringList gotos(const QSqlDatabase &db)
{
    QStringList out;
    QSqlQuery q = Sql::run(db, QStringLiteral("select iAnswerID, vcGoto from answers order by iAnswerID"));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    return out;
}

}

class TestReuse : public QObject
{
    Q_OBJECT

private slots:
    void nextFreeCode_data();
    void nextFreeCode();
    void jumpsToCode_data();
    void jumpsToCode();
    void rewriteJumpsChangesOnlyThoseNamed();
};

void TestReuse::nextFreeCode_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no groups") << QString() << QStringLiteral("2000");
    QTest::newRow("after the newest, skipping taken")
        << QStringLiteral("insert into groups (iGroupID, vcGroupCaption) values (1, '2005');"
                          "insert into groups (iGroupID, vcGroupCaption) values (2, '2003');"
                          "insert into groups (iGroupID, vcGroupCaption) values (3, '2004')")
        << QStringLiteral("2006");
    QTest::newRow("newest is no number")
        << QStringLiteral("insert into groups (iGroupID, vcGroupCaption) values (1, '2000');"
                          "insert into groups (iGroupID, vcGroupCaption) values (2, 'intro')")
        << QStringLiteral("2001");
}

void TestReuse::nextFreeCode()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    ControllerFixture f(script);
    const QSqlDatabase db = ContentDatabase::connection();
    QCOMPARE(GroupCodes::nextFree(db), expected);
    QVERIFY(!GroupCodes::isTaken(db, expected));
    // The controller gives the same code: there is one rule.
    QCOMPARE(f.controller().NextGroupCode(), expected);
}

void TestReuse::jumpsToCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("group");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("anywhere") << QStringLiteral("2000") << 0 << QList<int>{1, 2, 4, 5};
    QTest::newRow("spaces around the asked code") << QStringLiteral(" 2000") << 0 << QList<int>{1, 2, 4, 5};
    QTest::newRow("within the group, list member included") << QStringLiteral("2000") << 100 << QList<int>{1, 2, 4};
    QTest::newRow("within another group") << QStringLiteral("2000") << 110 << QList<int>{5};
    QTest::newRow("no prefix match") << QStringLiteral("200") << 0 << QList<int>{};
}

void TestReuse::jumpsToCode()
{
    QFETCH(QString, code);
    QFETCH(int, group);
    QFETCH(QList<int>, expected);
    ControllerFixture f(QString::fromUtf8(SchemeFixture::Script) + Jumps);
    QCOMPARE(GroupCodes::jumpsTo(ContentDatabase::connection(), code, group), expected);
}

void TestReuse::rewriteJumpsChangesOnlyThoseNamed()
{
    ControllerFixture f(QString::fromUtf8(SchemeFixture::Script) + Jumps);
    const QSqlDatabase db = ContentDatabase::connection();
    const ContentChanges changes = GroupCodes::rewriteJumps(db, QStringLiteral("2000"), QStringLiteral("2100"), 100);
    QCOMPARE(gotos(db), (QStringList{QStringLiteral("1=2100"), QStringLiteral("2=2100"), QStringLiteral("3=2003"),
                                     QStringLiteral("4=2100"), QStringLiteral("5=2000"), QStringLiteral("6=20000")}));
    const ContentChanges expected{{ContentChange::Changed, QStringLiteral("answers"), 1, 1000},
                                  {ContentChange::Changed, QStringLiteral("answers"), 2, 1001},
                                  {ContentChange::Changed, QStringLiteral("answers"), 4, 1003}};
    QCOMPARE(changes, expected);
    // The same code after trimming changes nothing.
    QVERIFY(GroupCodes::rewriteJumps(db, QStringLiteral("2003"), QStringLiteral(" 2003"), 0).isEmpty());
    QCOMPARE(gotos(db).at(2), QStringLiteral("3=2003"));
}

QTEST_GUILESS_MAIN(TestReuse)
#include "tst_reuse.moc"
