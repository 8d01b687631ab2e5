/*
 * Runs UndoLog against a real SQLite content database and checks that undo and redo bring back
 * exactly the content that was there, sequence rows included. Each test gets a freshly filled
 * database, attaches a local UndoLog to its connection, changes rows through plain SQL, and
 * compares text dumps taken before and after. Changes normally go through a helper that opens a
 * step, runs a script in one transaction and closes the step, while some tests write outside it to
 * see how loose changes are grouped. The log has to be installed before the change under test,
 * because only changes made after that can be undone. Other tests cover labels, context values,
 * change lists, suspension, failure and a timed large cascade.
 */
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"
#include "core/undo/undolog.h"
#include "contentdump.h"
#include "testfolder.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>
#include <tuple>

namespace {

// The log lives in the temp schema, which SQLite keeps per connection, so the count has to be
// asked through the same connection the UndoLog uses.
qint64 logRows(const QSqlDatabase &db)
{
    return Sql::scalar(db, QStringLiteral("SELECT count(*) FROM temp.undolog")).toLongLong();
}

// Statements separated by ";" run as one command would: one step, one transaction.
void command(UndoLog &log, const QSqlDatabase &db, const QString &script)
{
    // Opened outside the try, so the handler closes only a step that was really opened.
    log.beginStep();
    try {
        // Declared inside the try so that it is gone before either endStep() runs. After a failure
        // the rollback also takes back the rows written to temp.undolog, and the step then closes
        // with nothing in it.
        Sql::Transaction transaction(db);
        // The split knows nothing of SQL quoting, so a script must not have a semicolon inside a
        // literal. Empty parts are skipped, which allows a trailing separator.
        for (const QString &statement : script.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            Sql::run(db, statement);
        transaction.commit();
    } catch (...) {
        // The step is closed on failure too; left open, it would swallow the next command as a
        // nested step.
        log.endStep();
        throw;
    }
    log.endStep();
}

// Deletes go from answers up to the motivation, because each subquery finds its rows through
// parents that must still exist. arg() puts the same key in place of every %1. With the usual
// fixture one run deletes 72 answers, 24 questions, 6 groups, 2 targets and 1 motivation.
const QString DeleteMotivation = QStringLiteral(
    "delete from answers where iQuestionID in (select iQuestionID from questions where iGroupID in (select iGroupID from groups where iTargetID in (select iTargetID from targets where iMotivationID=%1)));"
    "delete from questions where iGroupID in (select iGroupID from groups where iTargetID in (select iTargetID from targets where iMotivationID=%1));"
    "delete from groups where iTargetID in (select iTargetID from targets where iMotivationID=%1);"
    "delete from targets where iMotivationID = %1;"
    "delete from motivations where iMotivationID = %1");

}

// QtTest runs the private slots as tests, with init() before and cleanup() after each one and each
// data row, so no test sees another's changes. An UndoLog is a local in its test and is therefore
// destroyed before cleanup() closes the connection.
class TestUndoLog : public QObject
{
    Q_OBJECT

private:
    // Created in init() and deleted in cleanup(); null in between.
    TestFolder *m_folder = nullptr;
    // A handle to the shared connection rather than a connection of its own, so it has to be
    // released before the database is closed.
    QSqlDatabase m_db;

    // Two motivations with a tree under each, scales, items and dictionary rows; texts with
    // quotes, Cyrillic, NULLs and a blob, so any value the triggers do not carry exactly shows.
    void fill(int targets, int groups, int questions, int answers)
    {
        // One transaction for the whole fixture, as a commit for every insert would make the large
        // one very slow.
        Sql::Transaction transaction(m_db);
        for (int m = 1; m <= 2; ++m) {
            Sql::run(m_db, QStringLiteral("insert into motivations (vcIfChecked, vcMotivationName, vcMotivationText) values (NULL, :1, :2)"),
                     Sql::args(QStringLiteral("Мотив %1").arg(m), QStringLiteral("«Текст» it's \"m%1\"").arg(m)));
            // last_insert_rowid() speaks of the latest insert on the connection, so each parent's
            // key is read before its first child is written.
            const qint64 motivation = Sql::scalar(m_db, QStringLiteral("select last_insert_rowid()")).toLongLong();
            // The length is given because the blob starts with a zero byte; taken as a C string it
            // would be empty. The quote in the middle tests escaping of binary values.
            Sql::run(m_db, QStringLiteral("insert into scales (iMotivationID, vcScaleName, vcScaleValuesList) values (:1, :2, :3)"),
                     Sql::args(motivation, QStringLiteral("Шкала'%1").arg(m), QByteArray("\x00\xff'\x01", 4)));
            for (int t = 0; t < targets; ++t) {
                Sql::run(m_db, QStringLiteral("insert into targets (iMotivationID, vcTargetName, vcTargetText) values (:1, :2, NULL)"),
                         Sql::args(motivation, QStringLiteral("Цель %1").arg(t)));
                const qint64 target = Sql::scalar(m_db, QStringLiteral("select last_insert_rowid()")).toLongLong();
                // Line break, semicolon and quote are bound as a parameter, so they reach the
                // table as they are.
                Sql::run(m_db, QStringLiteral("insert into interpretations (iTargetID, vcType, vcText) values (:1, 'text', :2)"),
                         Sql::args(target, QStringLiteral("строка 1\nстрока 2; ')")));
                Sql::run(m_db, QStringLiteral("insert into comparsions (iTargetID, iOrComparsionID, iNodeType, vcName) values (:1, -1, 0, :2)"),
                         Sql::args(target, QStringLiteral("Сравнение")));
                for (int g = 0; g < groups; ++g) {
                    // The name holds the three loop counters: the first group, key 1, is "G1_0_0".
                    // With three groups per target, keys 1 to 3 belong to target 1 and 4 to 6 to
                    // target 2.
                    Sql::run(m_db, QStringLiteral("insert into groups (iTargetID, iCanExitFlag, vcGroupName, vcGroupCaption) values (:1, 0, :2, '')"),
                             Sql::args(target, QStringLiteral("G%1_%2_%3").arg(m).arg(t).arg(g)));
                    const qint64 group = Sql::scalar(m_db, QStringLiteral("select last_insert_rowid()")).toLongLong();
                    for (int q = 0; q < questions; ++q) {
                        Sql::run(m_db, QStringLiteral("insert into questions (iGroupID, bList, iOrder, vcQuestionType, vcQuestionMale) values (:1, 0, :2, 'single', :3)"),
                                 Sql::args(group, q, QStringLiteral("Вопрос «%1»?").arg(q)));
                        const qint64 question = Sql::scalar(m_db, QStringLiteral("select last_insert_rowid()")).toLongLong();
                        // Every answer points at scale 1, whichever motivation it is under. Keys
                        // run on across questions: with three answers each, question 1 has answers
                        // 1 to 3 and question 2 has 4 to 6.
                        for (int a = 0; a < answers; ++a)
                            Sql::run(m_db, QStringLiteral("insert into answers (iQuestionID, iScaleID, vcID, vcMale, iOrder) values (:1, 1, :2, :3, :4)"),
                                     Sql::args(question, QStringLiteral("a%1").arg(a), QStringLiteral("Ответ '%1'").arg(a), a));
                    }
                }
            }
        }
        Sql::run(m_db, QStringLiteral("insert into functions (vcFunctionName, vcFunctionCaption) values ('sum', 'Сумма')"));
        Sql::run(m_db, QStringLiteral("insert into questiontypes (vcDescr, vcType) values ('Один', 'single')"));
        transaction.commit();
    }

private slots:
    // The fixture is written before any UndoLog is installed, so it is not part of the history a
    // test sees. The tests rely on the keys that follow from these numbers: two targets per
    // motivation, three groups per target, four questions per group, three answers per question.
    void init()
    {
        m_folder = new TestFolder;
        ContentDatabase::openOrCreate(m_folder->databasePath());
        m_db = ContentDatabase::connection();
        fill(2, 3, 4, 3);
    }

    void cleanup()
    {
        // Order matters: the handle is dropped first, since Qt expects no QSqlDatabase copies in
        // use when a connection is removed, then the database is closed, and the folder object
        // goes last.
        m_db = QSqlDatabase();
        ContentDatabase::close();
        delete m_folder;
        // Lets largeCascade() call this slot itself and set up a new folder afterwards.
        m_folder = nullptr;
    }

    // Each row is a script that becomes one step. Each must change the dump, as the test refuses a
    // script that leaves it the same.
    void undoRedoRestoreExactContent_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("insert") << QStringLiteral(
            "insert into motivations (vcMotivationName, vcMotivationText) values ('Новый ''мотив''', NULL)");
        // With the sequence row gone too, numbering starts again at 1, so undo has to put back
        // both the old row and the old counter.
        QTest::newRow("insert into an emptied table resets its sequence row")
            << QStringLiteral("delete from functions; delete from sqlite_sequence where name='functions'; "
                              "insert into functions (vcFunctionName) values ('avg')");
        // The doubled quote and the "--" would break a replay that pasted values into SQL
        // unescaped. NULL is crossed both ways: fill() leaves vcTargetText NULL and it becomes
        // text, while vcMotivationText goes from text to NULL.
        QTest::newRow("update to quotes, Cyrillic and NULL") << QStringLiteral(
            "update targets set vcTargetName = 'Ц''ель \"x\" --', vcTargetText = 'ё' where iTargetID = 1;"
            "update motivations set vcMotivationText = NULL where iMotivationID = 2");
        // The new blob alternates quotes and zero bytes. Moving answer 5 to key 1000, beyond the
        // 144 in the fixture, means undo has to find the row under its new key and give back the
        // old one.
        QTest::newRow("update of a blob and of a key") << QStringLiteral(
            "update scales set vcScaleValuesList = x'27002700' where iScaleID = 1;"
            "update answers set iAnswerID = 1000 where iAnswerID = 5");
        QTest::newRow("cascade delete") << DeleteMotivation.arg(1);
        QTest::newRow("dictionary rows") << QStringLiteral(
            "insert into questiontypes (vcDescr, vcType) values ('Много', 'multiple');"
            "update functions set vcFunctionHelp = 'Справка' where iFunctionID = 1;"
            "delete from questiontypes where iQuestionTypeID = 1");
        // The row is gone at the end, so the dumps differ only through the sequence of groups,
        // which the explicit key 500 raises above the 12 keys in use.
        QTest::newRow("insert then delete of the same row in one step") << QStringLiteral(
            "insert into groups (iGroupID, iTargetID) values (500, 1); update groups set vcGroupName='x' where iGroupID=500;"
            "delete from groups where iGroupID = 500");
    }

    void undoRedoRestoreExactContent()
    {
        QFETCH(QString, script);
        UndoLog log(m_db);
        log.install();
        const QStringList before = contentDump(m_db);
        command(log, m_db, script);
        const QStringList after = contentDump(m_db);
        // Guards against a script that does nothing, for which every later comparison would pass
        // without proving anything.
        QVERIFY(after != before);
        QVERIFY(log.canUndo());
        QVERIFY(!log.canRedo());

        log.undo();
        QCOMPARE(contentDump(m_db), before);
        QVERIFY(!log.canUndo());
        QVERIFY(log.canRedo());

        log.redo();
        QCOMPARE(contentDump(m_db), after);
        // The second round replays a step that has itself been through undo and redo, so a replay
        // that recorded its own reverse wrongly shows here.
        log.undo();
        QCOMPARE(contentDump(m_db), before);
        log.redo();
        QCOMPARE(contentDump(m_db), after);
        QVERIFY(log.canUndo());
        QVERIFY(!log.canRedo());
    }

    // A step that makes a table's sequence row: undo takes the row away, and redo, whose rows
    // make it again as they go back in, leaves exactly one.
    void sequenceRowMadeByAStep()
    {
        // Both deletes come before the log is installed, so they are part of the starting state
        // and not a step.
        Sql::run(m_db, QStringLiteral("delete from functions"));
        Sql::run(m_db, QStringLiteral("delete from sqlite_sequence where name = 'functions'"));
        UndoLog log(m_db);
        log.install();
        const QStringList before = contentDump(m_db);
        command(log, m_db, QStringLiteral("insert into functions (vcFunctionName) values ('avg')"));
        const QStringList after = contentDump(m_db);
        QVERIFY(after.contains(QStringLiteral("sqlite_sequence functions=1")));
        // Twice, because a redo that added a second sequence row, or an undo that left one behind,
        // could show only on the next pass.
        for (int round = 0; round < 2; ++round) {
            log.undo();
            QCOMPARE(contentDump(m_db), before);
            log.redo();
            QCOMPARE(contentDump(m_db), after);
        }
        // The next key is the one it would have been without the history.
        command(log, m_db, QStringLiteral("insert into functions (vcFunctionName) values ('sum')"));
        // The redone row has key 1, so the next insert must get 2; a wrong counter in
        // sqlite_sequence would give another number.
        QCOMPARE(Sql::scalar(m_db, QStringLiteral("select max(iFunctionID) from functions")).toInt(), 2);
    }

    void severalStepsBackAndForth()
    {
        UndoLog log(m_db);
        log.install();
        // The order counts: the first script creates motivation 3, as the fixture uses 1 and 2,
        // and the last one puts a target under it.
        const QStringList scripts = {
            QStringLiteral("insert into motivations (vcMotivationName) values ('Третий')"),
            QStringLiteral("update questions set vcQuestionFemale = 'Ж' where iGroupID = 2"),
            DeleteMotivation.arg(2),
            QStringLiteral("insert into targets (iMotivationID, vcTargetName) values (3, 'Цель')"),
        };
        // states.at(i) is the content after the first i scripts, so four scripts give five states
        // and index 0 is the untouched fixture.
        QList<QStringList> states{contentDump(m_db)};
        for (const QString &script : scripts) {
            command(log, m_db, script);
            states << contentDump(m_db);
        }
        // Undoing script i, counted from 0, leads back to states.at(i): the first pass takes back
        // the fourth script and must match states.at(3).
        for (int i = scripts.size() - 1; i >= 0; --i) {
            log.undo();
            QCOMPARE(contentDump(m_db), states.at(i));
        }
        QVERIFY(!log.canUndo());
        log.undo(); // nothing to do is no error
        QCOMPARE(contentDump(m_db), states.at(0));
        log.redo();
        log.redo();
        QCOMPARE(contentDump(m_db), states.at(2));
        log.undo();
        QCOMPARE(contentDump(m_db), states.at(1));
        // Starts at 2 because the undo just above left the content at states.at(1).
        for (int i = 2; i <= scripts.size(); ++i) {
            log.redo();
            QCOMPARE(contentDump(m_db), states.at(i));
        }
        QVERIFY(!log.canRedo());
        log.redo();
        QCOMPARE(contentDump(m_db), states.last());
    }

    void newStepDropsRedo()
    {
        UndoLog log(m_db);
        log.install();
        const QStringList start = contentDump(m_db);
        // Touches one row and so leaves one row in the log, the 1 in the sum at the end.
        command(log, m_db, QStringLiteral("update motivations set vcMotivationName = 'A' where iMotivationID = 1"));
        const QStringList afterA = contentDump(m_db);
        command(log, m_db, QStringLiteral("update motivations set vcMotivationName = 'B' where iMotivationID = 1"));
        log.undo();
        QVERIFY(log.canRedo());
        // A step that changes nothing keeps what can be redone.
        command(log, m_db, QStringLiteral("update motivations set vcMotivationName = 'A' where iMotivationID = 1"));
        QVERIFY(log.canRedo());
        // Deletes answers 1 to 9, nine log rows. Being a real change, it drops the undone step B
        // together with its rows.
        command(log, m_db, QStringLiteral("delete from answers where iAnswerID < 10"));
        QVERIFY(!log.canRedo());
        const QStringList afterC = contentDump(m_db);
        log.undo();
        QCOMPARE(contentDump(m_db), afterA);
        log.undo();
        QCOMPARE(contentDump(m_db), start);
        QVERIFY(!log.canUndo());
        log.redo();
        log.redo();
        QCOMPARE(contentDump(m_db), afterC);
        QVERIFY(!log.canRedo());
        // Only the live steps are left in the log: A and C.
        QCOMPARE(logRows(m_db), qint64(1 + 9));
    }

    void stepWithNothingLoggedIsNoStep()
    {
        UndoLog log(m_db);
        log.install();
        log.beginStep();
        log.endStep();
        // The update fires on every target but leaves the values equal, and the delete matches no
        // row, so neither leaves anything to undo.
        command(log, m_db, QStringLiteral("update targets set vcTargetName = vcTargetName; delete from groups where iGroupID < 0"));
        command(log, m_db, QStringLiteral("select count(*) from motivations"));
        QVERIFY(!log.canUndo());
        QCOMPARE(logRows(m_db), qint64(0));

        // Nested steps are the outer one.
        const QStringList before = contentDump(m_db);
        log.beginStep();
        command(log, m_db, QStringLiteral("update groups set iCanExitFlag = 1 where iGroupID = 1"));
        command(log, m_db, QStringLiteral("update groups set iCanExitFlag = 1 where iGroupID = 2"));
        log.endStep();
        log.undo();
        QCOMPARE(contentDump(m_db), before);
        // One undo took back both inner commands and nothing is left, so they were a single step.
        QVERIFY(!log.canUndo());
    }

    void failedCommandLeavesNoPartialStep()
    {
        UndoLog log(m_db);
        log.install();
        command(log, m_db, QStringLiteral("update motivations set vcMotivationName = 'A' where iMotivationID = 1"));
        const QStringList before = contentDump(m_db);
        const qint64 rows = logRows(m_db);
        // The five deletes succeed and the sixth statement fails, so real work, and the log rows
        // it wrote, has to be rolled back.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 command(log, m_db, DeleteMotivation.arg(2) + QStringLiteral("; insert into nosuchtable values (1)")));
        QCOMPARE(contentDump(m_db), before);
        QCOMPARE(logRows(m_db), rows);
        QVERIFY(log.canUndo());
        QVERIFY(!log.canRedo());
        // A single undo reaches the original name and empties the history, so the failed command
        // added no step above the first.
        log.undo();
        QVERIFY(!log.canUndo());
        QCOMPARE(Sql::scalar(m_db, QStringLiteral("select vcMotivationName from motivations where iMotivationID = 1")).toString(),
                 QStringLiteral("Мотив 1"));

        // Without a transaction of its own, what a failed command did before it failed is one step.
        const QStringList beforeLoose = contentDump(m_db);
        log.beginStep();
        Sql::run(m_db, QStringLiteral("delete from answers where iQuestionID = 1"));
        // tryRun() reports failure by its result instead of throwing, so the test goes on to close
        // the step with the earlier delete still in place.
        QVERIFY(!Sql::tryRun(m_db, QStringLiteral("insert into nosuchtable values (1)")));
        log.endStep();
        QVERIFY(log.canUndo());
        log.undo();
        QCOMPARE(contentDump(m_db), beforeLoose);
    }

    void changesOutsideAnyStepAreAStepOfTheirOwn()
    {
        UndoLog log(m_db);
        log.install();
        int notices = 0;
        // Counts how often the history announces a change.
        log.setOnChange([&] { ++notices; });
        command(log, m_db, QStringLiteral("update motivations set vcMotivationName = 'A' where iMotivationID = 1"));
        QCOMPARE(notices, 1);
        const QStringList afterA = contentDump(m_db);
        Sql::run(m_db, QStringLiteral("update motivations set vcMotivationName = 'loose' where iMotivationID = 1"));
        Sql::run(m_db, QStringLiteral("delete from answers where iQuestionID = 2"));
        const QStringList afterLoose = contentDump(m_db);
        // beginStep() first gathers the two loose statements into one step, the second notice;
        // closing the command's own step gives the third.
        command(log, m_db, QStringLiteral("update targets set vcTargetName = 'C' where iTargetID = 1"));
        // The loose changes became a step before the command's began.
        QCOMPARE(notices, 3);
        log.undo();
        QCOMPARE(contentDump(m_db), afterLoose);
        log.undo();
        QCOMPARE(contentDump(m_db), afterA);

        // Loose changes right before an undo are what it takes back, not the step under them.
        QVERIFY(log.canRedo());
        Sql::run(m_db, QStringLiteral("update targets set vcTargetName = 'D' where iTargetID = 2"));
        // What could be redone is gone once changes were made outside any step.
        QVERIFY(!log.canRedo());
        log.undo();
        QCOMPARE(contentDump(m_db), afterA);
        // The loose step dropped the redo branch: only it can be made again.
        log.redo();
        QVERIFY(!log.canRedo());
        QCOMPARE(Sql::scalar(m_db, QStringLiteral("select vcTargetName from targets where iTargetID = 2")).toString(),
                 QStringLiteral("D"));
        // The first undo takes back 'D', the second the step that set 'A'.
        log.undo();
        log.undo();
        QCOMPARE(Sql::scalar(m_db, QStringLiteral("select vcMotivationName from motivations where iMotivationID = 1")).toString(),
                 QStringLiteral("Мотив 1"));

        // With no step left to undo, loose changes alone can be undone before any step took them.
        QVERIFY(!log.canUndo());
        const QStringList beforeE = contentDump(m_db);
        Sql::run(m_db, QStringLiteral("update scales set vcScaleName = 'E' where iScaleID = 1"));
        QVERIFY(log.canUndo());
        QVERIFY(!log.canRedo());
        log.undo();
        QCOMPARE(contentDump(m_db), beforeE);
        QVERIFY(!log.canUndo());
        QVERIFY(log.canRedo());
    }

    void undoAndRedoGiveTheStepsContext()
    {
        UndoLog log(m_db);
        log.install();
        int focus = 1;
        // Captured by reference, so each call returns the focus of that moment.
        log.setContext([&] { return QVariant(focus); });
        log.beginStep();
        Sql::run(m_db, QStringLiteral("update motivations set vcMotivationName = 'A' where iMotivationID = 1"));
        focus = 2;
        log.endStep();
        focus = 3;
        // undo() returns the value taken when the step began, 1, and redo() the one taken when it
        // ended, 2. The 3 set afterwards must not appear, which shows the context is stored with
        // the step and not asked for during replay.
        QCOMPARE(log.undo().value(), QVariant(1));
        QCOMPARE(log.redo().value(), QVariant(2));
        QCOMPARE(log.undo().value(), QVariant(1));
        QVERIFY(!log.undo()); // nothing to do
    }

    void failedUndoKeepsItsStep()
    {
        UndoLog log(m_db);
        log.install();
        command(log, m_db, DeleteMotivation.arg(1));
        const QStringList after = contentDump(m_db);
        const qint64 rows = logRows(m_db);
        // A target that cannot come back stops the undo part-way.
        Sql::run(m_db, QStringLiteral("create trigger refuse before insert on targets begin select raise(abort, 'refused'); end"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, log.undo());
        QCOMPARE(contentDump(m_db), after);
        QCOMPARE(logRows(m_db), rows);
        QVERIFY(log.canUndo());
        QVERIFY(!log.canRedo());
        Sql::run(m_db, QStringLiteral("drop trigger refuse"));
        log.undo();
        QVERIFY(log.canRedo());
        // All 144 answers are back: 2 motivations, 2 targets, 3 groups, 4 questions, 3 answers.
        QCOMPARE(Sql::scalar(m_db, QStringLiteral("select count(*) from answers")).toInt(), 2 * 2 * 3 * 4 * 3);
    }

    void suspendedRecordingLogsNothing()
    {
        UndoLog log(m_db);
        log.install();
        // The second call must add no second set of triggers, which would log each change twice
        // and give 4 rows below instead of 2.
        log.install();
        command(log, m_db, QStringLiteral("insert into functions (vcFunctionName) values ('f')"));
        QCOMPARE(logRows(m_db), qint64(2)); // the row and its sequence: the triggers are there once
        {
            // Suspending also forgets the history so far: the earlier insert can no longer be
            // undone and its rows leave the log. Steps kept across unrecorded changes would be
            // replayed on content they do not fit.
            UndoLog::Suspend suspend(log);
            QVERIFY(!log.isRecording());
            QVERIFY(!log.canUndo());
            command(log, m_db, DeleteMotivation.arg(1));
            QVERIFY(!log.canUndo());
            QCOMPARE(logRows(m_db), qint64(0));
        }
        QVERIFY(log.isRecording());
        command(log, m_db, QStringLiteral("update scales set vcScaleName = 'S'"));
        QVERIFY(log.canUndo());
    }

    // What a replay tells the views: every row it touched once, inserted, changed or removed as
    // seen from before the run, each with its holder; rows a step made and took away itself are
    // nothing to tell.
    void undoAndRedoTellTheRowsTheyChanged()
    {
        UndoLog log(m_db);
        log.install();
        command(log, m_db, QStringLiteral(
            "insert into answers (iAnswerID, iQuestionID, vcMale) values (900, 2, 'новый');"
            "update answers set vcMale = 'другой' where iAnswerID = 1;"
            "update answers set vcFemale = 'и ещё' where iAnswerID = 1;"
            "delete from answers where iAnswerID = 4;"
            "insert into groups (iGroupID, iTargetID) values (700, 1); delete from groups where iGroupID = 700"));
        // Answers 1 to 3 belong to question 1, so answer 4 is the first of question 2.
        const int questionOfFour = 2;  // 3 answers per question, keys in order

        // Puts the changes in order of table and key, so the comparison does not depend on the
        // order in which the replay reports them.
        const auto sorted = [](ContentChanges changes) {
            std::sort(changes.begin(), changes.end(), [](const ContentChange &a, const ContentChange &b) {
                return std::tie(a.table, a.key) < std::tie(b.table, b.key);
            });
            return changes;
        };
        QVERIFY(log.undo());
        QVERIFY(log.lastChanges().has_value());
        // Kinds describe the replay, not the original command: undoing the insert of 900 is a
        // Removed and undoing the delete of 4 an Inserted. Answer 1 was updated twice but appears
        // once, and group 700 not at all. The last number is the holder's key, here the question.
        QCOMPARE(sorted(*log.lastChanges()),
                 (ContentChanges{{ContentChange::Changed, QStringLiteral("answers"), 1, 1},
                                 {ContentChange::Inserted, QStringLiteral("answers"), 4, questionOfFour},
                                 {ContentChange::Removed, QStringLiteral("answers"), 900, 2}}));
        QVERIFY(log.redo());
        QCOMPARE(sorted(*log.lastChanges()),
                 (ContentChanges{{ContentChange::Changed, QStringLiteral("answers"), 1, 1},
                                 {ContentChange::Removed, QStringLiteral("answers"), 4, questionOfFour},
                                 {ContentChange::Inserted, QStringLiteral("answers"), 900, 2}}));

        // A step too wide to tell row by row says so.
        command(log, m_db, DeleteMotivation.arg(1));
        QVERIFY(log.undo());
        // The sum is 72 answers, 24 questions, 6 groups, 2 targets and 1 motivation, 105 rows.
        // Comparing with changeLimit keeps the test right on either side of the limit: a list is
        // expected only if 105 fits.
        QCOMPARE(log.lastChanges().has_value(), 2 * 3 * 4 * 3 + 2 * 3 * 4 + 2 * 3 + 2 + 1 <= UndoLog::changeLimit);
        if (log.lastChanges()) {
            const ContentChanges changes = *log.lastChanges();
            // A motivation has no holder and reports 0, while target 1 reports motivation 1.
            QVERIFY(changes.contains(ContentChange{ContentChange::Inserted, QStringLiteral("motivations"), 1, 0}));
            QVERIFY(changes.contains(ContentChange{ContentChange::Inserted, QStringLiteral("targets"), 1, 1}));
        }
    }

    // The label of a step is the first one given while it is open, as the window's edge opens the
    // step and the command inside names it; undo and redo carry it between the two lists.
    void stepsCarryTheirLabels()
    {
        UndoLog log(m_db);
        log.install();
        QCOMPARE(log.undoLabel(), QString());
        {
            // The outermost object opens the step without a label, the next one supplies it and
            // the third comes too late. Locals are destroyed in reverse order, so the outermost
            // closes last and the update belongs to one step.
            UndoLog::Step edge(log);
            UndoLog::Step named(log, QStringLiteral("переименование «Цель 0»"));
            UndoLog::Step inner(log, QStringLiteral("не это"));
            Sql::run(m_db, QStringLiteral("update targets set vcTargetName = 'T' where iTargetID = 1"));
        }
        {
            UndoLog::Step named(log, QStringLiteral("удаление группы «G1_0_0»"));
            Sql::run(m_db, QStringLiteral("delete from groups where iGroupID = 1"));
        }
        {
            // Nothing written: no step, and its label goes with it.
            UndoLog::Step named(log, QStringLiteral("ничего"));
        }
        QCOMPARE(log.undoLabel(), QStringLiteral("удаление группы «G1_0_0»"));
        QCOMPARE(log.redoLabel(), QString());
        log.undo();
        QCOMPARE(log.undoLabel(), QStringLiteral("переименование «Цель 0»"));
        QCOMPARE(log.redoLabel(), QStringLiteral("удаление группы «G1_0_0»"));
        log.undo();
        QCOMPARE(log.undoLabel(), QString());
        QCOMPARE(log.redoLabel(), QStringLiteral("переименование «Цель 0»"));
        log.redo();
        QCOMPARE(log.undoLabel(), QStringLiteral("переименование «Цель 0»"));
        // Changes outside any step are undone first, and have no name.
        Sql::run(m_db, QStringLiteral("update scales set vcScaleName = 'S'"));
        // The loose update is now what undo would take back, and it has also dropped the step that
        // could be redone, so both labels are empty.
        QCOMPARE(log.undoLabel(), QString());
        QCOMPARE(log.redoLabel(), QString());
    }

    // A column added after the triggers were made (a migration of an open file): the next install
    // makes the table's triggers again, so the new column comes back too.
    void installRemakesTriggersThatNoLongerFit()
    {
        UndoLog log(m_db);
        log.install();
        Sql::run(m_db, QStringLiteral("alter table functions add column vcFunctionExtra TEXT"));
        log.install();
        const QStringList before = contentDump(m_db);
        // Writes to the added column; triggers made for the old set of columns would not carry its
        // value back.
        command(log, m_db, QStringLiteral("update functions set vcFunctionExtra = 'новое' where iFunctionID = 1"));
        QVERIFY(log.canUndo());
        log.undo();
        QCOMPARE(contentDump(m_db), before);
        // Triggers that fit are left as they are: nothing is made twice.
        const QVariant made = Sql::scalar(m_db, QStringLiteral("select count(*) from sqlite_temp_master where type = 'trigger'"));
        log.install();
        QCOMPARE(Sql::scalar(m_db, QStringLiteral("select count(*) from sqlite_temp_master where type = 'trigger'")), made);
    }

    // Recording that cannot come back is said, not swallowed.
    void recordingThatCannotComeBackIsSaid()
    {
        UndoLog log(m_db);
        log.install();
        QStringList said;
        log.setOnRecordingLost([&said](const QString &text) { said << text; });
        {
            // The table disappears while recording is off, so the triggers cannot all be made
            // again when the scope ends. The callback must then fire once and name the table, and
            // recording stays off.
            UndoLog::Suspend suspend(log);
            Sql::run(m_db, QStringLiteral("drop table questiontypes"));
        }
        QCOMPARE(said.size(), 1);
        QVERIFY(said.first().contains(QStringLiteral("questiontypes")));
        QVERIFY(!log.isRecording());
    }

    void clearForgetsHistory()
    {
        UndoLog log(m_db);
        log.install();
        command(log, m_db, QStringLiteral("update scales set vcScaleName = 'S'"));
        command(log, m_db, QStringLiteral("update scales set vcScaleName = 'T'"));
        // Leaves one step on each side, so clear() has both an undo and a redo list to empty.
        log.undo();
        log.clear();
        QVERIFY(!log.canUndo());
        QVERIFY(!log.canRedo());
        QCOMPARE(logRows(m_db), qint64(0));
        const QStringList before = contentDump(m_db);
        // Recording goes on after clear() without another install().
        command(log, m_db, QStringLiteral("update scales set vcScaleName = 'U'"));
        log.undo();
        QCOMPARE(contentDump(m_db), before);
    }

    // Not asserted by time: the figures are printed for the record.
    void largeCascade()
    {
        // init() has already opened the small fixture, so it is taken down by hand before the
        // large one is built. The framework's own cleanup() then removes the new one.
        cleanup();
        m_folder = new TestFolder;
        ContentDatabase::openOrCreate(m_folder->databasePath());
        m_db = ContentDatabase::connection();
        fill(25, 100, 10, 5); // per motivation 2,500 groups, 25,000 questions, 125,000 answers
        UndoLog log(m_db);
        log.install();
        const QStringList before = contentDump(m_db);
        QElapsedTimer timer;
        timer.start();
        // The script deletes 1 + 25 + 2,500 + 25,000 + 125,000 = 152,526 rows in one step.
        command(log, m_db, DeleteMotivation.arg(1));
        const qint64 deleted = timer.restart();
        const QStringList after = contentDump(m_db);
        // Restarted after the dump, so reading the whole database is not counted as undo time; the
        // same is done before the redo.
        timer.restart();
        log.undo();
        const qint64 undone = timer.restart();
        QCOMPARE(contentDump(m_db), before);
        timer.restart();
        log.redo();
        const qint64 redone = timer.elapsed();
        QCOMPARE(contentDump(m_db), after);
        qInfo("cascade of %lld rows: delete %lld ms, undo %lld ms, redo %lld ms",
              static_cast<long long>(logRows(m_db)), static_cast<long long>(deleted), static_cast<long long>(undone),
              static_cast<long long>(redone));
    }
};

// Runs the tests under QCoreApplication, without a GUI. The moc file is included below because a
// class with Q_OBJECT declared in a .cpp needs its generated code in the same translation unit.
QTEST_GUILESS_MAIN(TestUndoLog)
#include "tst_undolog.moc"
