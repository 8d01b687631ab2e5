/*
 * Turns the flat rows of ComparisonStore into a tree of two levels and answers what a view asks
 * about its nodes. A load goes through arrange, which nests the conditions and cuts each row to
 * the fields of its kind, then through setNodes for a newly shown target or syncNodes for one
 * already shown. Single edits change the tree alone, so the caller has to write to the database as
 * well. The texts are built from the node's item at each request; nothing derived is stored that
 * could fall behind.
 */
#include "core/scoring/comparisontreemodel.h"

#include <QHash>

namespace {

// The accessible text searches for this very string to join the lines, so the node texts must
// break their lines with it.
const QString &lineBreak()
{
    static const QString crlf = QStringLiteral("\r\n");
    return crlf;
}

QString conditionText(const RInterpretationData &item)
{
    return QStringLiteral("Выражение: ") + item.Evaluate + lineBreak() + QStringLiteral("Условие выполнения: ")
           + item.Yes + lineBreak() + QStringLiteral("Условие невыполнения: ") + item.No + lineBreak() + lineBreak();
}

// A range test, which works because the kinds run without a gap from 5 to 9; 0 or 10 is refused. A
// new kind needs a place here, in nodeFields and in nodeText.
bool knownKind(int kind)
{
    return kind >= ComparisonTreeModel::Calculation && kind <= ComparisonTreeModel::Condition;
}

// A loaded node keeps the fields of its own kind only: a row keeps those of another kind it
// once had, and they are no business of the node (the deletion question names Name and
// MarkScale as the node holds them).
RInterpretationData nodeFields(RInterpretationData &row)
{
    // The texts are moved out of the row, so they must not be read from it afterwards; the kind
    // and the key are copied and stay readable.
    RInterpretationData node;
    node.NodeType = row.NodeType;
    node.ComparsionID = row.ComparsionID;
    switch (row.NodeType) {
    case ComparisonTreeModel::Calculation:
        node.Func = std::move(row.Func);
        node.Args = std::move(row.Args);
        node.Text = std::move(row.Text);
        node.Name = std::move(row.Name);
        break;
    case ComparisonTreeModel::Text:
        node.Name = std::move(row.Name);
        node.MarkScale = std::move(row.MarkScale);
        node.Visible = std::move(row.Visible);
        node.Text = std::move(row.Text);
        break;
    case ComparisonTreeModel::OrMember:
    case ComparisonTreeModel::Condition:
        node.Evaluate = std::move(row.Evaluate);
        node.Yes = std::move(row.Yes);
        node.No = std::move(row.No);
        break;
    // An "ИЛИ" group comes here: its kind and key are all it carries.
    default:
        break;
    }
    return node;
}

}

QString ComparisonTreeModel::orphanMarker()
{
    return QStringLiteral("[нет группы \"ИЛИ\"] ");
}

ComparisonTreeModel::ComparisonTreeModel(QObject *parent) : TreeItemModel<ComparisonNode>(parent)
{
}

std::vector<ComparisonTreeModel::LoadedNode> ComparisonTreeModel::arrange(std::vector<ComparisonRow> rows)
{
    // Which groups exist is known only once every row is read: a group's row may come after
    // the rows of its conditions.
    QHash<int, qsizetype> groupPlace;
    // The -1 says only that the group exists; the next pass replaces it with the group's place in
    // top.
    for (const ComparisonRow &row : rows) {
        if (row.item.NodeType == OrGroup)
            groupPlace.insert(row.item.ComparsionID, -1);
    }

    std::vector<LoadedNode> top;
    top.reserve(rows.size());
    // Pointers into rows, which keeps its size until the end, so they hold for the last pass.
    std::vector<ComparisonRow *> members;
    for (ComparisonRow &row : rows) {
        const int kind = row.item.NodeType;
        if (!knownKind(kind))
            continue;
        // Take key 21 of group 22, then group 22, then key 23 of group 40, which has no row. Key
        // 21 waits in members, the group becomes top[0], key 23 becomes top[1] as an orphan with
        // orKey 40, and the last pass puts 21 under top[0].
        if (kind == OrMember && groupPlace.contains(row.orKey)) {
            members.push_back(&row);
            continue;
        }
        LoadedNode node;
        node.node.item = nodeFields(row.item);
        // A condition whose group exists has already been set aside above, so an OrMember that
        // gets this far has none.
        node.node.orphan = kind == OrMember;
        node.node.orKey = node.node.orphan ? row.orKey : 0;
        // Must come before the push_back: the size is then the place this node is about to take.
        if (kind == OrGroup)
            groupPlace[node.node.item.ComparsionID] = qsizetype(top.size());
        top.push_back(std::move(node));
    }
    // By now the second pass has given each group its real place, so no -1 is left to index with.
    // Members come in table order, and so stand in that order inside their group.
    for (ComparisonRow *row : members) {
        LoadedNode child;
        child.node.item = nodeFields(row->item);
        top[size_t(groupPlace.value(row->orKey))].children.push_back(std::move(child));
    }
    return top;
}

void ComparisonTreeModel::setNodes(std::vector<LoadedNode> nodes)
{
    beginResetModel();
    Node *top = root();
    top->children.clear();
    top->children.reserve(nodes.size());
    // Built here rather than appended one by one: a view attached to the model lays out a
    // target of thousands of items once.
    for (LoadedNode &loaded : nodes) {
        auto node = std::make_unique<Node>();
        node->data = std::move(loaded.node);
        node->parent = top;
        // The count before the push_back is the node's own position. The raw parent pointers stay
        // good while the vectors grow, because the nodes themselves live behind unique_ptr.
        node->row = int(top->children.size());
        node->children.reserve(loaded.children.size());
        // Two levels are all that is built: children of a member would be dropped, and arrange
        // makes none.
        for (LoadedNode &member : loaded.children) {
            auto child = std::make_unique<Node>();
            child->data = std::move(member.node);
            child->parent = node.get();
            child->row = int(node->children.size());
            node->children.push_back(std::move(child));
        }
        top->children.push_back(std::move(node));
    }
    endResetModel();
}

void ComparisonTreeModel::syncNodes(std::vector<LoadedNode> nodes)
{
    // Nodes are matched by key alone, so an item whose text or kind changed still counts as the
    // same node. The first function gives access to what a loaded node carries.
    syncChildren(QModelIndex(), nodes, [](LoadedNode &loaded) -> ComparisonNode & { return loaded.node; },
                 [](const ComparisonNode &a, const ComparisonNode &b) {
                     return a.item.ComparsionID == b.item.ComparsionID;
                 });
    // Texts, and with them heights, may have changed.
    Q_EMIT layoutAboutToBeChanged();
    Q_EMIT layoutChanged();
}

QModelIndex ComparisonTreeModel::findItem(int key) const
{
    const Node *found = nullptr;
    // Returning true ends the walk at the first match; without one, found stays null.
    walk([&](const Node *node) {
        if (node->data.item.ComparsionID != key)
            return false;
        found = node;
        return true;
    });
    return indexOf(found);
}

void ComparisonTreeModel::clear()
{
    clearNodes();
}

QModelIndex ComparisonTreeModel::appendItem(const QModelIndex &parent, const RInterpretationData &item)
{
    // The new node is never an orphan and its orKey stays 0, so a condition of a group has to be
    // given that group's index as parent.
    return appendNode(parent, ComparisonNode{item, false});
}

void ComparisonTreeModel::removeItem(const QModelIndex &index)
{
    removeNode(index);
}

RInterpretationData ComparisonTreeModel::item(const QModelIndex &index) const
{
    const Node *node = nodeAt(index);
    return node ? node->data.item : RInterpretationData();
}

void ComparisonTreeModel::setItem(const QModelIndex &index, const RInterpretationData &item)
{
    Node *node = nodeAt(index);
    if (!node)
        return;
    // Only the item is replaced. The orphan mark and orKey stay, so an edited orphan is still
    // marked and removeOrphansOf still finds it.
    node->data.item = item;
    // The text, and with it the height, may have changed.
    Q_EMIT dataChanged(index, index);
    Q_EMIT layoutAboutToBeChanged();
    Q_EMIT layoutChanged();
}

bool ComparisonTreeModel::isOrphan(const QModelIndex &index) const
{
    const Node *node = nodeAt(index);
    return node && node->data.orphan;
}

void ComparisonTreeModel::removeOrphansOf(int groupKey)
{
    const Node *top = root();
    // Goes from the last row up, because a removal shifts the rows after it: with orphans in rows
    // 1 and 2, removing 2 first leaves 1 where it was. The top level is enough, as arrange puts
    // orphans nowhere else.
    for (int row = int(top->children.size()) - 1; row >= 0; --row) {
        const ComparisonNode &node = top->children[size_t(row)]->data;
        if (node.orphan && node.orKey == groupKey)
            removeNode(index(row, 0));
    }
}

QString ComparisonTreeModel::nodeText(const RInterpretationData &item)
{
    switch (item.NodeType) {
    case Calculation:
        return QStringLiteral("Название: ") + item.Name + lineBreak() + QStringLiteral("Функция: ") + item.Func
               + lineBreak() + QStringLiteral("Параметры: ") + item.Args + lineBreak() + lineBreak();
    case Text:
        return QStringLiteral("Шкала: ") + item.MarkScale + lineBreak()
               + QStringLiteral("Условие отображение результата: ") + item.Visible + lineBreak()
               + QStringLiteral("Текст: ") + lineBreak() + item.Text + lineBreak() + lineBreak();
    case OrGroup:
        return QStringLiteral("ИЛИ");
    case OrMember:
    case Condition:
        return conditionText(item);
    default:
        return QString();
    }
}

QString ComparisonTreeModel::measureText(const RInterpretationData &item)
{
    if (item.NodeType != Text)
        return nodeText(item);
    // Differs from nodeText by one line break: a Text of "abc" is shown on the line below "Текст:
    // " but measured on the same line. Other changes to the wording must be made in both methods.
    return QStringLiteral("Шкала: ") + item.MarkScale + lineBreak() + QStringLiteral("Условие отображение результата: ")
           + item.Visible + lineBreak() + QStringLiteral("Текст: ") + item.Text + lineBreak() + lineBreak();
}

QVariant ComparisonTreeModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeAt(index);
    if (!node)
        return QVariant();
    const RInterpretationData &item = node->data.item;
    const QString marker = node->data.orphan ? orphanMarker() : QString();
    switch (role) {
    case Qt::DisplayRole:
        return marker + nodeText(item);
    case Qt::AccessibleTextRole:
        // A condition with the values A, B and C reads "Выражение: A Условие выполнения: B Условие
        // невыполнения: C". The two closing breaks become spaces, which trimmed() takes off.
        return QString(marker + nodeText(item)).replace(lineBreak(), QStringLiteral(" ")).trimmed();
    case ItemRole:
        return QVariant::fromValue(item);
    case KindRole:
        return item.NodeType;
    case MeasureTextRole:
        return marker + measureText(item);
    case OrphanRole:
        return node->data.orphan;
    case LevelRole:
        // Tells the levels apart by the parent, so an orphan gives 0 although its kind is
        // OrMember.
        return node->parent == root() ? 0 : 1;
    default:
        return QVariant();
    }
}

Qt::ItemFlags ComparisonTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
