/*
 * Exercises the SQLite content database from the bare file up to the workspace: the schema a new
 * file gets, how old files are brought up to date, which files are refused, and how levels,
 * transactions and bound values behave. Most tests build a file in a TestFolder, run the start
 * code once or several times, and read the file back with raw SQL. ContentDatabase works on one
 * shared connection, so tests that open it directly also close it before they end. Messages to the
 * user go to ScriptedPrompts, whose list of asked texts is then compared.
 */
#include "core/scheme/schemelevels.h"
#include "core/editor/tmotivationcontroller.h"
#include "scriptedprompts.h"
#include "core/workspace/workspace.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlTableModel>
#include <QtTest>

namespace {

// The schema as the file must hold it, written out independently of the code that makes it:
// table -> its columns in order.
const QList<QPair<QString, QString>> ExpectedColumns = {
    {"motivations", "iMotivationID vcIfChecked vcMotivationName vcMotivationText"},
    {"targets", "iTargetID iMotivationID vcTargetName vcTargetText"},
    {"groups", "iGroupID iTargetID iCanExitFlag iCommunity vcGroupName vcGroupCaption vcGroupText"},
    {"questions", "iQuestionID iGroupID iQListID bList iOrder iCommunity vcQuestionType vcQuestionMale vcQuestionFemale"},
    {"answers", "iAnswerID iQuestionID iGotoGroupID iScaleID vcID vcMale vcFemale vcGoto iOrder vcIfChecked"},
    {"scales", "iScaleID iMotivationID vcScaleName vcScaleCaption vcScaleType vcScaleGroup vcHighRangeMin "
               "vcHighRangeMax vcAvgRangeMin vcAvgRangeMax vcLowRangeMin vcLowRangeMax vcScaleValuesList"},
    {"interpretations", "iInterpretationID iTargetID vcType vcText vcName vcMarkScale vcVisible vcFunc vcArgs"},
    {"comparsions", "iComparsionID iTargetID iOrComparsionID iNodeType vcName vcText vcMarkScale vcVisible vcFunc "
                    "vcArgs vcEvaluate vcYes vcNo"},
    {"functions", "iFunctionID vcFunctionName vcFunctionCaption vcFunctionHelp"},
    {"questiontypes", "iQuestionTypeID vcDescr vcType"},
    {"answersets", "iAnswerSetID vcSetName iOrder vcID vcMale vcFemale vcIfChecked vcGoto iScaleID"},
};

// index name -> "table(column)" with " nocase" for case-insensitive ones.
const QStringList ExpectedIndexes = {
    "motivations_idxiMotivationID motivations(iMotivationID)",
    "motivations_idxvcIfChecked motivations(vcIfChecked) nocase",
    "motivations_idxvcMotivationName motivations(vcMotivationName) nocase",
    "motivations_idxvcMotivationText motivations(vcMotivationText) nocase",
    "targets_idxiTargetID targets(iTargetID)",
    "targets_idxiMotivationID targets(iMotivationID)",
    "targets_idxvcTargetName targets(vcTargetName)",
    "targets_idxvcTargetText targets(vcTargetText)",
    "groups_idxiGroupID groups(iGroupID)",
    "groups_idxiTargetID groups(iTargetID)",
    "groups_idxiCanExitFlag groups(iCanExitFlag)",
    "groups_idxvcGroupName groups(vcGroupName) nocase",
    "groups_idxvcGroupText groups(vcGroupText) nocase",
    "questions_idxiQuestionID questions(iQuestionID)",
    "questions_idxiGroupID questions(iGroupID)",
    "questions_idxiQListID questions(iQListID)",
    "questions_idxiOrder questions(iOrder)",
    "questions_idxvcQuestionType questions(vcQuestionType)",
    "questions_idxvcQuestionMale questions(vcQuestionMale)",
    "questions_idxvcQuestionFemale questions(vcQuestionFemale)",
    "answers_idxiAnswerID answers(iAnswerID)",
    "answers_idxiQuestionID answers(iQuestionID)",
    "answers_idxiGotoGroupID answers(iGotoGroupID)",
    "answers_idxiScaleID answers(iScaleID)",
    "answers_idxvcID answers(vcID)",
    "scales_idxiScaleID scales(iScaleID)",
    "scales_idxiMotivationID scales(iMotivationID)",
    "scales_idxvcScaleName scales(vcScaleName)",
    "scales_idxvcScaleCaption scales(vcScaleCaption)",
    "scales_idxvcScaleType scales(vcScaleType)",
    "scales_idxvcScaleGroup scales(vcScaleGroup)",
    "interpretations_idxiInterpretationID interpretations(iInterpretationID)",
    "interpretations_idxiTargetID interpretations(iTargetID)",
    "interpretations_idxvcType interpretations(vcType) nocase",
    "interpretations_idxvcText interpretations(vcText) nocase",
    "interpretations_idxvcName interpretations(vcName) nocase",
    "interpretations_idxvcMarkScale interpretations(vcMarkScale) nocase",
    "interpretations_idxvcVisible interpretations(vcVisible) nocase",
    "interpretations_idxvcFunc interpretations(vcFunc) nocase",
    "interpretations_idxvcArgs interpretations(vcArgs) nocase",
    "comparsions_idxiComparsionID comparsions(iComparsionID)",
    "comparsions_idxiTargetID comparsions(iTargetID)",
    "comparsions_idxiOrComparsionID comparsions(iOrComparsionID)",
    "comparsions_idxiNodeType comparsions(iNodeType)",
    "comparsions_idxvcName comparsions(vcName) nocase",
    "comparsions_idxvcText comparsions(vcText) nocase",
    "comparsions_idxvcMarkScale comparsions(vcMarkScale) nocase",
    "comparsions_idxvcVisible comparsions(vcVisible) nocase",
    "comparsions_idxvcFunc comparsions(vcFunc) nocase",
    "comparsions_idxvcArgs comparsions(vcArgs) nocase",
    "comparsions_idxvcEvaluatee comparsions(vcEvaluate) nocase",
    "comparsions_idxvcYes comparsions(vcYes)",
    "comparsions_idxvcNo comparsions(vcNo)",
    "functions_idxiFunctionID functions(iFunctionID)",
    "functions_idxvcFunctionName functions(vcFunctionName) nocase",
    "functions_idxvcFunctionCaption functions(vcFunctionCaption) nocase",
    "functions_idxvcFunctionHelp functions(vcFunctionHelp) nocase",
    "questiontypes_idxiQuestionTypeID questiontypes(iQuestionTypeID)",
    "questiontypes_idxvcDescr questiontypes(vcDescr) nocase",
    "questiontypes_idxvcType questiontypes(vcType) nocase",
    "answersets_idxvcSetName answersets(vcSetName) nocase",
};

// sqlite_sequence is left out because SQLite makes it by itself once a table uses AUTOINCREMENT.
// Ordering by rowid gives the order of creation, so a comparison of the whole list checks that
// order too.
QStringList tablesIn(const QString &file)
{
    return TestFolder::rows(file, "select name from sqlite_master where type='table' and name <> 'sqlite_sequence' "
                                  "order by rowid");
}

// The names come in the order of the table's columns. ALTER TABLE puts an added column last, so
// the joined text also shows whether a column was there from the start or came in by migration. A
// table that does not exist gives an empty string.
QString columnsOf(const QString &file, const QString &table)
{
    QStringList names;
    for (const QString &row : TestFolder::rows(file, QString("select name from pragma_table_info('%1')").arg(table)))
        names << row;
    return names.join(' ');
}

// Rebuilds the notation of ExpectedIndexes from the SQL text SQLite keeps for each index. For
// example, an index on "groups(vcGroupName COLLATE NOCASE)" becomes "groups(vcGroupName) nocase"
// after its name. This reads one column per index; of several it would keep the first word alone.
QStringList indexesIn(const QString &file)
{
    QStringList result;
    for (const QString &row : TestFolder::rows(file, "select name, tbl_name, sql from sqlite_master where type='index' "
                                                     "order by rowid")) {
        const QStringList parts = row.split('|');
        const QString sql = parts.at(2);
        const int open = sql.indexOf('('), close = sql.lastIndexOf(')');
        // Takes what lies between the outer brackets: in "t(ab)" they stand at 1 and 4, so this is
        // mid(2, 2), "ab".
        QString column = sql.mid(open + 1, close - open - 1).trimmed();
        // Must be asked before the next line, which keeps the first word and so cuts the collation
        // off.
        const bool nocase = column.contains("COLLATE NOCASE");
        column = column.section(' ', 0, 0);
        result << QString("%1 %2(%3)%4").arg(parts.at(0), parts.at(1), column, nocase ? " nocase" : "");
    }
    return result;
}

// Stands for one run of the program: open, then close, so that the next call opens the file
// afresh. The outcome is dropped because callers judge by what the file holds, and a DatabaseError
// goes through to the test and fails it.
void openAndMigrate(const QString &file)
{
    ContentDatabase::openOrCreate(file);
    ContentDatabase::close();
}

// An old file: groups without vcGroupCaption and iCommunity, answers without iOrder, questions
// without iCommunity; one row in each so the new columns can be seen to come in as NULL.
void makeLegacyFile(const QString &file, const QString &sysScript)
{
    // sysScript comes last, after a closing semicolon, so it may be empty or hold several
    // statements of its own.
    TestFolder::exec(file,
                     "CREATE TABLE groups (iGroupID INTEGER PRIMARY KEY AUTOINCREMENT, iTargetID INTEGER, "
                     "iCanExitFlag INTEGER, vcGroupName VARCHAR(200), vcGroupText VARCHAR(200));"
                     "CREATE TABLE answers (iAnswerID INTEGER PRIMARY KEY AUTOINCREMENT, iQuestionID INTEGER, vcID VARCHAR(100));"
                     "CREATE TABLE questions (iQuestionID INTEGER PRIMARY KEY AUTOINCREMENT, iGroupID INTEGER, "
                     "vcQuestionMale VARCHAR(255), vcQuestionFemale VARCHAR(255));"
                     "insert into groups (iTargetID, vcGroupText) values (1, 'Старая группа');"
                     "insert into answers (iQuestionID, vcID) values (1, 'a1');"
                     "insert into questions (iGroupID, vcQuestionMale) values (1, 'Вопрос');"
                     + sysScript);
}

}

// The slots share no fixture: each one that needs a file makes its own TestFolder on the stack.
// What they do share is the static ContentDatabase connection, so a new slot that opens it must
// close it again, or the next slot starts with a file that is not its own.
class TestStore : public QObject
{
    Q_OBJECT

private slots:
    void firstStartCreatesTheSchemaWithoutVersion();
    void secondStartWritesTheCurrentVersion();
    // QtTest does not count a slot ending in _data as a test. It runs it before its namesake,
    // which is then called once for each row.
    void migrationOfOldFiles_data();
    void migrationOfOldFiles();
    void versionAboveCurrentIsLeftAlone();
    void failedStepIsNotRetried();
    void garbageFileFailsTheControllerAndStaysUntouched();
    void newFileThatCannotBeMadeShowsTheEngineText();
    void exportFolderThatCannotBeMadeIsReportedAndStartGoesOn();
    void pendingDictionaryEditsArePosted();
    void newDatabaseOffersTheKnownQuestionTypes();
    void controllerWithoutConnectionWarns();
    void levelsOpenChildrenOfOneParent();
    void transactionKeepsOnlyWhatIsCommitted();
    void argsBindInOrder();
    void preparedStatementsKeepTheirMeaning();
    void filesThatAreNoTestYet_data();
    void filesThatAreNoTestYet();
};

void TestStore::firstStartCreatesTheSchemaWithoutVersion()
{
    TestFolder folder;
    QCOMPARE(ContentDatabase::openOrCreate(folder.databasePath()), ContentDatabase::Outcome::Created);
    ContentDatabase::close();

    QStringList expectedTables;
    for (const auto &[table, columns] : ExpectedColumns)
        expectedTables << table;
    // Comparing the whole list also proves that there is no sys table: a first start records no
    // version and leaves that to the second.
    QCOMPARE(tablesIn(folder.databasePath()), expectedTables);
    for (const auto &[table, columns] : ExpectedColumns)
        QCOMPARE(columnsOf(folder.databasePath(), table), columns);
    QCOMPARE(indexesIn(folder.databasePath()), ExpectedIndexes);

    // The integer default of iQListID is declared as quoted text and reads back as -1.
    TestFolder::exec(folder.databasePath(), "insert into questions (iGroupID) values (7)");
    // The + 0 makes SQLite calculate, so the result is a number however the quoted default is
    // stored.
    QCOMPARE(TestFolder::rows(folder.databasePath(), "select iQListID + 0 from questions"), QStringList{"-1"});
}

void TestStore::secondStartWritesTheCurrentVersion()
{
    TestFolder folder;
    openAndMigrate(folder.databasePath());
    // The file was created a moment ago with the current schema, yet it counts as one to migrate,
    // because without a sys table the start finds no version in it. This run writes version 3.
    QCOMPARE(ContentDatabase::openOrCreate(folder.databasePath()), ContentDatabase::Outcome::Migrated);
    ContentDatabase::close();
    QCOMPARE(TestFolder::rows(folder.databasePath(), "select vcParam, vcValue from sys"), QStringList{"dbver|3"});
    // A third start changes nothing.
    openAndMigrate(folder.databasePath());
    QCOMPARE(TestFolder::rows(folder.databasePath(), "select vcParam, vcValue from sys"), QStringList{"dbver|3"});
    // After three starts each index is still there once and in its first order.
    QCOMPARE(indexesIn(folder.databasePath()), ExpectedIndexes);
}

void TestStore::migrationOfOldFiles_data()
{
    QTest::addColumn<QString>("sysScript");
    QTest::addColumn<QString>("groupColumns");
    QTest::addColumn<QString>("answerColumns");
    QTest::addColumn<QString>("questionColumns");

    // Added columns stand at the end, in the order in which the steps add them: vcGroupCaption,
    // then iCommunity. In a newly created groups table iCommunity is fourth, so these texts fit a
    // migrated table and not a created one.
    const QString allGroups = "iGroupID iTargetID iCanExitFlag vcGroupName vcGroupText vcGroupCaption iCommunity";
    const QString allAnswers = "iAnswerID iQuestionID vcID iOrder";
    const QString allQuestions = "iQuestionID iGroupID vcQuestionMale vcQuestionFemale iCommunity";

    // This row and the next three expect the same columns: with no sys table, no dbver row, "0" or
    // "abc", the file is treated as version 0 and gets both steps.
    QTest::newRow("no sys table: both steps") << "" << allGroups << allAnswers << allQuestions;
    QTest::newRow("version 0: both steps")
        << "create table sys (vcParam varchar(100), vcValue varchar(100)); insert into sys values ('dbver', '0')"
        << allGroups << allAnswers << allQuestions;
    QTest::newRow("version not a number: both steps")
        << "create table sys (vcParam varchar(100), vcValue varchar(100)); insert into sys values ('dbver', 'abc')"
        << allGroups << allAnswers << allQuestions;
    QTest::newRow("sys without dbver row: both steps")
        << "create table sys (vcParam varchar(100), vcValue varchar(100)); insert into sys values ('other', 'x')"
        << allGroups << allAnswers << allQuestions;
    // Migration goes by the recorded number, not by what the tables hold. At version 1 the first
    // step counts as done, so vcGroupCaption, iOrder and the iCommunity of questions stay out
    // although this file lacks them. Just the later step runs and adds iCommunity to groups.
    QTest::newRow("version 1: only the groups community")
        << "create table sys (vcParam varchar(100), vcValue varchar(100)); insert into sys values ('dbver', '1')"
        << "iGroupID iTargetID iCanExitFlag vcGroupName vcGroupText iCommunity"
        << "iAnswerID iQuestionID vcID"
        << "iQuestionID iGroupID vcQuestionMale vcQuestionFemale";
}

void TestStore::migrationOfOldFiles()
{
    QFETCH(QString, sysScript);
    QFETCH(QString, groupColumns);
    QFETCH(QString, answerColumns);
    QFETCH(QString, questionColumns);

    TestFolder folder;
    const QString file = folder.databasePath();
    makeLegacyFile(file, sysScript);
    // A single start must take the file all the way to version 3, whichever version it begins
    // with.
    openAndMigrate(file);

    QCOMPARE(columnsOf(file, "groups"), groupColumns);
    QCOMPARE(columnsOf(file, "answers"), answerColumns);
    QCOMPARE(columnsOf(file, "questions"), questionColumns);
    QCOMPARE(TestFolder::rows(file, "select vcValue from sys where vcParam = 'dbver'"), QStringList{"3"});
    // Existing rows keep their data and get NULL in the new columns.
    QCOMPARE(TestFolder::rows(file, "select vcGroupText, iCommunity from groups"), QStringList{"Старая группа|NULL"});
}

// Version 5 is above the 3 this code writes. The start neither refuses such a file nor lowers its
// number, and it adds none of the columns the old tables lack. Opening it must leave it fit for
// the program that wrote the 5.
void TestStore::versionAboveCurrentIsLeftAlone()
{
    TestFolder folder;
    makeLegacyFile(folder.databasePath(),
                   "create table sys (vcParam varchar(100), vcValue varchar(100)); insert into sys values ('dbver', '5')");
    openAndMigrate(folder.databasePath());
    QCOMPARE(TestFolder::rows(folder.databasePath(), "select vcValue from sys"), QStringList{"5"});
    QCOMPARE(columnsOf(folder.databasePath(), "groups"), QString("iGroupID iTargetID iCanExitFlag vcGroupName vcGroupText"));
}

void TestStore::failedStepIsNotRetried()
{
    // No groups table at all: step 1's groups column cannot be added, yet the version moves on,
    // and a groups table made later is not touched by later starts.
    TestFolder folder;
    const QString file = folder.databasePath();
    TestFolder::exec(file, "CREATE TABLE answers (iAnswerID INTEGER PRIMARY KEY, iQuestionID INTEGER)");
    openAndMigrate(file);
    QCOMPARE(TestFolder::rows(file, "select vcValue from sys"), QStringList{"3"});
    // One failed statement does not stop the rest of its step: iOrder still arrives in answers
    // although groups could not be altered.
    QCOMPARE(columnsOf(file, "answers"), QString("iAnswerID iQuestionID iOrder"));

    TestFolder::exec(file, "CREATE TABLE groups (iGroupID INTEGER PRIMARY KEY)");
    openAndMigrate(file);
    // With 3 on record the steps do not run again, so the new table keeps its single column. The
    // number says that the steps were run, not that each statement in them worked.
    QCOMPARE(columnsOf(file, "groups"), QString("iGroupID"));
}

void TestStore::garbageFileFailsTheControllerAndStaysUntouched()
{
    TestFolder folder;
    QByteArray garbage;
    // A fixed pattern, so that each run sees the same file: the bytes begin 11, 48, 85. As 37 is
    // odd, each block of 256 holds each byte value once. The start is not the "SQLite format 3"
    // text that a database file must begin with.
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 37 + 11) % 256));
    {
        // The inner scope closes the file, so all 4096 bytes are on disk before the workspace
        // opens it.
        QFile f(folder.databasePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }

    ScriptedPrompts prompts;
    {
        // The scope destroys the workspace before the file is read back, so anything it might
        // still write on its way out would be noticed too.
        Workspace workspace(prompts, folder.path(), ExportSettingsStore(folder.file("settings.ini")));
        // Opening reports success even on garbage. The failure shows up in InitControllers(),
        // which must return false, give one message and leave no controller behind, so callers
        // have to check both results.
        QVERIFY(workspace.OpenOrCreateDatabase());
        QVERIFY(!workspace.InitControllers());
        QVERIFY(workspace.Controller() == nullptr);
    }
    QCOMPARE(prompts.asked,
             QStringList{"error|Ошибка|Ошибка инициализации контроллеров. Возможно, неверная версия базы данных."});

    QFile f(folder.databasePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compared byte for byte: a failed start must not put a version or a table into a file it
    // could not read.
    QCOMPARE(f.readAll(), garbage);
}

void TestStore::newFileThatCannotBeMadeShowsTheEngineText()
{
    TestFolder folder;
    ScriptedPrompts prompts;
    // The folder the file should go in does not exist.
    Workspace workspace(prompts, folder.file("missing/deeper"), ExportSettingsStore(folder.file("settings.ini")));
    // SQLite makes a missing file but not the folders above it, so the open itself fails.
    QVERIFY(!workspace.OpenOrCreateDatabase());
    QCOMPARE(prompts.asked.size(), 1);
    // The words after the second bar come from the database engine and may differ between its
    // versions. The test therefore fixes the beginning and asks just that some reason follows it.
    QVERIFY2(prompts.asked.first().startsWith("error|Ошибка|"), qPrintable(prompts.asked.first()));
    QVERIFY(prompts.asked.first().size() > QString("error|Ошибка|").size());
}

void TestStore::exportFolderThatCannotBeMadeIsReportedAndStartGoesOn()
{
    TestFolder folder;
    // A plain file takes the name the folder needs. This makes the creation fail whatever rights
    // the user running the tests has, which removing write permission would not do for root.
    QFile blocker(folder.file("export"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    {
        ScriptedPrompts prompts;
        Workspace workspace(prompts, folder.path(), ExportSettingsStore(folder.file("settings.ini")));
        QCOMPARE(workspace.exportFolder(), folder.file("export"));
        QVERIFY(!workspace.prepareExportFolder());
        QCOMPARE(prompts.asked, QStringList{"error|Ошибка|Ошибка создания локальной папки для экспорта."});
        // A missing export folder is reported but is not fatal: the same workspace must still open
        // its database and build its controllers.
        QVERIFY(workspace.OpenOrCreateDatabase());
        QVERIFY(workspace.InitControllers());
    }

    // An existing folder is left as it is, without a word.
    ScriptedPrompts quiet;
    TestFolder other;
    QVERIFY(QDir(other.path()).mkdir("export"));
    Workspace again(quiet, other.path(), ExportSettingsStore(other.file("settings.ini")));
    QVERIFY(again.prepareExportFolder());
    QVERIFY(quiet.asked.isEmpty());
}

void TestStore::pendingDictionaryEditsArePosted()
{
    TestFolder folder;
    // The database is made beforehand on purpose. In a file the workspace creates itself the known
    // question types are filled in, and the dictionary would then hold more than the one "single"
    // row expected at the end.
    folder.makeDatabase();
    ScriptedPrompts prompts;
    {
        Workspace workspace(prompts, folder.path(), ExportSettingsStore(folder.file("settings.ini")));
        QVERIFY(workspace.OpenOrCreateDatabase());
        QVERIFY(workspace.InitControllers());
        workspace.bindDictionaryTables();
        QSqlTableModel *functions = workspace.tblFuncEditor();
        QVERIFY(functions->select());
        QVERIFY(functions->insertRow(0));
        // The models keep an inserted row in memory until it is submitted, so these values are not
        // in the file yet. Columns are looked up by name, which keeps the test independent of
        // their order.
        functions->setData(functions->index(0, functions->fieldIndex("vcFunctionName")), "Sum");
        functions->setData(functions->index(0, functions->fieldIndex("vcFunctionCaption")), "Сумма");
        QSqlTableModel *types = workspace.tblQuestionTypes();
        QVERIFY(types->select());
        QVERIFY(types->insertRow(0));
        types->setData(types->index(0, types->fieldIndex("vcType")), "single");
        // Nothing reached the file while the rows are still being edited.
        QCOMPARE(TestFolder::rows(folder.databasePath(), "select count(*) from functions"), QStringList{"0"});
        // One call must post the pending rows of both models, and it has to come while the
        // workspace that owns the models' connection is still alive. Without it the edits would be
        // lost with the workspace.
        workspace.postDictionaryEdits();
    }
    QCOMPARE(TestFolder::rows(folder.databasePath(), "select vcFunctionName, vcFunctionCaption from functions"),
             QStringList{"Sum|Сумма"});
    QCOMPARE(TestFolder::rows(folder.databasePath(), "select vcType from questiontypes"), QStringList{"single"});
    QVERIFY(prompts.asked.isEmpty());
}

void TestStore::newDatabaseOffersTheKnownQuestionTypes()
{
    // Listed in the order of vcType, as the query below sorts them. A shorter text comes before a
    // longer one that begins with it, so "enum" stands before "enum-multiple".
    const QStringList known{"click-range|Диапазон значений", "enum|Выбор из списка",
                            "enum-multiple|Множественный выбор из списка", "multiple|Несколько выборов",
                            "single|Один выбор", "value|Значение", "value-bar[1..10]|Несколько значений от 1 до 10"};
    // One folder has no database file, so the workspace creates it. The other already has one,
    // with a single question type of its own, so it is no longer a new database.
    TestFolder fresh, existing;
    existing.makeDatabase();
    TestFolder::exec(existing.databasePath(), "insert into questiontypes (vcType, vcDescr) values ('own', 'Свой')");
    for (TestFolder *folder : {&fresh, &existing}) {
        ScriptedPrompts prompts;
        Workspace workspace(prompts, folder->path(), ExportSettingsStore(folder->file("settings.ini")));
        // Opening is enough to fill the dictionary: no controllers are built here, and the user is
        // not asked anything.
        QVERIFY(workspace.OpenOrCreateDatabase());
        QVERIFY(prompts.asked.isEmpty());
    }
    QCOMPARE(TestFolder::rows(fresh.databasePath(), "select vcType, vcDescr from questiontypes order by vcType"), known);
    // The author's own dictionary is theirs: nothing is added to it, even when it lacks them.
    QCOMPARE(TestFolder::rows(existing.databasePath(), "select vcType, vcDescr from questiontypes"),
             QStringList{"own|Свой"});
}

// An invalid connection does not make the constructor throw. It warns once and leaves a controller
// that can still be asked and says that it is empty.
void TestStore::controllerWithoutConnectionWarns()
{
    ScriptedPrompts prompts;
    TMotivationController controller(QSqlDatabase(), prompts);
    QVERIFY(controller.isEmpty());
    QCOMPARE(prompts.asked, QStringList{"warning|Внимание|Попытка создания контроллера мотивации с пустой базой данных!"});
}

void TestStore::levelsOpenChildrenOfOneParent()
{
    TestFolder folder;
    ContentDatabase::openOrCreate(folder.databasePath());
    // The rows are mixed on purpose. In a new file the motivations get the ids 1 and 2, and T-b of
    // motivation 1 lies between the two targets of motivation 2. The question to be shown second
    // is inserted first. A missing filter or sort order would therefore change the results below.
    TestFolder::exec(folder.databasePath(),
                     "insert into motivations (vcMotivationText) values ('M1');"
                     "insert into motivations (vcMotivationText) values ('M2');"
                     "insert into targets (iMotivationID, vcTargetText) values (2, 'T-a');"
                     "insert into targets (iMotivationID, vcTargetText) values (1, 'T-b');"
                     "insert into targets (iMotivationID, vcTargetText) values (2, 'T-c');"
                     "insert into questions (iGroupID, iOrder, vcQuestionMale) values (5, 2, 'second');"
                     "insert into questions (iGroupID, iOrder, vcQuestionMale) values (5, 1, 'first');"
                     "insert into questions (iGroupID, iOrder, vcQuestionMale) values (6, 0, 'other')");
    {
        // The queries inside SchemeLevels use the connection, so the object must be gone before
        // close() is called after this block.
        SchemeLevels levels(ContentDatabase::connection());
        QCOMPARE(levels.OpenLevel(1).value("vcMotivationText").toString(), QString("M1"));

        // Opening a level leaves its query on the first row already. The current row is therefore
        // read before next() is called; a plain while loop on next() would lose it. A query
        // without rows is not valid and gives an empty list.
        auto texts = [](QSqlQuery &q, const char *column) {
            QStringList out;
            if (q.isValid()) {
                do
                    out << q.value(column).toString();
                while (q.next());
            }
            return out;
        };
        levels.OpenChildren(2, 2);
        QCOMPARE(texts(levels.query(2), "vcTargetText"), (QStringList{"T-a", "T-c"}));
        levels.OpenChildren(4, 5);
        // Sorted by iOrder, not by insertion: "first" has 1 and "second" has 2. The question of
        // group 6 must not appear.
        QCOMPARE(texts(levels.query(4), "vcQuestionMale"), (QStringList{"first", "second"}));
        levels.OpenChildren(3, 99);
        // No row has the parent 99. That is no error: the level is open but stands on no row.
        QVERIFY(!levels.query(3).isValid());
        // Opening a level puts it on its first row, like opening its children does.
        levels.OpenLevel(4);
        QVERIFY(levels.query(4).isValid());
        // OpenLevel() drops the parent 5 set above and shows the whole table. "other" belongs to
        // group 6 and has iOrder 0, below 1 and 2, so it comes first.
        QCOMPARE(levels.query(4).value("vcQuestionMale").toString(), QString("other"));
    }
    ContentDatabase::close();
}

void TestStore::transactionKeepsOnlyWhatIsCommitted()
{
    TestFolder folder;
    ContentDatabase::openOrCreate(folder.databasePath());
    const QSqlDatabase db = ContentDatabase::connection();
    {
        // Leaves the scope without commit(), so the destructor must take the insert back.
        Sql::Transaction transaction(db);
        Sql::exec(db, "insert into motivations (vcMotivationText) values ('left')");
    }
    try {
        Sql::Transaction transaction(db);
        // This insert succeeds and the next one throws. Unwinding destroys the transaction, which
        // has to undo the good statement as well.
        Sql::exec(db, "insert into motivations (vcMotivationText) values ('thrown')");
        Sql::exec(db, "insert into no_such_table values (1)");
        transaction.commit();
        // Reached just when the statement above did not throw; without this line such a run would
        // pass unnoticed.
        QFAIL("the statement on a missing table must throw");
    } catch (const DatabaseError &) {
    }
    {
        Sql::Transaction transaction(db);
        Sql::exec(db, "insert into motivations (vcMotivationText) values ('kept')");
        transaction.commit();
    }
    // Only the committed row is there, and the connection is out of every transaction again.
    QCOMPARE(TestFolder::rows(folder.databasePath(), "select vcMotivationText from motivations"), QStringList{"kept"});
    // SQLite does not nest transactions and refuses to begin one while another is open. Beginning
    // here shows that the rollbacks and the commit above each ended theirs.
    Sql::Transaction another(db);
    another.commit();
    ContentDatabase::close();
}

void TestStore::argsBindInOrder()
{
    TestFolder folder;
    ContentDatabase::openOrCreate(folder.databasePath());
    const QSqlDatabase db = ContentDatabase::connection();
    // Placeholders out of order and one used twice still take the values by their number.
    QCOMPARE(Sql::scalar(db, "select :2 || '-' || :1 || '-' || :2", Sql::args(QString("a"), 7)).toString(),
             QString("7-a-7"));
    // The last two placeholders are swapped: iCanExitFlag takes :4, which is 1, and iGroupID takes
    // :3, which is 5. Binding by position would store them the other way round.
    Sql::exec(db, "insert into groups (vcGroupText, vcGroupName, iCanExitFlag, iGroupID) values (:1, :2, :4, :3)",
              Sql::args(QString("t"), QString("n"), 5, 1));
    QCOMPARE(TestFolder::rows(folder.databasePath(), "select iGroupID, vcGroupText, vcGroupName, iCanExitFlag from groups"),
             QStringList{"5|t|n|1"});
    ContentDatabase::close();
}

// The statements kept prepared on the connection bind and read values as a fresh query does:
// null values of any type are NULL, a NULL read is a value (a row was there), text stays text,
// and a second statement in one text is refused rather than left unrun.
void TestStore::preparedStatementsKeepTheirMeaning()
{
    TestFolder folder;
    ContentDatabase::openOrCreate(folder.databasePath());
    {
        // The handle lives in an inner scope so that no copy of it is left when the connection is
        // closed below.
        const QSqlDatabase db = ContentDatabase::connection();
        // The five values are an id, a null int, a null string, an empty string and digits with
        // leading zeros. A null string and an empty one look alike to most Qt code, but they must
        // reach the file as NULL and ''.
        Sql::exec(db, "insert into questions (iQuestionID, iCommunity, vcQuestionMale, vcQuestionFemale, vcQuestionType) "
                      "values (:1, :2, :3, :4, :5)",
                  Sql::args(1, QVariant(QMetaType::fromType<int>()), QString(), QString(""), QStringLiteral("0012")));
        // quote() shows how a value is stored: NULL stands bare and text stands in quotes. So NULL
        // differs visibly from '', and '0012' is seen to be text, not the number 12.
        QCOMPARE(TestFolder::rows(folder.databasePath(), "select quote(iCommunity), quote(vcQuestionMale), "
                                                         "quote(vcQuestionFemale), quote(vcQuestionType) from questions"),
                 QStringList{"NULL|NULL|''|'0012'"});
        // Callers can tell three cases apart: a value, a row that holds NULL (valid but null) and
        // no row at all (not valid), as for id 2 below.
        const QVariant null = Sql::scalar(db, "select iCommunity from questions where iQuestionID = :1", Sql::args(1));
        QVERIFY(null.isValid());
        QVERIFY(null.isNull());
        QVERIFY(!Sql::scalar(db, "select iCommunity from questions where iQuestionID = :1", Sql::args(2)).isValid());
        QCOMPARE(Sql::scalar(db, "select vcQuestionType from questions").toString(), QStringLiteral("0012"));
        // 1 * 2.5 must keep its fraction and not come back as an integer.
        QCOMPARE(Sql::scalar(db, "select iQuestionID * 2.5 from questions").toDouble(), 2.5);
        // SQLite prepares the first statement of a text and leaves the rest unread, so the second
        // delete would be skipped without a word. The refusal must also come before the first one
        // runs, which the count of 1 below confirms.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Sql::exec(db, "delete from questions; delete from answers"));
        QCOMPARE(TestFolder::rows(folder.databasePath(), "select count(*) from questions"), QStringList{"1"});
    }
    // The statements go with the connection; the same texts run on the next one.
    ContentDatabase::close();
    ContentDatabase::openOrCreate(folder.databasePath());
    {
        const QSqlDatabase db = ContentDatabase::connection();
        // The same text as before the reopening. A statement kept from the closed connection could
        // not run here, so it has to be prepared again.
        QVERIFY(Sql::scalar(db, "select iCommunity from questions where iQuestionID = :1", Sql::args(1)).isNull());
        Sql::exec(db, "delete from questions where iQuestionID = :1", Sql::args(1));
        QCOMPARE(TestFolder::rows(folder.databasePath(), "select count(*) from questions"), QStringList{"0"});
    }
    ContentDatabase::close();
}

// What an existing path holds decides what the start makes of it: an empty file or one without
// a table is a new database; another program's database or a folder is refused, by name, and
// nothing is written to it.
void TestStore::filesThatAreNoTestYet_data()
{
    // shape is a word that the test turns into something on disk at the database path; usable says
    // whether the start must accept it.
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("usable");
    QTest::newRow("0-byte file") << "empty" << true;
    QTest::newRow("SQLite file without tables") << "no tables" << true;
    QTest::newRow("only the version, from an earlier start") << "sys" << true;
    QTest::newRow("another program's tables") << "foreign" << false;
    QTest::newRow("a folder") << "folder" << false;
}

void TestStore::filesThatAreNoTestYet()
{
    QFETCH(QString, shape);
    QFETCH(bool, usable);
    TestFolder folder;
    const QString path = folder.databasePath();
    if (shape == "empty") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (shape == "no tables") {
        // Making and dropping a table leaves a real SQLite file with a header but no tables.
        // Merely opening a new path would write nothing, which would be a different case.
        TestFolder::exec(path, "create table t (x); drop table t");
    } else if (shape == "sys") {
        // Version 2 stands alone here, with no content tables beside it. The start must still
        // create the whole schema and not take the number as proof that the tables exist.
        TestFolder::exec(path, "create table sys (vcParam varchar(100), vcValue varchar(100));"
                               "insert into sys values ('dbver', '2')");
    } else if (shape == "foreign") {
        TestFolder::exec(path, "create table customers (name text); insert into customers values ('a')");
    } else {
        // A folder takes the place of the file itself, so nothing at this path can be opened as a
        // database.
        QVERIFY(QDir().mkdir(path));
    }
    // A folder cannot be queried for tables, so its list stays empty and is not compared later.
    const QStringList before = shape == "folder" ? QStringList() : tablesIn(path);

    // Stays empty when the start succeeds, so the checks after close() can tell a refusal from a
    // success by this text alone.
    QString failure;
    try {
        ContentDatabase::openOrCreate(path);
        ScriptedPrompts prompts;
        TMotivationController controller(ContentDatabase::connection(), prompts);
        // Asking a controller shows that the tables can be used and not just that the open went
        // through. A new database has no motivations yet.
        QVERIFY(!controller.hasMotivations());
    } catch (const DatabaseError &error) {
        failure = error.text();
    }
    // Runs after a success and after a refusal alike, and before the file is read again below.
    ContentDatabase::close();
    if (usable) {
        QCOMPARE(failure, QString());
        // Each table is looked up on its own instead of comparing the whole list, because the
        // "sys" shape rightly has one table more than ExpectedColumns.
        for (const auto &[table, columns] : ExpectedColumns)
            QVERIFY2(tablesIn(path).contains(table), qPrintable(table));
    } else {
        // The user must learn which file was refused. Looking for the bare file name lets the
        // message give either the name or the full path.
        QVERIFY2(failure.contains(QFileInfo(path).fileName()), qPrintable(failure));
        if (shape == "foreign")
            QCOMPARE(tablesIn(path), before);
    }
}

// Supplies a main() with a QCoreApplication, so the tests need no display. No folders are
// redirected here, unlike in the settings tests, because each ExportSettingsStore above is given a
// path inside its TestFolder.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
