#pragma once

#include <QSortFilterProxyModel>

// The filter edit of the community trees: an item (a second-level row) stays when the edit's text
// occurs in its shown text, without regard to case, or when the edit's text is blank; an
// identifier (a top-level row) stays exactly when one of its items does. The shown text is read
// from the proxy's filterKeyColumn and filterRole (column 0, DisplayRole unless set).
class CommunityFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit CommunityFilter(QObject *parent = nullptr);

    void setFilterText(const QString &text);
    QString filterText() const { return m_text; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_text;
};
