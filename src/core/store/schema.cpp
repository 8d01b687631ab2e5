/*
 * Defines the tables of the database file as SQL text; nothing is executed here. Each definition
 * pairs a CREATE TABLE statement with a script of CREATE INDEX lines, both assembled by table()
 * from a name, a column list and index specifications. The lists of names are derived from the
 * same definitions, so a table added to makeTables() appears in the content names and in the
 * recorded names at once. The statements have no IF NOT EXISTS: they fail on a table that is
 * already there, and editing them changes no existing file.
 */
#include "core/store/schema.h"

namespace Schema {

namespace {

// Index names are unique per database in SQLite, so each carries its table's name.
QString index(const QString &table, const QString &name, const QString &column, bool nocase = false)
{
    // The table name fills %1 twice, as prefix and as target: "questions", "idxiOrder", "iOrder"
    // gives CREATE INDEX questions_idxiOrder ON questions (iOrder). With nocase the column is
    // followed by COLLATE NOCASE, which in SQLite folds the ASCII letters only, so Cyrillic text
    // stays case-sensitive. Names go in unquoted and must be plain identifiers.
    return QStringLiteral("CREATE INDEX %1_%2 ON %1 (%3%4)")
        .arg(table, name, column, nocase ? QStringLiteral(" COLLATE NOCASE") : QString());
}

// One index in the brace lists below, its fields filled by position: name, column, case. The name
// is separate from the column and need not match it: idxvcEvaluatee covers vcEvaluate. The
// pointers are not copied, which suits string literals.
struct IndexSpec
{
    const char *name;
    const char *column;
    bool nocase;
};

// Builds the finished definition. The columns text is placed between the parentheses unchanged, so
// it carries types, keys and defaults itself, and a mistake in it shows only when the statement is
// run.
TableDefinition table(const QString &name, const QString &columns, std::initializer_list<IndexSpec> indexes)
{
    QStringList lines;
    for (const IndexSpec &spec : indexes)
        lines << index(name, QLatin1String(spec.name), QLatin1String(spec.column), spec.nocase);
    // The line break is the separator Sql::runScript splits on, running each line as a statement
    // of its own, so no index statement may contain one. A table without indexes gets an empty
    // script, which runs nothing.
    return {name, QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns), lines.join(QLatin1Char('\n'))};
}

// Another name for table(), needed in answerSetTable(): the static variable there is itself called
// table and hides the function inside its own initializer.
TableDefinition makeTable(const QString &name, const QString &columns, std::initializer_list<IndexSpec> indexes)
{
    return table(name, columns, indexes);
}

// The order of the list is the creation order that contentTables() and contentTableNames() pass
// on. The id columns linking the tables are plain integers or text without REFERENCES, so the
// engine neither checks them nor removes dependent rows: deleting a motivation leaves its targets
// in place.
QList<TableDefinition> makeTables()
{
    // One-letter names keep the index lists narrow. The choice affects only the index: the columns
    // keep SQLite's default case-sensitive comparison, so an N index helps just those searches and
    // sorts that ignore case.
    const bool P = false, N = true; // plain / case-insensitive index
    // AUTOINCREMENT keeps the highest id handed out in SQLite's own sequence table, so the id of a
    // deleted row is not given out again. SQLite does not enforce the lengths in VARCHAR(n); the
    // type only makes the column prefer text. That also holds for iGotoGroupID in answers: a
    // number stored there is kept as text. The quoted default of iQListID is stored as the integer
    // -1, because the column prefers integers.
    return {
        table(QStringLiteral("motivations"),
              QStringLiteral("iMotivationID INTEGER PRIMARY KEY AUTOINCREMENT, vcIfChecked VARCHAR(200), "
                             "vcMotivationName VARCHAR(200), vcMotivationText VARCHAR(200)"),
              {{"idxiMotivationID", "iMotivationID", P},
               {"idxvcIfChecked", "vcIfChecked", N},
               {"idxvcMotivationName", "vcMotivationName", N},
               {"idxvcMotivationText", "vcMotivationText", N}}),
        table(QStringLiteral("targets"),
              QStringLiteral("iTargetID INTEGER PRIMARY KEY AUTOINCREMENT, iMotivationID INTEGER, "
                             "vcTargetName VARCHAR(200), vcTargetText VARCHAR(200)"),
              {{"idxiTargetID", "iTargetID", P},
               {"idxiMotivationID", "iMotivationID", P},
               {"idxvcTargetName", "vcTargetName", P},
               {"idxvcTargetText", "vcTargetText", P}}),
        table(QStringLiteral("groups"),
              QStringLiteral("iGroupID INTEGER PRIMARY KEY AUTOINCREMENT, iTargetID INTEGER, iCanExitFlag INTEGER, "
                             "iCommunity INTEGER, vcGroupName VARCHAR(200), vcGroupCaption VARCHAR(200), "
                             "vcGroupText VARCHAR(200)"),
              {{"idxiGroupID", "iGroupID", P},
               {"idxiTargetID", "iTargetID", P},
               {"idxiCanExitFlag", "iCanExitFlag", P},
               {"idxvcGroupName", "vcGroupName", N},
               {"idxvcGroupText", "vcGroupText", N}}),
        table(QStringLiteral("questions"),
              QStringLiteral("iQuestionID INTEGER PRIMARY KEY AUTOINCREMENT, iGroupID INTEGER, "
                             "iQListID INTEGER DEFAULT '-1', bList BOOLEAN, iOrder INTEGER, iCommunity INTEGER, "
                             "vcQuestionType VARCHAR(200), vcQuestionMale VARCHAR(800), "
                             "vcQuestionFemale VARCHAR(800)"),
              {{"idxiQuestionID", "iQuestionID", P},
               {"idxiGroupID", "iGroupID", P},
               {"idxiQListID", "iQListID", P},
               {"idxiOrder", "iOrder", P},
               {"idxvcQuestionType", "vcQuestionType", P},
               {"idxvcQuestionMale", "vcQuestionMale", P},
               {"idxvcQuestionFemale", "vcQuestionFemale", P}}),
        table(QStringLiteral("answers"),
              QStringLiteral("iAnswerID INTEGER PRIMARY KEY AUTOINCREMENT, iQuestionID INTEGER, "
                             "iGotoGroupID VARCHAR(80), iScaleID INTEGER, vcID VARCHAR(100), vcMale VARCHAR(600), "
                             "vcFemale VARCHAR(600), vcGoto VARCHAR(200), iOrder INTEGER, vcIfChecked VARCHAR(200)"),
              {{"idxiAnswerID", "iAnswerID", P},
               {"idxiQuestionID", "iQuestionID", P},
               {"idxiGotoGroupID", "iGotoGroupID", P},
               {"idxiScaleID", "iScaleID", P},
               {"idxvcID", "vcID", P}}),
        table(QStringLiteral("scales"),
              QStringLiteral("iScaleID INTEGER PRIMARY KEY AUTOINCREMENT, iMotivationID INTEGER, "
                             "vcScaleName VARCHAR(200), vcScaleCaption VARCHAR(200), vcScaleType VARCHAR(200), "
                             "vcScaleGroup VARCHAR(200), vcHighRangeMin VARCHAR(20), vcHighRangeMax VARCHAR(20), "
                             "vcAvgRangeMin VARCHAR(20), vcAvgRangeMax VARCHAR(20), vcLowRangeMin VARCHAR(20), "
                             "vcLowRangeMax VARCHAR(20), vcScaleValuesList TEXT"),
              {{"idxiScaleID", "iScaleID", P},
               {"idxiMotivationID", "iMotivationID", P},
               {"idxvcScaleName", "vcScaleName", P},
               {"idxvcScaleCaption", "vcScaleCaption", P},
               {"idxvcScaleType", "vcScaleType", P},
               {"idxvcScaleGroup", "vcScaleGroup", P}}),
        table(QStringLiteral("interpretations"),
              QStringLiteral("iInterpretationID INTEGER PRIMARY KEY AUTOINCREMENT, iTargetID INTEGER, "
                             "vcType VARCHAR(200), vcText TEXT, vcName VARCHAR(200), vcMarkScale VARCHAR(400), "
                             "vcVisible VARCHAR(500), vcFunc VARCHAR(200), vcArgs VARCHAR(600)"),
              {{"idxiInterpretationID", "iInterpretationID", P},
               {"idxiTargetID", "iTargetID", P},
               {"idxvcType", "vcType", N},
               {"idxvcText", "vcText", N},
               {"idxvcName", "vcName", N},
               {"idxvcMarkScale", "vcMarkScale", N},
               {"idxvcVisible", "vcVisible", N},
               {"idxvcFunc", "vcFunc", N},
               {"idxvcArgs", "vcArgs", N}}),
        table(QStringLiteral("comparsions"),
              QStringLiteral("iComparsionID INTEGER PRIMARY KEY AUTOINCREMENT, iTargetID INTEGER, "
                             "iOrComparsionID INTEGER, iNodeType INTEGER, vcName VARCHAR(200), vcText TEXT, "
                             "vcMarkScale VARCHAR(400), vcVisible VARCHAR(500), vcFunc VARCHAR(200), "
                             "vcArgs VARCHAR(600), vcEvaluate VARCHAR(200), vcYes VARCHAR(200), vcNo VARCHAR(200)"),
              {{"idxiComparsionID", "iComparsionID", P},
               {"idxiTargetID", "iTargetID", P},
               {"idxiOrComparsionID", "iOrComparsionID", P},
               {"idxiNodeType", "iNodeType", P},
               {"idxvcName", "vcName", N},
               {"idxvcText", "vcText", N},
               {"idxvcMarkScale", "vcMarkScale", N},
               {"idxvcVisible", "vcVisible", N},
               {"idxvcFunc", "vcFunc", N},
               {"idxvcArgs", "vcArgs", N},
               {"idxvcEvaluatee", "vcEvaluate", N},
               {"idxvcYes", "vcYes", P},
               {"idxvcNo", "vcNo", P}}),
        table(QStringLiteral("functions"),
              QStringLiteral("iFunctionID INTEGER PRIMARY KEY AUTOINCREMENT, vcFunctionName VARCHAR(250), "
                             "vcFunctionCaption VARCHAR(350), vcFunctionHelp VARCHAR(850)"),
              {{"idxiFunctionID", "iFunctionID", P},
               {"idxvcFunctionName", "vcFunctionName", N},
               {"idxvcFunctionCaption", "vcFunctionCaption", N},
               {"idxvcFunctionHelp", "vcFunctionHelp", N}}),
        table(QStringLiteral("questiontypes"),
              QStringLiteral("iQuestionTypeID INTEGER PRIMARY KEY AUTOINCREMENT, vcDescr VARCHAR(400), "
                             "vcType VARCHAR(200)"),
              {{"idxiQuestionTypeID", "iQuestionTypeID", P},
               {"idxvcDescr", "vcDescr", N},
               {"idxvcType", "vcType", N}}),
    };
}

}

const QList<TableDefinition> &contentTables()
{
    // Built on the first call and kept until the program ends, so the returned reference and
    // references to its elements stay valid.
    static const QList<TableDefinition> tables = makeTables();
    return tables;
}

const TableDefinition &answerSetTable()
{
    // A set has no row or id of its own: the rows sharing a vcSetName form it, and iAnswerSetID
    // identifies a single answer. That name is the one indexed column, ignoring ASCII case. The
    // flag is written as true because P and N exist only inside makeTables().
    static const TableDefinition table =
        makeTable(QStringLiteral("answersets"),
                  QStringLiteral("iAnswerSetID INTEGER PRIMARY KEY AUTOINCREMENT, vcSetName VARCHAR(200), "
                                 "iOrder INTEGER, vcID VARCHAR(100), vcMale VARCHAR(600), vcFemale VARCHAR(600), "
                                 "vcIfChecked VARCHAR(200), vcGoto VARCHAR(200), iScaleID INTEGER"),
                  {{"idxvcSetName", "vcSetName", true}});
    return table;
}

QStringList recordedTableNames()
{
    // The content names come first and the answer sets last. The list is a fresh copy, so
    // appending to it does not alter what contentTableNames() gives to others.
    return contentTableNames() << answerSetTable().name;
}

QStringList contentTableNames()
{
    // Collected anew on each call from the definitions, so the names cannot drift from the tables
    // created.
    QStringList names;
    for (const TableDefinition &t : contentTables())
        names << t.name;
    return names;
}

}
