/*
 * Runs the scheme editor's actions: it loads the tree and the chart, and adds, renames and deletes
 * nodes at the user's request. Each action starts from the focused tree node, asks through the
 * prompts, writes to the database, then adjusts the tree and rebuilds the whole chart. The
 * controller also keeps one query per scheme level as shared state; opening a level replaces that
 * level's rows and places its query on the first. The loads depend on these queries being
 * separate, since they step through up to four of them, one inside the other.
 */
#include "core/scheme/tmotivationcontroller.h"

#include "core/scheme/nodeidentity.h"

#include "core/prompts/prompts.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QSqlError>

namespace {

// Separates the two lines of a chart node's text.
const QString Crlf = QStringLiteral("\r\n");

// Gives all rows of a level whatever their parent. Questions alone have a stated order; the other
// levels come as the database returns them.
QString levelStatement(int level)
{
    switch (level) {
    case 1: return QStringLiteral("select * from motivations");
    case 2: return QStringLiteral("select * from targets");
    case 3: return QStringLiteral("select * from groups");
    case 4: return QStringLiteral("select * from questions order by iOrder");
    }
    throw DatabaseError(QStringLiteral("Неизвестный уровень схемы: %1").arg(level));
}

// Level 1 has no parent and so no :1 in its statement; OpenChildren binds the key only from level
// 2 on to match this.
QString childrenStatement(int level)
{
    switch (level) {
    case 1: return QStringLiteral("select * from motivations");
    case 2: return QStringLiteral("select * from targets where iMotivationID=:1");
    case 3: return QStringLiteral("select * from groups where iTargetID=:1");
    case 4: return QStringLiteral("select * from questions where iGroupID=:1 order by iOrder");
    }
    throw DatabaseError(QStringLiteral("Неизвестный уровень схемы: %1").arg(level));
}


// Looks the column up by name, so a "select *" may return its columns in any order. A null gives
// an empty string.
QString text(const QSqlQuery &q, const char *column)
{
    return q.value(QLatin1String(column)).toString();
}

// A null or a text that is not a number gives 0.
int integer(const QSqlQuery &q, const char *column)
{
    return q.value(QLatin1String(column)).toInt();
}

// The delete statements of each kind, children first; each takes the node's key as :1.
QStringList cascadeStatements(int kind)
{
    // Answers are tied to a group only through its questions. For group 7 they must go while those
    // questions still exist, then the questions, then the group itself.
    switch (kind) {
    case SchemeNodeData::Motivation:
        return {QStringLiteral("delete from answers where iQuestionID in (select iQuestionID from questions where iGroupID in (select iGroupID from groups where iTargetID in (select iTargetID from targets where iMotivationID=:1)))"),
                QStringLiteral("delete from questions where iGroupID in (select iGroupID from groups where iTargetID in (select iTargetID from targets where iMotivationID=:1))"),
                QStringLiteral("delete from groups where iTargetID in (select iTargetID from targets where iMotivationID=:1)"),
                QStringLiteral("delete from targets where iMotivationID = :1"),
                QStringLiteral("delete from motivations where iMotivationID = :1")};
    case SchemeNodeData::Target:
        return {QStringLiteral("delete from answers where iQuestionID in (select iQuestionID from questions where iGroupID in (select iGroupID from groups where iTargetID =:1))"),
                QStringLiteral("delete from questions where iGroupID in (select iGroupID from groups where iTargetID =:1)"),
                QStringLiteral("delete from groups where iTargetID = :1"),
                QStringLiteral("delete from targets where iTargetID = :1")};
    case SchemeNodeData::Group:
        return {QStringLiteral("delete from answers where iQuestionID in (select iQuestionID from questions where iGroupID = :1)"),
                QStringLiteral("delete from questions where iGroupID=:1"),
                QStringLiteral("delete from groups where iGroupID = :1")};
    case SchemeNodeData::Question:
        return {QStringLiteral("delete from answers where iQuestionID = :1"),
                QStringLiteral("delete from questions where iQuestionID=:1")};
    }
    // An empty list makes the caller's loop do nothing for a kind outside 1 to 4.
    return {};
}

QString deleteQuestion(const SchemeNodeData &node)
{
    // The leading space, the quotes and the question mark belong to this piece, so each case below
    // needs only its verb and noun. The fallback text leaves the caption out.
    const QString name = QStringLiteral(" \"") + NodeIdentity::ShortenCaption(node.Caption) + QStringLiteral("\"?");
    switch (node.Kind) {
    case SchemeNodeData::Motivation: return QStringLiteral("Вы действительно хотите удалить мотивацию") + name;
    case SchemeNodeData::Target: return QStringLiteral("Вы действительно хотите удалить цель") + name;
    case SchemeNodeData::Group: return QStringLiteral("Вы действительно хотите удалить группу") + name;
    case SchemeNodeData::Question: return QStringLiteral("Вы действительно хотите удалить вопрос") + name;
    }
    return QStringLiteral("Вы уверены, что хотите удалить элемент?");
}

}

TMotivationController::TMotivationController(const QSqlDatabase &database, Prompts &prompts)
    : m_prompts(prompts)
{
    // With an invalid database the user is warned and the object is still constructed, but its
    // queries are not tied to a connection and nothing is opened.
    if (!database.isValid()) {
        m_prompts.warning(QStringLiteral("Внимание"),
                          QStringLiteral("Попытка создания контроллера мотивации с пустой базой данных!"));
        return;
    }
    Database = database;
    // A query belongs to the connection it was created with, so each is made anew once Database is
    // set; one left as default constructed would not be tied to this database.
    qMotivations = QSqlQuery(Database);
    qTargets = QSqlQuery(Database);
    qGroups = QSqlQuery(Database);
    qQuestions = QSqlQuery(Database);
    qInterpretations = QSqlQuery(Database);
    openQuery(qMotivations, levelStatement(1), false, 0);
    qMotivations.first();
}

// Returns the member itself and not a copy, so moving or reopening the result changes what
// everyone else sees at that level.
QSqlQuery &TMotivationController::levelQuery(int level)
{
    switch (level) {
    case 1: return qMotivations;
    case 2: return qTargets;
    case 3: return qGroups;
    case 4: return qQuestions;
    }
    throw DatabaseError(QStringLiteral("Неизвестный уровень схемы: %1").arg(level));
}

void TMotivationController::OpenLevel(int level)
{
    // Looked up before the statement is built; either call throws for a level outside 1 to 4,
    // before the query is touched.
    QSqlQuery &query = levelQuery(level);
    openQuery(query, levelStatement(level), false, 0);
    query.first();
}

void TMotivationController::OpenChildren(int level, int parentKey)
{
    QSqlQuery &query = levelQuery(level);
    // At level 1 parentKey is ignored and all motivations are opened. From level 2 on, the rows of
    // the previous parent are lost to anyone still reading this level.
    openQuery(query, childrenStatement(level), level > 1, parentKey);
    query.first();
}

void TMotivationController::openQuery(QSqlQuery &query, const QString &statement, bool withParent, int parentKey)
{
    // Ends the previous result before the query runs again, and keeps the prepared statement,
    // which the comparison below relies on. Opening the groups of fifty targets in a row prepares
    // once and executes fifty times.
    query.finish();
    // Walking the scheme reopens the same statement once per parent: keep it prepared.
    if (query.lastQuery() != statement && !query.prepare(statement))
        throw DatabaseError(Sql::errorText(query.lastError()));
    // Binding comes after the prepare, because preparing a statement discards earlier bound
    // values.
    if (withParent)
        query.bindValue(QStringLiteral(":1"), parentKey);
    if (!query.exec())
        throw DatabaseError(Sql::errorText(query.lastError()));
}

void TMotivationController::ReloadScales()
{
    qScales.setQuery(QStringLiteral("select * from scales"), Database);
    // setQuery gives no result to test, so a failure has to be read from lastError.
    if (qScales.lastError().isValid())
        throw DatabaseError(Sql::errorText(qScales.lastError()));
}

void TMotivationController::LoadInterpretations(int targetKey)
{
    openQuery(qInterpretations, QStringLiteral("select * from interpretations where iTargetID = :1"), true, targetKey);
    // For a target without interpretations first() fails and the query stands on no row.
    qInterpretations.first();
}

// Tests for an empty title without trimming, so a title of spaces is shown as it is.
QString TMotivationController::groupCaption(const QString &title, const QString &code)
{
    return title.isEmpty() ? code : title;
}

// Trims for the test but returns the text as stored. Male text of two spaces and a female text
// "Готова" gives "Готова".
QString TMotivationController::questionCaption(const QString &male, const QString &female)
{
    if (!male.trimmed().isEmpty())
        return male;
    if (!female.trimmed().isEmpty())
        return female;
    return QStringLiteral("[без названия]");
}

void TMotivationController::LoadSchemeTree()
{
    SchemeTree.clear();
    // Each level has its own query, so the walk of a parent level survives the child's reopening.
    OpenLevel(1);
    // m stays on its motivation while the inner walks reopen the lower levels, so it can still be
    // read after they return.
    Sql::forEachRow(qMotivations, [&](QSqlQuery &m) {
        const QModelIndex motivation = SchemeTree.AddTreeNode({}, 1, integer(m, "iMotivationID"), text(m, "vcMotivationText"));
        OpenChildren(2, integer(m, "iMotivationID"));
        Sql::forEachRow(qTargets, [&](QSqlQuery &t) {
            // Each node is added before its children are opened, as the index returned here is the
            // parent they are added under.
            const QModelIndex target = SchemeTree.AddTreeNode(motivation, 2, integer(t, "iTargetID"), text(t, "vcTargetText"));
            OpenChildren(3, integer(t, "iTargetID"));
            Sql::forEachRow(qGroups, [&](QSqlQuery &g) {
                const QModelIndex group = SchemeTree.AddTreeNode(
                    target, 3, integer(g, "iGroupID"), groupCaption(text(g, "vcGroupText"), text(g, "vcGroupCaption")));
                OpenChildren(4, integer(g, "iGroupID"));
                Sql::forEachRow(qQuestions, [&](QSqlQuery &q) {
                    const QModelIndex question = SchemeTree.AddTreeNode(
                        group, 4, integer(q, "iQuestionID"),
                        questionCaption(text(q, "vcQuestionMale"), text(q, "vcQuestionFemale")));
                    // AddTreeNode leaves Order at 0, so the stored position is set in a second
                    // step. The nodes already stand in that order, because the level 4 statement
                    // sorts by iOrder.
                    SchemeTree.setOrder(question, integer(q, "iOrder"));
                });
            });
        });
    });
}

// Walks three levels and does not open questions. A motivation or target has its text above its
// name; a group has its code first, so code 2001 with the title "Начало" gives "2001", a line
// break, "Начало". An empty part still leaves the line break in place.
void TMotivationController::RebuildChart()
{
    Chart.clear();
    OpenLevel(1);
    Sql::forEachRow(qMotivations, [&](QSqlQuery &m) {
        const QModelIndex motivation = Chart.addNode(
            {}, 1, integer(m, "iMotivationID"), text(m, "vcMotivationText") + Crlf + text(m, "vcMotivationName"), 100);
        OpenChildren(2, integer(m, "iMotivationID"));
        Sql::forEachRow(qTargets, [&](QSqlQuery &t) {
            const QModelIndex target = Chart.addNode(
                motivation, 2, integer(t, "iTargetID"), text(t, "vcTargetText") + Crlf + text(t, "vcTargetName"), 130);
            OpenChildren(3, integer(t, "iTargetID"));
            Sql::forEachRow(qGroups, [&](QSqlQuery &g) {
                Chart.addNode(target, 3, integer(g, "iGroupID"),
                              text(g, "vcGroupCaption") + Crlf + text(g, "vcGroupText"), 130);
            });
        });
    });
}

// Writes the row and returns its key without touching the tree or the chart; the caller does both.
// The key is the largest in the table after the insert, which is the new row's as long as keys
// grow and no other insert comes between. The parameter text hides the helper function of the same
// name here.
int TMotivationController::InsertContentRow(int kind, const QString &text, const QString &groupCode, int parentKey)
{
    const QString p1 = QStringLiteral(":1"), p2 = QStringLiteral(":2"), p3 = QStringLiteral(":3");
    switch (kind) {
    case SchemeNodeData::Motivation:
        Sql::exec(Database, QStringLiteral("insert into motivations (vcMotivationText) values (:1)"), {{p1, text}});
        return Sql::scalar(Database, QStringLiteral("select Max(iMotivationID) from motivations")).toInt();
    case SchemeNodeData::Target:
        Sql::exec(Database, QStringLiteral("insert into targets (iMotivationID, vcTargetText) values (:1, :2)"),
                 {{p1, parentKey}, {p2, text}});
        return Sql::scalar(Database, QStringLiteral("select Max(iTargetID) from targets")).toInt();
    case SchemeNodeData::Group: {
        const QString code = groupCode.isEmpty() ? NextGroupCode() : groupCode;
        Sql::exec(Database,
                 QStringLiteral("insert into groups (iTargetID, vcGroupText, vcGroupCaption) values (:1, :2, :3)"),
                 {{p1, parentKey}, {p2, text}, {p3, code}});
        return Sql::scalar(Database, QStringLiteral("select Max(iGroupID) from groups")).toInt();
    }
    case SchemeNodeData::Question:
        Sql::exec(Database, QStringLiteral("insert into questions (iGroupID, vcQuestionMale) values (:1, :2)"),
                 {{p1, parentKey}, {p2, text}});
        return Sql::scalar(Database, QStringLiteral("select Max(iQuestionID) from questions")).toInt();
    }
    throw DatabaseError(QStringLiteral("Неизвестный вид узла: %1").arg(kind));
}

QString TMotivationController::NextGroupCode()
{
    // The newest group's code is the starting point: with codes made in sequence, the next free
    // value is found at the first try.
    QSqlQuery codes = Sql::run(Database, QStringLiteral("select vcGroupCaption from groups"));
    // The start when there are no groups, or when the last row's code does not read as an int.
    qint64 value = 2000;
    if (codes.last()) {
        bool ok = false;
        // If the last code is "2005", the loop tries 2005, finds it taken by that very row, tries
        // 2006 and returns it if no group has it. The code is made anew from the number, so "007"
        // is continued as 7.
        const int last = codes.value(0).toString().toInt(&ok);
        if (ok)
            value = last;
    }
    // The full result is no longer needed, so it is released before the loop starts its own
    // queries on the same connection.
    codes.finish();
    for (;; ++value) {
        const QString code = QString::number(value);
        // A null answer means that no group has this code. The code is not reserved: until a group
        // is inserted with it, another call can return the same one.
        if (Sql::scalar(Database, QStringLiteral("select iGroupID from groups where vcGroupCaption = :1"),
                        {{QStringLiteral(":1"), code}})
                .isNull())
            return code;
    }
}

void TMotivationController::UpdateNodeText(int kind, int key, const QString &text)
{
    static const QStringList statements = {
        QStringLiteral("update motivations set vcMotivationText=:1 where iMotivationID=:2"),
        QStringLiteral("update targets set vcTargetText=:1 where iTargetID=:2"),
        QStringLiteral("update groups set vcGroupText=:1 where iGroupID=:2"),
    };
    // Rejects kinds that have no statement above; it also keeps kind - 1 within 0 to 2.
    if (kind < 1 || kind > 3)
        return;
    Sql::exec(Database, statements.at(kind - 1), {{QStringLiteral(":1"), text}, {QStringLiteral(":2"), key}});
}

void TMotivationController::focusNode(const QModelIndex &index)
{
    // ClearAndSelect makes the current node the one selected node as well, dropping whatever was
    // selected before.
    SchemeSelection.setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void TMotivationController::AddSchemeNode(bool nested)
{
    const QModelIndex focused = focusedNode();
    // Without focus this is a default record, so each branch below also tests focused.isValid()
    // before it relies on the kind.
    const SchemeNodeData node = SchemeTree.nodeData(focused);
    if (nested && (!focused.isValid() || (node.Kind != SchemeNodeData::Motivation && node.Kind != SchemeNodeData::Target)))
        return;

    const auto entered = m_prompts.inputText(QStringLiteral("Добавление нового узла"),
                                             QStringLiteral("Введите название узла"), QString());
    // No value means the dialog was cancelled, and blank text is treated the same. Trimming is for
    // this test alone; the name is stored as typed.
    if (!entered || entered->trimmed().isEmpty())
        return;
    const QString text = *entered;

    QModelIndex added;
    if (nested) {
        // One kind down: under motivation 1 a target, under target 2 a group. The check at the top
        // has ruled out groups and questions, so kind is 2 or 3 here.
        const int kind = node.Kind + 1;
        const int key = InsertContentRow(kind, text, QString(), node.ID);
        added = SchemeTree.AddTreeNode(focused, kind, key, text);
    } else if (focused.isValid() && node.Kind >= SchemeNodeData::Target) {
        // A sibling shares the focused node's parent, and the parent's key is what the new row
        // must store. With group 8 focused under target 3, the new group gets iTargetID 3.
        const QModelIndex parent = focused.parent();
        const int key = InsertContentRow(node.Kind, text, QString(), SchemeTree.nodeData(parent).ID);
        added = SchemeTree.AddTreeNode(parent, node.Kind, key, text);
    } else {
        // Reached with no focus or with a motivation focused. A motivation has no parent, and the
        // 0 passed for it is not used by the insert.
        const int key = InsertContentRow(SchemeNodeData::Motivation, text, QString(), 0);
        added = SchemeTree.AddTreeNode({}, SchemeNodeData::Motivation, key, text);
    }
    // The new node gets the focus, so the next action starts from it.
    focusNode(added);
    RebuildChart();
}

void TMotivationController::RenameGroupNode()
{
    const QModelIndex focused = focusedNode();
    const SchemeNodeData node = SchemeTree.nodeData(focused);
    // Only groups are renamed here; other kinds return before the prompt appears.
    if (!focused.isValid() || node.Kind != SchemeNodeData::Group)
        return;
    const auto entered = m_prompts.inputText(QStringLiteral("Переименование узла"),
                                             QStringLiteral("Введите название узла"), node.Caption);
    if (!entered || entered->trimmed().isEmpty())
        return;
    // The database goes first: if the update throws, the tree still shows the old caption, which
    // is the stored one.
    UpdateNodeText(SchemeNodeData::Group, node.ID, *entered);
    SchemeTree.setCaption(focused, *entered);
    RebuildChart();
}

void TMotivationController::DeleteSchemeNode()
{
    const QModelIndex focused = focusedNode();
    if (!focused.isValid())
        return;
    // A copy of the record, so the kind and key used for the delete do not depend on the index any
    // more.
    const SchemeNodeData node = SchemeTree.nodeData(focused);
    if (!m_prompts.confirm(QStringLiteral("Подтверждение"), deleteQuestion(node)))
        return;
    {
        // The inner block ends the busy cursor's life as soon as the delete is over, also when it
        // throws, and before the views are updated.
        BusyCursor busy(m_prompts);
        deleteCascade(node.Kind, node.ID);
    }
    // Done after the delete has succeeded; an exception above skips it, and the node stays along
    // with its row.
    SchemeTree.RemoveTreeNode(focused);
    RebuildChart();
}

void TMotivationController::deleteCascade(int kind, int key)
{
    // One transaction: a failure part-way leaves every row where it was.
    if (!Database.transaction())
        throw DatabaseError(Sql::errorText(Database.lastError()));
    try {
        // All statements take the same key, that of the node being deleted, and find the rows
        // below it by themselves.
        for (const QString &statement : cascadeStatements(kind))
            Sql::exec(Database, statement, {{QStringLiteral(":1"), key}});
    } catch (...) {
        // Undoes the statements that did run, then passes the original exception on unchanged.
        // Without the rollback the connection would stay inside the open transaction.
        Database.rollback();
        throw;
    }
    if (!Database.commit()) {
        // The text is taken before the rollback, since that is another operation on the connection
        // and can replace its last error.
        const QString error = Sql::errorText(Database.lastError());
        Database.rollback();
        throw DatabaseError(error);
    }
}
