#pragma once

#include "core/scoring/groupedrowsmodel.h"

#include <QWidget>
#include <memory>

class QAbstractItemModel;
class QAction;
class QMenu;
class QToolBar;

namespace Ui { class TargetPage; }

// The content page of a target: its interpretations and its comparisons, one tab each of the
// page control PageControl2 ("Интерпретация" first and shown at start), under the toolbar
// AdvToolBar2 that both tabs share. The interpretations grid cxGrid1 shows the loaded
// interpretations and can group its rows by a column (the header's context menu); its popup menu
// ppInterpretationsGrid expands or collapses the groups. The tab "Сравнение" holds the area
// comparisonArea for the comparisons tree.
class TargetPage : public QWidget
{
    Q_OBJECT
public:
    explicit TargetPage(QWidget *parent = nullptr);
    ~TargetPage() override;

    // True while the tab "Интерпретация" is the one shown.
    bool interpretationsShown() const;
    // Shows the tab "Интерпретация" (true) or "Сравнение".
    void showTab(bool interpretations);

    // The loaded interpretations (the controller's data set), shown by the grid.
    void setInterpretations(QAbstractItemModel *interpretations);
    // The row of the data set that is the grid's current row; -1 with none or a group's row.
    int currentInterpretationRow() const;
    // Makes that row of the data set the grid's current, selected row; -1 leaves none.
    void selectInterpretationRow(int row);

    // The area the comparisons tree goes into (it has a layout).
    QWidget *comparisonArea() const;

signals:
    // The person switched between "Интерпретация" and "Сравнение".
    void tabChanged();
    // The toolbar's commands, whichever tab is shown; a double click (or Enter) on an
    // interpretation asks for "Править" too.
    void addRequested();
    void editRequested();
    void deleteRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void groupBy(int column);
    void fitGridColumns();
    void afterGridReset();

    std::unique_ptr<Ui::TargetPage> ui;
    GroupedRowsModel m_grouped;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_gridMenu = nullptr;
    QMenu *m_headerMenu = nullptr;
    QAction *m_groupByColumn = nullptr;
    int m_headerColumn = -1;
};
