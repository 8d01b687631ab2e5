/*
 * Presents identifiers and their questions to Qt views as a tree of two levels. The level is coded
 * in the internal id of an index: 0 marks an identifier, any other value a question, whose
 * identifier stands at the row one less than the id. index() and identifierIndex() write this code
 * and the other methods read it, so they must change together.
 */
#include "core/communities/autocommunitymodel.h"

AutoCommunityModel::AutoCommunityModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

void AutoCommunityModel::setIdentifiers(std::vector<Identifier> identifiers)
{
    beginResetModel();
    m_identifiers = std::move(identifiers);
    endResetModel();
}

// The pointer leads into m_identifiers and holds only until setIdentifiers() replaces the content.
const AutoCommunityNode *AutoCommunityModel::node(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const quintptr parentId = index.internalId();
    if (parentId == 0)
        return &m_identifiers[size_t(index.row())].node;
    // For example, id 3 with row 4 is the fifth question of the third identifier.
    return &m_identifiers[size_t(parentId - 1)].questions[size_t(index.row())];
}

QModelIndex AutoCommunityModel::identifierIndex(int number) const
{
    for (size_t row = 0; row < m_identifiers.size(); ++row) {
        if (m_identifiers[row].node.community == number)
            return createIndex(int(row), 0, quintptr(0));
    }
    return QModelIndex();
}

QModelIndex AutoCommunityModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= ColumnCount)
        return QModelIndex();
    if (!parent.isValid())
        return size_t(row) < m_identifiers.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // The id is tested first because the row of a question counts among its siblings and would
    // pick an unrelated identifier, perhaps past the end.
    if (parent.internalId() != 0 || size_t(row) >= m_identifiers[size_t(parent.row())].questions.size())
        return QModelIndex();
    // Adding one keeps 0 free for the top level: questions of the identifier in row 0 carry id 1.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex AutoCommunityModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return QModelIndex();
    // The parent is given in column 0 whatever the child's column, as Qt expects children to hang
    // on the first column only.
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int AutoCommunityModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_identifiers.size());
    if (parent.column() != 0 || parent.internalId() != 0)
        return 0;
    return int(m_identifiers[size_t(parent.row())].questions.size());
}

int AutoCommunityModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant AutoCommunityModel::data(const QModelIndex &index, int role) const
{
    const AutoCommunityNode *shown = node(index);
    if (!shown)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // An identifier has one text for the whole row, shown in the target column; its other
        // cells stay empty.
        if (!shown->isQuestion)
            return index.column() == TargetColumn ? shown->text : QString();
        switch (index.column()) {
        case TargetColumn:
            return shown->targetText;
        case GroupColumn:
            return shown->groupCaption;
        default:
            return shown->text;
        }
    // These roles ignore the column, so any cell of a row gives the same answer.
    case KeyRole:
        return shown->key;
    case CommunityRole:
        return shown->community;
    case IsQuestionRole:
        return shown->isQuestion;
    default:
        return QVariant();
    }
}

QVariant AutoCommunityModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case TargetColumn:
        return QStringLiteral("Цель");
    case GroupColumn:
        return QStringLiteral("Группа");
    case QuestionColumn:
        return QStringLiteral("Вопрос");
    default:
        return QVariant();
    }
}

Qt::ItemFlags AutoCommunityModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Questions are leaves, and the flag spares the view from asking for their children.
    if (index.internalId() != 0)
        result |= Qt::ItemNeverHasChildren;
    return result;
}
