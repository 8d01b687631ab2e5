/*
 * Turns commands on the question tree into database writes and keeps two trees in step with them.
 * A change goes to the database first, then out through the notifier, which the question tree
 * follows, and to the scheme link where a scheme node is affected. Rows are therefore looked up
 * again by key after an announcement. The focused row and the focused scheme node decide where new
 * items go. Moves are handed to the mover, and a failed one makes the tree read its group again.
 */
#include "core/questions/questioneditor.h"

#include "core/questions/questioncaptions.h"
#include "core/questions/questionstore.h"
#include "core/scheme/schemenodedata.h"
#include "core/scheme/schemenotifier.h"
#include "core/store/contentparents.h"
#include "core/store/sql.h"

QuestionEditor::QuestionEditor(const QSqlDatabase &db, QuestionStore &store, SchemeTreeModel &schemeTree,
                               QItemSelectionModel &schemeSelection, SchemeNotifier &notifier,
                               std::function<void()> rebuildChart)
    : m_db(db),
      m_notifier(notifier),
      m_store(store),
      m_scheme(schemeTree, schemeSelection, notifier, std::move(rebuildChart)),
      m_mover(m_db, m_tree, m_scheme, notifier)
{
    // The callback captures this, which stays valid because the tree is a member and the editor
    // cannot be copied.
    m_tree.setScaleNames([this](int scaleKey) { return FullScaleName(scaleKey); });
    m_follower.follow(notifier);
}

// Stays silent while the notifier is batched, so code that runs inside a batch cannot count on the
// tree having the new row yet. For a removal the caller passes the former parent, since the
// deleted row can no longer tell it.
void QuestionEditor::announce(ContentChange::Kind kind, const QString &table, int key, int removedFrom)
{
    if (m_notifier.batched())
        return;
    m_notifier.announce({ContentParents::change(m_db, kind, table, key, removedFrom)});
}

void QuestionEditor::focusRow(const QModelIndex &row)
{
    // ClearAndSelect keeps the selection on the current index alone, so what is highlighted and
    // what the commands act on are the same row.
    m_selection.setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
}

void QuestionEditor::LoadGroupQuestions(const QModelIndex &schemeNode)
{
    const int group = m_scheme.groupOfNode(schemeNode);
    if (group == -1 || group == m_follower.shownGroup())
        return;
    m_follower.show(group);
}

QModelIndex QuestionEditor::AddQuestionNode(int key, const QString &male, const QModelIndex &parentRow,
                                            const QString &type, const QString &female)
{
    RQuestionTreeRow row;
    row.RowKind = RQuestionTreeRow::Question;
    row.RowID = key;
    row.QuestionMale = male;
    row.QuestionFemale = female;
    row.QuestionType = type;
    // One past the largest position in the tree: with 4 as the largest, the row shows 5. Nothing
    // is written here.
    row.QuestionOrder = m_tree.largestQuestionOrder() + 1;
    return m_tree.appendRow(parentRow, row);
}

QModelIndex QuestionEditor::AddListNode(int key, const QString &title)
{
    RQuestionTreeRow row;
    row.RowKind = RQuestionTreeRow::List;
    row.RowID = key;
    // A list keeps its title in the male text, as its database row does; the empty parent puts it
    // at the top level.
    row.QuestionMale = title;
    return m_tree.appendRow({}, row);
}

QModelIndex QuestionEditor::AddAnswerNode(const QModelIndex &questionRow, int key, int scaleKey,
                                          const QString &calculation, const QString &gotoCode,
                                          const QString &female, const QString &male, const QString &code)
{
    if (m_tree.row(questionRow).RowKind != RQuestionTreeRow::Question)
        return {};
    RQuestionTreeRow row;
    row.RowKind = RQuestionTreeRow::Answer;
    row.RowID = key;
    row.ScaleID = scaleKey;
    row.AnswerCalc = calculation;
    row.AnswerGoto = gotoCode;
    row.AnswerFemale = female;
    row.AnswerMale = male;
    row.AnswerCode = code;
    return m_tree.appendRow(questionRow, row);
}

void QuestionEditor::DeleteAnswer(int key)
{
    // Read before the delete, because afterwards no row links the answer to its question.
    const int question = ContentParents::parentOf(m_db, QStringLiteral("answers"), key);
    Sql::Transaction transaction(m_db);
    Sql::exec(m_db, QStringLiteral("delete from answers where iAnswerID = :1"), Sql::args(key));
    transaction.commit();
    announce(ContentChange::Removed, QStringLiteral("answers"), key, question);
}

// Removes the answers before the question they refer to, and tells the trees only after the
// commit. A statement that throws leaves the function before either tree is touched.
void QuestionEditor::DeleteQuestion(int key)
{
    const int group = ContentParents::parentOf(m_db, QStringLiteral("questions"), key);
    Sql::Transaction transaction(m_db);
    Sql::exec(m_db, QStringLiteral("delete from answers where iQuestionID = :1"), Sql::args(key));
    Sql::exec(m_db, QStringLiteral("delete from questions where iQuestionID = :1"), Sql::args(key));
    transaction.commit();
    announce(ContentChange::Removed, QStringLiteral("questions"), key, group);
    m_scheme.removed(key);
}

// The order of the deletes matters, since the later ones find their rows through the earlier
// tables' links. For list 10 with members 11 and 12, the answers of 10 go first, then those of 11
// and 12, then the two members, and row 10 last.
void QuestionEditor::DeleteList(int key)
{
    const int group = ContentParents::parentOf(m_db, QStringLiteral("questions"), key);
    Sql::Transaction transaction(m_db);
    Sql::exec(m_db, QStringLiteral("delete from answers where iQuestionID = :1"), Sql::args(key));
    // The members' answers go with the members; nothing else refers to them.
    Sql::exec(m_db,
              QStringLiteral("delete from answers where iQuestionID in (select iQuestionID from questions where iQListID = :1)"),
              Sql::args(key));
    // The inner select reads the list's own row, so this must run while that row still exists;
    // with the list deleted first it would match no members and leave them behind.
    Sql::exec(m_db,
              QStringLiteral("delete from questions where iQListID in (select iQuestionID from questions where iQuestionID = :1)"),
              Sql::args(key));
    Sql::exec(m_db, QStringLiteral("delete from questions where iQuestionID = :1"), Sql::args(key));
    transaction.commit();
    announce(ContentChange::Removed, QStringLiteral("questions"), key, group);
    m_scheme.removed(key);
}

void QuestionEditor::MoveQuestionItem(bool up)
{
    const QModelIndex row = focusedRow();
    if (!row.isValid())
        return;
    // Copied by value because reading the group again replaces the rows, and the old index could
    // not be used to find the item; kind and key still can.
    const RQuestionTreeRow moved = m_tree.row(row);
    try {
        m_mover.move(row, up);
    } catch (...) {
        // Whatever the failure left, the tree shows the database again, on the same row.
        const int group = m_follower.shownGroup();
        // A second failure while reading again is swallowed here, so that the caller gets the
        // error of the move itself and not that of the recovery.
        try {
            m_follower.show(group);
            focusRow(m_tree.findRow(moved.RowKind, moved.RowID));
        } catch (...) {
            // LoadGroupQuestions skips the group that counts as shown, which would leave a tree
            // that could not be read again as it is.
            m_follower.forget();
        }
        // Rethrows the move's error; the inner handler has ended by now, so its exception is not
        // the one passed on.
        throw;
    }
}

// Finds the target list first. With one, the question is stored as a member and gets no scheme
// node; without one, it goes into the focused group and gets a node, and both trees move their
// focus to it.
void QuestionEditor::AddQuestion(const QString &male, const QString &female, bool intoList, int community,
                                 const QString &type)
{
    if (!m_scheme.focusedNode().isValid())
        return;
    const QModelIndex focused = focusedRow();
    QModelIndex list;
    if (intoList) {
        // Asking for a list while another kind of row is focused adds nothing, rather than falling
        // back to the group.
        if (m_tree.row(focused).RowKind != RQuestionTreeRow::List)
            return;
        list = focused;
    } else if (m_tree.row(focused).RowKind == RQuestionTreeRow::Question
               && m_tree.row(focused.parent()).RowKind == RQuestionTreeRow::List) {
        // A question added beside a member joins the member's list.
        list = focused.parent();
    }

    if (list.isValid()) {
        const int listKey = m_tree.row(list).RowID;
        const int key = m_store.InsertListRow(male, female, -1, listKey, type);
        if (key == -1)
            return;
        // Stored before the announcement, so whoever reads the row on hearing of it finds the
        // community too.
        SetQuestionCommunity(key, community);
        // Once the members of a list were put in order by a move, a new member goes last there
        // too (unnumbered, it would come first the next time the list is read).
        const QVariant last = Sql::scalar(
            m_db, QStringLiteral("select Max(iOrder) from questions where iQListID = :1"), Sql::args(listKey));
        // Max is null when no member has a position, and the new one then stays unnumbered like
        // the rest. With members at 1, 2 and 3 it becomes 4.
        if (!last.isNull())
            Sql::exec(m_db, QStringLiteral("update questions set iOrder = :1 where iQuestionID = :2"),
                      Sql::args(last.toInt() + 1, key));
        announce(ContentChange::Inserted, QStringLiteral("questions"), key);
        focusRow(m_tree.findRow(RQuestionTreeRow::Question, key));
        return;
    }

    const int group = m_scheme.focusedGroupKey();
    // The -1 lets the store work out the last position itself, which is why the position is read
    // back below.
    const int key = m_store.InsertQuestion(male, female, group, -1, type);
    if (key == -1)
        return;
    SetQuestionCommunity(key, community);
    const int position =
        Sql::scalar(m_db, QStringLiteral("select iOrder from questions where iQuestionID = :1"), Sql::args(key)).toInt();
    // The node has to exist before the focus call below can look it up by the question's key.
    m_scheme.added(group, key, QuestionCaptions::newNodeCaption(male, female), position);
    announce(ContentChange::Inserted, QStringLiteral("questions"), key);
    m_scheme.focus(m_scheme.questionNode(key));
    m_scheme.RebuildChart();
    // The tree shows the group of the focused scheme node whenever the group page is up; a tree
    // of another group has no row of this one.
    const QModelIndex row = m_tree.findRow(RQuestionTreeRow::Question, key);
    if (row.isValid())
        focusRow(row);
}

// Stores the list with its title as the male text and no female text or type. Unlike a new
// question, it leaves the scheme tree's focus where it is and only focuses the list's row, if the
// tree holds it.
void QuestionEditor::AddList(const QString &title)
{
    if (!m_scheme.focusedNode().isValid())
        return;
    const int group = m_scheme.focusedGroupKey();
    const int key = m_store.InsertListRow(title, QString(), group, -1, QString());
    if (key == -1)
        return;
    // A list without a stored position gives null, which toInt turns into 0.
    const int position =
        Sql::scalar(m_db, QStringLiteral("select iOrder from questions where iQuestionID = :1"), Sql::args(key)).toInt();
    m_scheme.added(group, key, QuestionCaptions::newNodeCaption(title, QString()), position);
    announce(ContentChange::Inserted, QStringLiteral("questions"), key);
    const QModelIndex row = m_tree.findRow(RQuestionTreeRow::List, key);
    if (row.isValid())
        focusRow(row);
}

void QuestionEditor::AddAnswer(const QModelIndex &row, const QString &code, int scaleKey, const QString &calculation,
                               const QString &gotoCode, const QString &female, const QString &male)
{
    // An answer row stands for its question, so adding beside an answer makes a sibling; a list
    // row or no row ends the call.
    QModelIndex question = row;
    if (m_tree.row(question).RowKind == RQuestionTreeRow::Answer)
        question = question.parent();
    if (m_tree.row(question).RowKind != RQuestionTreeRow::Question)
        return;
    const int questionKey = m_tree.row(question).RowID;
    // Max over no answers is null and reads as 0, so the first answer gets 1. With answers at 1, 2
    // and 5 the new one gets 6: gaps are not filled.
    const int position = Sql::scalar(m_db,
                                     QStringLiteral("select MAX( iOrder) as iOrderMax from answers where iQuestionID = :1"),
                                     Sql::args(questionKey))
                             .toInt()
                         + 1;
    const int key = InsertAnswer(code, male, questionKey, position, scaleKey, calculation, gotoCode, female);
    if (key == -1)
        return;
    announce(ContentChange::Inserted, QStringLiteral("answers"), key);
    focusRow(m_tree.findRow(RQuestionTreeRow::Answer, key));
}

// Stores the answer without announcing it, so a caller that wants the tree to follow must announce
// the returned key, as AddAnswer does.
int QuestionEditor::InsertAnswer(const QString &code, const QString &male, int questionKey, int position,
                                 int scaleKey, const QString &calculation, const QString &gotoCode,
                                 const QString &female)
{
    if (questionKey == -1) {
        QModelIndex question = focusedRow();
        if (m_tree.row(question).RowKind == RQuestionTreeRow::Answer)
            question = question.parent();
        if (m_tree.row(question).RowKind != RQuestionTreeRow::Question)
            return -1;
        questionKey = m_tree.row(question).RowID;
    }
    return m_store.InsertAnswer(code, male, questionKey, position, scaleKey, calculation, gotoCode, female);
}

// Announces nothing, so AddQuestion calls it ahead of its own announcement.
void QuestionEditor::SetQuestionCommunity(int key, int community)
{
    Sql::tryRun(m_db, QStringLiteral("update questions set iCommunity = :1 where iQuestionID = :2"),
                Sql::args(community, key));
}

void QuestionEditor::UpdateQuestion(int key, const QString &male, int community, const QString &type,
                                    const QString &female)
{
    // Values are bound by name, so their order in the list is free, but each name must match its
    // placeholder in the statement.
    Sql::exec(m_db,
              QStringLiteral("update questions set vcQuestionType = :type, vcQuestionMale = :male, "
                             "vcQuestionFemale = :female, iCommunity = :1 where iQuestionID = :recID"),
              {{QStringLiteral(":type"), type},
               {QStringLiteral(":male"), male},
               {QStringLiteral(":female"), female},
               {QStringLiteral(":1"), community},
               {QStringLiteral(":recID"), key}});
    announce(ContentChange::Changed, QStringLiteral("questions"), key);
    // The scheme node's caption is built from the question's texts, so it has to be renewed along
    // with the row.
    m_scheme.captionChanged(key, QuestionCaptions::editedNodeCaption(male, female));
}

// Works on the questions table because a list is a row there too; type and community are left as
// they are.
void QuestionEditor::UpdateListTitle(int key, const QString &male, const QString &female)
{
    Sql::exec(m_db,
              QStringLiteral("update questions set vcQuestionMale = :male, vcQuestionFemale = :female "
                             "where iQuestionID = :recID"),
              {{QStringLiteral(":male"), male}, {QStringLiteral(":female"), female}, {QStringLiteral(":recID"), key}});
    announce(ContentChange::Changed, QStringLiteral("questions"), key);
    m_scheme.captionChanged(key, QuestionCaptions::editedNodeCaption(male, female));
}

// The calculation goes into vcIfchecked and the jump code into vcGoto. Position and question are
// not written, so an edited answer keeps its place.
void QuestionEditor::UpdateAnswer(int key, const QString &code, int scaleKey, const QString &calculation,
                                  const QString &gotoCode, const QString &female, const QString &male)
{
    Sql::exec(m_db,
              QStringLiteral("update answers set vcId = :id, vcMale = :male, vcFemale = :female, vcGoto = :goto, "
                             "vcIfchecked = :ifchecked, iScaleID = :iScaleID where iAnswerID = :recID"),
              {{QStringLiteral(":id"), code},
               {QStringLiteral(":male"), male},
               {QStringLiteral(":female"), female},
               {QStringLiteral(":goto"), gotoCode},
               {QStringLiteral(":ifchecked"), calculation},
               {QStringLiteral(":iScaleID"), scaleKey},
               {QStringLiteral(":recID"), key}});
    announce(ContentChange::Changed, QStringLiteral("answers"), key);
}

QString QuestionEditor::FullScaleName(int scaleKey)
{
    // Only the first column is used: caption "A" and name "Sleep" give "A Sleep". With no matching
    // row the value is null and the text empty.
    return Sql::scalar(m_db,
                       QStringLiteral("select vcScaleCaption || ' ' || vcScaleName as vcFullScaleName, * from scales "
                                      "where iScaleID = :1"),
                       Sql::args(scaleKey))
        .toString();
}

QModelIndex QuestionEditor::schemeNodeOfRow(const QModelIndex &row) const
{
    const RQuestionTreeRow r = m_tree.row(row);
    // List members are question rows as well, so the kind alone would let them through; the level
    // check is what keeps them out.
    if (QuestionTreeModel::level(row) != 0
        || (r.RowKind != RQuestionTreeRow::Question && r.RowKind != RQuestionTreeRow::List))
        return {};
    return m_scheme.questionNode(r.RowID);
}

void QuestionEditor::focusRowOfSchemeNode(const QModelIndex &schemeNode)
{
    // Other nodes are turned away before the lookup, since their keys do not name questions and
    // could match an unrelated row.
    if (!m_scheme.isQuestionNode(schemeNode))
        return;
    const QModelIndex row = m_tree.findQuestionOrList(m_scheme.nodeKey(schemeNode));
    // The tree may be showing another group; the focus then stays where it was.
    if (row.isValid())
        focusRow(row);
}


