#include "core/questions/questioneditor.h"

#include "core/questions/questioncaptions.h"
#include "core/questions/questionstore.h"
#include "core/questions/questiontreeloader.h"
#include "core/scheme/schemenodedata.h"
#include "core/scheme/schemenotifier.h"
#include "core/store/sql.h"

QuestionEditor::QuestionEditor(const QSqlDatabase &db, QuestionStore &store, SchemeTreeModel &schemeTree,
                               QItemSelectionModel &schemeSelection, SchemeNotifier &notifier,
                               std::function<void()> rebuildChart)
    : m_db(db),
      m_store(store),
      m_scheme(schemeTree, schemeSelection, notifier, std::move(rebuildChart)),
      m_mover(m_db, m_tree, m_scheme)
{
    m_tree.setScaleNames([this](int scaleKey) { return FullScaleName(scaleKey); });
    // Questions and groups deleted from the scheme tree leave the question tree too; after a
    // change too wide to follow (an import) the group is read again when it is next shown.
    QObject::connect(&notifier, &SchemeNotifier::rowRemoved, &m_tree,
                     [this](int kind, int key) { schemeRowRemoved(kind, key); });
    QObject::connect(&notifier, &SchemeNotifier::reset, &m_tree, [this] { schemeReset(); });
}

void QuestionEditor::focusRow(const QModelIndex &row)
{
    m_selection.setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
}

void QuestionEditor::LoadGroupQuestions(const QModelIndex &schemeNode)
{
    const int group = m_scheme.groupOfNode(schemeNode);
    if (group == -1 || group == m_loadedGroupID)
        return;
    loadGroup(group);
}

void QuestionEditor::loadGroup(int groupKey)
{
    m_loadedGroupID = groupKey;
    std::vector<QuestionTreeModel::LoadedRow> rows;
    try {
        rows = QuestionTreeLoader(m_db).read(groupKey);
    } catch (...) {
        // Nothing of the group is shown, and it is read again when it is next shown.
        m_loadedGroupID = -1;
        m_tree.clear();
        throw;
    }
    m_tree.setRows(std::move(rows));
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
    row.QuestionOrder = m_tree.largestQuestionOrder() + 1;
    return m_tree.appendRow(parentRow, row);
}

QModelIndex QuestionEditor::AddListNode(int key, const QString &title)
{
    RQuestionTreeRow row;
    row.RowKind = RQuestionTreeRow::List;
    row.RowID = key;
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

void QuestionEditor::removeRows(int kind, int key)
{
    // Removal renumbers rows: look again after each row taken away.
    for (QModelIndex row = m_tree.findRow(kind, key); row.isValid(); row = m_tree.findRow(kind, key))
        m_tree.removeItem(row);
}

void QuestionEditor::DeleteAnswer(int key)
{
    Sql::Transaction transaction(m_db);
    Sql::exec(m_db, QStringLiteral("delete from answers where iAnswerID = :1"), Sql::args(key));
    transaction.commit();
    removeRows(RQuestionTreeRow::Answer, key);
}

void QuestionEditor::DeleteQuestion(int key)
{
    Sql::Transaction transaction(m_db);
    Sql::exec(m_db, QStringLiteral("delete from answers where iQuestionID = :1"), Sql::args(key));
    Sql::exec(m_db, QStringLiteral("delete from questions where iQuestionID = :1"), Sql::args(key));
    transaction.commit();
    removeRows(RQuestionTreeRow::Question, key);
    m_scheme.removed(key);
}

void QuestionEditor::DeleteList(int key)
{
    Sql::Transaction transaction(m_db);
    Sql::exec(m_db, QStringLiteral("delete from answers where iQuestionID = :1"), Sql::args(key));
    // The members' answers go with the members; nothing else refers to them.
    Sql::exec(m_db,
              QStringLiteral("delete from answers where iQuestionID in (select iQuestionID from questions where iQListID = :1)"),
              Sql::args(key));
    Sql::exec(m_db,
              QStringLiteral("delete from questions where iQListID in (select iQuestionID from questions where iQuestionID = :1)"),
              Sql::args(key));
    Sql::exec(m_db, QStringLiteral("delete from questions where iQuestionID = :1"), Sql::args(key));
    transaction.commit();
    removeRows(RQuestionTreeRow::List, key);
    m_scheme.removed(key);
}

void QuestionEditor::MoveQuestionItem(bool up)
{
    const QModelIndex row = focusedRow();
    if (!row.isValid())
        return;
    const RQuestionTreeRow moved = m_tree.row(row);
    try {
        m_mover.move(row, up);
    } catch (...) {
        // Whatever the failure left, the tree shows the database again, on the same row.
        const int group = m_loadedGroupID;
        try {
            loadGroup(group);
            focusRow(m_tree.findRow(moved.RowKind, moved.RowID));
        } catch (...) {
            m_tree.clear();
        }
        throw;
    }
}

void QuestionEditor::AddQuestion(const QString &male, const QString &female, bool intoList, int community,
                                 const QString &type)
{
    if (!m_scheme.focusedNode().isValid())
        return;
    const QModelIndex focused = focusedRow();
    QModelIndex list;
    if (intoList) {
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
        SetQuestionCommunity(key, community);
        // Once the members of a list were put in order by a move, a new member goes last there
        // too (unnumbered, it would come first the next time the list is read).
        const QVariant last = Sql::scalar(
            m_db, QStringLiteral("select Max(iOrder) from questions where iQListID = :1"), Sql::args(listKey));
        if (!last.isNull())
            Sql::exec(m_db, QStringLiteral("update questions set iOrder = :1 where iQuestionID = :2"),
                      Sql::args(last.toInt() + 1, key));
        focusRow(AddQuestionNode(key, male, list, type, female));
        return;
    }

    const int group = m_scheme.focusedGroupKey();
    const int key = m_store.InsertQuestion(male, female, group, -1, type);
    if (key == -1)
        return;
    SetQuestionCommunity(key, community);
    const int position =
        Sql::scalar(m_db, QStringLiteral("select iOrder from questions where iQuestionID = :1"), Sql::args(key)).toInt();
    m_scheme.added(group, key, QuestionCaptions::newNodeCaption(male, female), position);
    m_scheme.focus(m_scheme.questionNode(key));
    m_scheme.RebuildChart();
    // The tree shows the group of the focused scheme node whenever the group page is up; a tree
    // of another group gets no row of this one.
    if (group != m_loadedGroupID)
        return;
    const QModelIndex row = AddQuestionNode(key, male, {}, type, female);
    // The position just stored: the tree's largest one plus 1 unless a list row holds a position
    // of its own (from an import), which the tree does not count.
    RQuestionTreeRow stored = m_tree.row(row);
    stored.QuestionOrder = position;
    m_tree.setRow(row, stored);
    focusRow(row);
}

void QuestionEditor::AddList(const QString &title)
{
    if (!m_scheme.focusedNode().isValid())
        return;
    const int group = m_scheme.focusedGroupKey();
    const int key = m_store.InsertListRow(title, QString(), group, -1, QString());
    if (key == -1)
        return;
    m_scheme.added(group, key, QuestionCaptions::newNodeCaption(title, QString()), 0);
    if (group == m_loadedGroupID)
        focusRow(AddListNode(key, title));
}

void QuestionEditor::AddAnswer(const QModelIndex &row, const QString &code, int scaleKey, const QString &calculation,
                               const QString &gotoCode, const QString &female, const QString &male)
{
    QModelIndex question = row;
    if (m_tree.row(question).RowKind == RQuestionTreeRow::Answer)
        question = question.parent();
    if (m_tree.row(question).RowKind != RQuestionTreeRow::Question)
        return;
    const int questionKey = m_tree.row(question).RowID;
    const int position = Sql::scalar(m_db,
                                     QStringLiteral("select MAX( iOrder) as iOrderMax from answers where iQuestionID = :1"),
                                     Sql::args(questionKey))
                             .toInt()
                         + 1;
    const int key = InsertAnswer(code, male, questionKey, position, scaleKey, calculation, gotoCode, female);
    if (key == -1)
        return;
    const QModelIndex added = AddAnswerNode(question, key, scaleKey, calculation, gotoCode, female, male, code);
    RQuestionTreeRow answer = m_tree.row(added);
    answer.AnswerOrder = position;
    m_tree.setRow(added, answer);
    focusRow(added);
}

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

void QuestionEditor::SetQuestionCommunity(int key, int community)
{
    Sql::tryRun(m_db, QStringLiteral("update questions set iCommunity = :1 where iQuestionID = :2"),
                Sql::args(community, key));
}

void QuestionEditor::UpdateQuestion(int key, const QString &male, int community, const QString &type,
                                    const QString &female)
{
    Sql::exec(m_db,
              QStringLiteral("update questions set vcQuestionType = :type, vcQuestionMale = :male, "
                             "vcQuestionFemale = :female, iCommunity = :1 where iQuestionID = :recID"),
              {{QStringLiteral(":type"), type},
               {QStringLiteral(":male"), male},
               {QStringLiteral(":female"), female},
               {QStringLiteral(":1"), community},
               {QStringLiteral(":recID"), key}});
    for (const QModelIndex &row : m_tree.findRows(RQuestionTreeRow::Question, key)) {
        RQuestionTreeRow question = m_tree.row(row);
        question.QuestionMale = male;
        question.QuestionFemale = female;
        question.QuestionType = type;
        m_tree.setRow(row, question);
    }
    m_scheme.captionChanged(key, QuestionCaptions::editedNodeCaption(male, female));
}

void QuestionEditor::UpdateListTitle(int key, const QString &male, const QString &female)
{
    Sql::exec(m_db,
              QStringLiteral("update questions set vcQuestionMale = :male, vcQuestionFemale = :female "
                             "where iQuestionID = :recID"),
              {{QStringLiteral(":male"), male}, {QStringLiteral(":female"), female}, {QStringLiteral(":recID"), key}});
    for (const QModelIndex &row : m_tree.findRows(RQuestionTreeRow::List, key)) {
        RQuestionTreeRow list = m_tree.row(row);
        list.QuestionMale = male;
        m_tree.setRow(row, list);
    }
    m_scheme.captionChanged(key, QuestionCaptions::editedNodeCaption(male, female));
}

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
    for (const QModelIndex &row : m_tree.findRows(RQuestionTreeRow::Answer, key)) {
        RQuestionTreeRow answer = m_tree.row(row);
        answer.AnswerCode = code;
        answer.AnswerMale = male;
        answer.AnswerFemale = female;
        answer.AnswerGoto = gotoCode;
        answer.AnswerCalc = calculation;
        answer.ScaleID = scaleKey;
        m_tree.setRow(row, answer);
    }
}

QString QuestionEditor::FullScaleName(int scaleKey)
{
    return Sql::scalar(m_db,
                       QStringLiteral("select vcScaleCaption || ' ' || vcScaleName as vcFullScaleName, * from scales "
                                      "where iScaleID = :1"),
                       Sql::args(scaleKey))
        .toString();
}

QModelIndex QuestionEditor::schemeNodeOfRow(const QModelIndex &row) const
{
    const RQuestionTreeRow r = m_tree.row(row);
    if (QuestionTreeModel::level(row) != 0
        || (r.RowKind != RQuestionTreeRow::Question && r.RowKind != RQuestionTreeRow::List))
        return {};
    return m_scheme.questionNode(r.RowID);
}

void QuestionEditor::focusRowOfSchemeNode(const QModelIndex &schemeNode)
{
    if (!m_scheme.isQuestionNode(schemeNode))
        return;
    const QModelIndex row = m_tree.findQuestionOrList(m_scheme.nodeKey(schemeNode));
    if (row.isValid())
        focusRow(row);
}

void QuestionEditor::schemeRowRemoved(int kind, int key)
{
    if (m_loadedGroupID == -1)
        return;
    if (kind == SchemeNodeData::Question) {
        const QModelIndex row = m_tree.findQuestionOrList(key);
        if (row.isValid() && QuestionTreeModel::level(row) == 0)
            m_tree.removeItem(row);
        return;
    }
    // A motivation, target or group: whether the shown group went with it is the database's to say.
    if (Sql::scalar(m_db, QStringLiteral("select iGroupID from groups where iGroupID = :1"), Sql::args(m_loadedGroupID))
            .isNull())
        schemeReset();
}

void QuestionEditor::schemeReset()
{
    m_loadedGroupID = -1;
    m_tree.clear();
}
