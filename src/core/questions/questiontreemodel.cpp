/*
 * Holds the question tree's rows in memory and gives views their text, marks and heights. Content
 * comes in as a whole through setRows(), which resets the model, or through syncRows(), which fits
 * the present nodes to newly loaded rows; single rows can be added, replaced, moved or removed.
 * Searches walk the nodes and turn a hit into an index. Each node stores its own row number, so
 * code that reorders children must renumber them before views are told. Texts and heights both
 * come from lines(), which keeps them in step.
 */
#include "core/questions/questiontreemodel.h"

#include "core/platform/textrules.h"
#include "core/questions/questiontypes.h"

#include <algorithm>

namespace {

// Blank text counts as missing: a male text of two spaces lets the female text be shown and sets
// no mark.
bool present(const QString &text)
{
    return !text.trimmed().isEmpty();
}

// The sort rule: two questions by position, two answers by position, every other pair equal.
bool before(const RQuestionTreeRow &a, const RQuestionTreeRow &b)
{
    if (a.RowKind != b.RowKind)
        return false;
    if (a.RowKind == RQuestionTreeRow::Question)
        return a.QuestionOrder < b.QuestionOrder;
    if (a.RowKind == RQuestionTreeRow::Answer)
        return a.AnswerOrder < b.AnswerOrder;
    return false;
}

}

QuestionTreeModel::QuestionTreeModel(QObject *parent)
    : TreeItemModel<RQuestionTreeRow>(parent)
{
}

void QuestionTreeModel::setScaleNames(std::function<QString(int)> fullScaleName)
{
    // The function is called each time a scale line is built, so whatever it uses must live as
    // long as the model. Setting it sends no signal to views.
    m_fullScaleName = std::move(fullScaleName);
}

void QuestionTreeModel::setRows(std::vector<LoadedRow> rows)
{
    beginResetModel();
    Node *top = root();
    top->children.clear();
    // Built here rather than appended one by one: a view attached to the model then lays out a
    // group of thousands of rows once.
    std::function<void(Node *, std::vector<LoadedRow> &)> adopt = [&](Node *parent, std::vector<LoadedRow> &loaded) {
        // A std::function, because the lambda calls itself for each level below.
        parent->children.reserve(loaded.size());
        for (LoadedRow &item : loaded) {
            auto node = std::make_unique<Node>();
            node->data = std::move(item.row);
            node->parent = parent;
            // The size before the push is the index the node is about to get: 0 for the first
            // child, 1 for the second.
            node->row = int(parent->children.size());
            // The raw pointer is taken before the unique_ptr is moved from; the node stays where
            // it is on the heap, so the pointer is still good for its children.
            Node *added = node.get();
            parent->children.push_back(std::move(node));
            adopt(added, item.children);
        }
    };
    adopt(top, rows);
    endResetModel();
}

void QuestionTreeModel::syncRows(std::vector<LoadedRow> rows)
{
    syncChildren(QModelIndex(), rows, [](LoadedRow &loaded) -> RQuestionTreeRow & { return loaded.row; },
                 [](const RQuestionTreeRow &a, const RQuestionTreeRow &b) {
                     // The ID alone is not enough, as questions and answers are numbered in
                     // separate tables: question 5 and answer 5 are different rows.
                     return a.RowKind == b.RowKind && a.RowID == b.RowID;
                 });
}

void QuestionTreeModel::clear()
{
    clearNodes();
}

QModelIndex QuestionTreeModel::appendRow(const QModelIndex &parent, const RQuestionTreeRow &row)
{
    return appendNode(parent, row);
}

void QuestionTreeModel::removeItem(const QModelIndex &index)
{
    removeNode(index);
}

RQuestionTreeRow QuestionTreeModel::row(const QModelIndex &index) const
{
    const Node *node = nodeAt(index);
    // Gives a copy, and a default row when there is no node, so callers may read fields without a
    // check.
    return node ? node->data : RQuestionTreeRow();
}

void QuestionTreeModel::setRow(const QModelIndex &index, const RQuestionTreeRow &row)
{
    Node *node = nodeAt(index);
    if (!node)
        return;
    // Replaces the whole row, kind and ID included, but leaves the node in its place; a new
    // position shows only after sortRows() or moveItem().
    node->data = row;
    Q_EMIT dataChanged(index, index);
}

void QuestionTreeModel::moveItem(const QModelIndex &index, int toRow)
{
    Node *node = nodeAt(index);
    if (!node)
        return;
    Node *parent = node->parent;
    const int from = node->row;
    // toRow is the final row among the same siblings, so the last valid value is the child count
    // less one.
    if (toRow < 0 || size_t(toRow) >= parent->children.size() || toRow == from)
        return;
    // Qt names the destination as the row the moved one goes in front of, before the move.
    const QModelIndex parentIndex = index.parent();
    // For A B C D E, moving row 1 to 3 names 4 as the destination, the row E is in. Moving row 3
    // up to 1 names 1.
    if (!beginMoveRows(parentIndex, from, from, parentIndex, toRow > from ? toRow + 1 : toRow))
        return;
    // Once B is taken out the rest is A C D E, and inserting at 3 gives A C D B E, so toRow needs
    // no correction here. Renumbering comes before endMoveRows(), as views ask for indexes as soon
    // as that signals.
    std::unique_ptr<Node> taken = std::move(parent->children[size_t(from)]);
    parent->children.erase(parent->children.begin() + from);
    parent->children.insert(parent->children.begin() + toRow, std::move(taken));
    parent->renumberChildren();
    endMoveRows();
}

void QuestionTreeModel::sortRows()
{
    // Must come before the persistent indexes are listed, since selection models and views may
    // store further ones in answer to this signal.
    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList oldIndexes = persistentIndexList();
    // Nodes keep their identity through the sort while row numbers do not, so each old index is
    // remembered by its node.
    QList<Node *> nodes;
    nodes.reserve(oldIndexes.size());
    for (const QModelIndex &i : oldIndexes)
        nodes << nodeAt(i);

    const auto sortChildren = [](Node *parent) {
        // The stable sort leaves answers with equal positions in their present order.
        std::stable_sort(parent->children.begin(), parent->children.end(),
                         [](const auto &a, const auto &b) { return before(a->data, b->data); });
        parent->renumberChildren();
    };
    sortChildren(root());
    walk([&](const Node *node) {
        // The walk hands out const nodes; the cast is sound because this method is not const and
        // owns them.
        sortChildren(const_cast<Node *>(node));
        return false;
    });

    QModelIndexList newIndexes;
    newIndexes.reserve(nodes.size());
    for (Node *node : nodes)
        newIndexes << indexOf(node);
    // The two lists match entry by entry. Without this step, selected and expanded rows would pass
    // to whichever rows now stand at the old numbers.
    changePersistentIndexList(oldIndexes, newIndexes);
    Q_EMIT layoutChanged();
}

void QuestionTreeModel::remeasure()
{
    // Nothing moves; a view lays every row out again and asks for its height anew.
    Q_EMIT layoutAboutToBeChanged();
    Q_EMIT layoutChanged();
}

template <typename Match>
QModelIndex QuestionTreeModel::findFirstWhere(Match &&match) const
{
    const Node *found = nullptr;
    walk([&](const Node *node) {
        if (!match(node->data))
            return false;
        // Returning true ends the walk at the first match; with none, found stays null, and
        // callers test the index with isValid().
        found = node;
        return true;
    });
    return indexOf(found);
}

QModelIndex QuestionTreeModel::findRow(int kind, int key) const
{
    return findFirstWhere([&](const RQuestionTreeRow &r) { return r.RowKind == kind && r.RowID == key; });
}

QModelIndex QuestionTreeModel::findQuestionOrList(int key) const
{
    return findFirstWhere([&](const RQuestionTreeRow &r) {
        return r.RowID == key && (r.RowKind == RQuestionTreeRow::Question || r.RowKind == RQuestionTreeRow::List);
    });
}

QModelIndexList QuestionTreeModel::findRows(int kind, int key) const
{
    QModelIndexList found;
    walk([&](const Node *node) {
        if (node->data.RowKind == kind && node->data.RowID == key)
            found << indexOf(node);
        // Returning false keeps the walk going, so every node with this kind and key is collected.
        return false;
    });
    return found;
}

int QuestionTreeModel::largestQuestionOrder() const
{
    int largest = 0;
    bool any = false;
    walk([&](const Node *node) {
        if (node->data.RowKind == RQuestionTreeRow::Question) {
            // The first question sets the value outright, so positions -3 and -1 give -1 and not
            // the starting 0. That 0 is returned only when there is no question or the largest is
            // 0. List rows are passed over.
            largest = any ? std::max(largest, node->data.QuestionOrder) : node->data.QuestionOrder;
            any = true;
        }
        return false;
    });
    return largest;
}

int QuestionTreeModel::level(const QModelIndex &index)
{
    // An invalid index gives -1, a top-level row 0, an answer of a top-level question 1 and an
    // answer of a list member 2.
    int depth = -1;
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        ++depth;
    return depth;
}

QStringList QuestionTreeModel::lines(const RQuestionTreeRow &row) const
{
    switch (row.RowKind) {
    case RQuestionTreeRow::Question:
        if (present(row.QuestionMale))
            return {row.QuestionMale};
        if (present(row.QuestionFemale))
            return {row.QuestionFemale};
        return {QStringLiteral("[без названия]")};
    case RQuestionTreeRow::Answer: {
        // The first line is there even when both texts are blank; the lines below it appear only
        // when they have something to show.
        QStringList out{present(row.AnswerMale) ? row.AnswerMale : row.AnswerFemale};
        if (present(row.AnswerGoto))
            out << QStringLiteral("Переход: ") + row.AnswerGoto;
        if (present(row.AnswerCalc))
            out << QStringLiteral("Расчет: ") + row.AnswerCalc;
        // 0, which is also how a NULL scale is loaded, and negative keys mean no scale. Without a
        // name function the line still appears with its label alone, so the height that
        // rowHeight() counts stays right.
        if (row.ScaleID > 0)
            out << QStringLiteral("Шкала: ") + (m_fullScaleName ? m_fullScaleName(row.ScaleID) : QString());
        return out;
    }
    case RQuestionTreeRow::List:
        // The second line is kept even when the caption is empty.
        return {QStringLiteral("Список вопросов"), row.QuestionMale};
    }
    return {};
}

int QuestionTreeModel::rowHeight(const RQuestionTreeRow &row) const
{
    // A line break inside a text goes on a line of its own, one line step further down.
    constexpr int LineStep = 16;
    int breaks = 0;
    // Counts only breaks inside a text: one of three lines adds 2. The separate entries of lines()
    // are covered by the base heights or by the terms added for answers.
    for (const QString &text : lines(row))
        breaks += int(TextRules::lines(text).size()) - 1;
    switch (row.RowKind) {
    case RQuestionTreeRow::Question:
        return 34 + LineStep * breaks;
    case RQuestionTreeRow::Answer:
        // The conditions repeat those in lines() and must change with them. An answer with a jump,
        // a scale and one line break takes 26 + 16 * 3 = 74.
        return 26
               + LineStep * (int(present(row.AnswerGoto)) + int(present(row.AnswerCalc)) + int(row.ScaleID > 0) + breaks);
    case RQuestionTreeRow::List:
        // The base of 44 already has room for both of a list's lines.
        return 44 + LineStep * breaks;
    }
    return LineStep;
}

QVariant QuestionTreeModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeAt(index);
    if (!node)
        return QVariant();
    const RQuestionTreeRow &r = node->data;
    switch (role) {
    case Qt::DisplayRole:
        // Joined with spaces into one string for plain text views; LinesRole gives the same lines
        // apart.
        return lines(r).join(QLatin1Char(' '));
    case RowRole:
        return QVariant::fromValue(r);
    case KindRole:
        return r.RowKind;
    case TypeIconRole:
        // -1 stands for no icon, on answers and lists.
        return r.RowKind == RQuestionTreeRow::Question ? QuestionTypes::questionTypeIcon(r.QuestionType) : -1;
    case MaleMarkRole:
        // The marks tell which texts exist and not which one is shown: a question with both texts
        // has both marks, though only the male text is displayed. Lists have neither.
        switch (r.RowKind) {
        case RQuestionTreeRow::Question: return present(r.QuestionMale);
        case RQuestionTreeRow::Answer: return present(r.AnswerMale);
        default: return false;
        }
    case FemaleMarkRole:
        switch (r.RowKind) {
        case RQuestionTreeRow::Question: return present(r.QuestionFemale);
        case RQuestionTreeRow::Answer: return present(r.AnswerFemale);
        default: return false;
        }
    case LinesRole:
        return lines(r);
    case RowHeightRole:
        return rowHeight(r);
    case LevelRole:
        return level(index);
    }
    return QVariant();
}

Qt::ItemFlags QuestionTreeModel::flags(const QModelIndex &index) const
{
    // Rows are not editable in place; changes come through the model's own methods.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
