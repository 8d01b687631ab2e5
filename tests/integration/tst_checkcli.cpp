/*
 * Runs the check command on a small sound test, spoiled differently by each data row, and compares
 * exit code and output lines with what the row expects. The script of a row is applied on top of
 * the database that init() makes anew. A second test passes malformed argument lists, which must
 * end with exit code 2 and nothing on standard output.
 */
#include "clirun.h"
#include "testfolder.h"

#include <QProcess>
#include <QtTest>

// kvizmara-cli check as a script would run it: one line per problem on standard output, and an
// exit code that tells whether there is an error among them.
class TestCheckCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void problemsAndExitCode_data();
    void problemsAndExitCode();
    void wrongArguments_data();
    void wrongArguments();

private:
    // Holds standard output already split into lines, since the tests compare one problem per
    // line.
    struct Run
    {
        int code;
        QStringList lines;
        QString err;
    };
    Run cli(const QStringList &args);

    std::unique_ptr<TestFolder> m_folder;
};

namespace {

// The smallest chain with one row on each level: motivation 1, target 10, group 100, question
// 1000, answer 1, each pointing at the one above. The answer's empty vcGoto means no jump. The
// check must find nothing here, so whatever a data row reports comes from its own script.
const char *const SoundTest =
    "insert into questiontypes (vcType) values ('single');"
    "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (1, 'Мотивация', 'm');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (10, 1, 'Цель', 'g');"
    "insert into groups (iGroupID, iTargetID, vcGroupCaption) values (100, 10, '2000');"
    "insert into questions (iQuestionID, iGroupID, vcQuestionMale, vcQuestionType) values (1000, 100, 'Вопрос', 'single');"
    "insert into answers (iAnswerID, iQuestionID, vcMale, vcGoto) values (1, 1000, 'Да', '')";

}

void TestCheckCli::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_folder->makeDatabase(QString::fromUtf8(SoundTest));
}

TestCheckCli::Run TestCheckCli::cli(const QStringList &args)
{
    const CliRun run = runKvizmaraCli(args);
    // The values fill Run in the order its fields are declared, so reordering the fields means
    // changing this line too.
    return {run.code, run.outLines(), run.err};
}

void TestCheckCli::problemsAndExitCode_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("code");
    // The beginning of each line of standard output, in order.
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("sound") << QString() << 0 << QStringList();
    // Target 11 has no group under it, which gives one warning. Warnings alone leave the exit code
    // at 0.
    QTest::newRow("warnings only")
        << "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (11, 1, 'Пустая', 'g2')" << 0
        << QStringList{QString::fromUtf8("Предупреждение: Цель «Пустая»")};
    // Motivation 2 has no target, a warning, and the answer now jumps to 2999 while the only group
    // is 2000, an error. The error is listed first, although the motivation was added first, and
    // it alone turns the exit code to 1.
    QTest::newRow("an error among warnings")
        << "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (2, 'Одинокая', 'm2');"
           "update answers set vcGoto = '2999'"
        << 1
        << QStringList{QString::fromUtf8("Ошибка: Ответ «Да» на вопрос «Вопрос» (группа 2000)"),
                       QString::fromUtf8("Предупреждение: Мотивация «Одинокая»")};
}

void TestCheckCli::problemsAndExitCode()
{
    QFETCH(QString, script);
    QFETCH(int, code);
    QFETCH(QStringList, lines);
    // The sound row has an empty script and runs on the database exactly as init() left it.
    if (!script.isEmpty())
        TestFolder::exec(m_folder->databasePath(), script);
    const QStringList before = TestFolder::rows(m_folder->databasePath(), "select * from answers order by 1");

    const Run run = cli({"check", "--db", m_folder->databasePath()});
    QCOMPARE(run.code, code);
    // The counts are compared first: the loop below indexes run.lines by the expected list, so a
    // missing line would run past its end and an extra one would go unnoticed.
    QCOMPARE(run.lines.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QVERIFY2(run.lines.at(i).startsWith(lines.at(i)), qPrintable(run.lines.at(i)));
    // Problems found belong on standard output, so standard error stays empty even when the exit
    // code is 1.
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    // The check reports and repairs nothing: even the dangling jump to 2999 must still be in the
    // answers table.
    QCOMPARE(TestFolder::rows(m_folder->databasePath(), "select * from answers order by 1"), before);
}

void TestCheckCli::wrongArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("unknown option") << QStringList{"check", "--fix"};
    // The database is named through --db only; a bare file name is a usage error.
    QTest::newRow("an argument") << QStringList{"check", "x.abs"};
    QTest::newRow("db without a value") << QStringList{"check", "--db"};
}

void TestCheckCli::wrongArguments()
{
    QFETCH(QStringList, args);
    const Run run = cli(args);
    // Code 2 lets a script tell a wrong call from code 1, an error found in the content.
    QCOMPARE(run.code, 2);
    QVERIFY(run.lines.isEmpty());
    QVERIFY(!run.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestCheckCli)
#include "tst_checkcli.moc"
