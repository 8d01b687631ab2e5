/*
 * Builds a page with two tabs under one toolbar: a grid of interpretations that can be grouped by
 * a column, and an area left for the comparisons. The grid sees the data set only through
 * m_grouped, so rows are translated in both directions: sourceRow from the grid's index to the
 * data set, indexOfSourceRow back. A reset of m_grouped leads to afterGridReset, which sets the
 * spans and unfolds the groups again. Commands leave the page as signals, whether they come from a
 * button, a double click or Enter.
 */
#include "ui/scoring/targetpage.h"
#include "ui_targetpage.h"

#include "ui/scoring/memocelldelegate.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// The short cells of a row start at its top, level with the first line of its text cell.
class TopAlignedCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The alignment is set after the base has filled the option, because the base takes it from
    // the model and would overwrite one set earlier.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignLeft | Qt::AlignTop;
    }
};

// The grid's columns: field, title, width.
struct GridColumn
{
    const char *field;
    const char *title;
    int width;
};

const GridColumn GridColumns[] = {
    {"vcName", "Название", 313},
    {"vcType", "Тип", 76},
    {"vcVisible", "Условие", 150},
    {"vcText", "Текст", 350},
};

// Index of vcText in GridColumns and so also the model column that gets the memo delegate; it must
// follow if the table's order changes.
const int TextColumn = 3;
const int TextLines = 3;

}

TargetPage::TargetPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TargetPage>())
{
    ui->setupUi(this);
    connect(ui->PageControl2, &QTabWidget::currentChanged, this, &TargetPage::tabChanged);

    // The toolbar above the tabs; its buttons take the focus from the keyboard like the rest.
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("AdvToolBar2"));
    m_toolBar->setAccessibleName(QStringLiteral("Панель инструментов"));
    const auto addButton = [this](const char *name, const QString &text, void (TargetPage::*signal)()) {
        QAction *action = m_toolBar->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, signal);
        if (QWidget *button = m_toolBar->widgetForAction(action)) {
            button->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
            // TabFocus lets Tab reach the button while a mouse click leaves the focus where it
            // was.
            button->setFocusPolicy(Qt::TabFocus);
            button->setAccessibleName(text);
        }
    };
    addButton("AdvToolBarButton12", QStringLiteral("Добавить"), &TargetPage::addRequested);
    addButton("AdvToolBarButton11", QStringLiteral("Править"), &TargetPage::editRequested);
    addButton("AdvToolBarButton13", QStringLiteral("Удалить"), &TargetPage::deleteRequested);
    ui->column->insertWidget(0, m_toolBar);

    QList<GroupedRowsModel::Column> columns;
    for (const GridColumn &column : GridColumns)
        columns.append({QLatin1String(column.field), QString::fromUtf8(column.title)});
    m_grouped.setColumns(columns);

    QTreeView *grid = ui->cxGrid1;
    grid->setModel(&m_grouped);
    grid->setItemDelegate(new TopAlignedCellDelegate(grid));
    // A delegate set for a column takes precedence over the one set for the whole view. The view
    // does not take ownership of either, so grid is given as their parent.
    grid->setItemDelegateForColumn(TextColumn, new MemoCellDelegate(TextLines, grid));
    grid->header()->setStretchLastSection(true);
    grid->header()->setSectionsMovable(false);
    fitGridColumns();
    // Connected after setModel, so the view has handled the reset itself before afterGridReset
    // sets spans and expands rows; the other way round its own reset would drop them.
    connect(&m_grouped, &QAbstractItemModel::modelReset, this, &TargetPage::afterGridReset);
    connect(grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (m_grouped.sourceRow(index) >= 0)
            emit editRequested();
    });
    // Key presses arrive at the view and size changes at its viewport, so both need the filter.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);

    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(QStringLiteral("ppInterpretationsGrid"));
    QAction *expand = m_gridMenu->addAction(QStringLiteral("Развернуть все"));
    expand->setObjectName(QStringLiteral("N19"));
    connect(expand, &QAction::triggered, grid, &QTreeView::expandAll);
    QAction *collapse = m_gridMenu->addAction(QStringLiteral("Свернуть все"));
    collapse->setObjectName(QStringLiteral("N20"));
    connect(collapse, &QAction::triggered, grid, &QTreeView::collapseAll);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &pos) { m_gridMenu->popup(grid->viewport()->mapToGlobal(pos)); });

    m_headerMenu = new QMenu(this);
    m_headerMenu->setObjectName(QStringLiteral("headerMenu"));
    m_groupByColumn = m_headerMenu->addAction(QStringLiteral("Группировать по этому столбцу"));
    m_groupByColumn->setObjectName(QStringLiteral("actGroupByColumn"));
    // m_headerColumn holds the column clicked when the menu was opened, as the action carries no
    // position.
    connect(m_groupByColumn, &QAction::triggered, this, [this] { groupBy(m_headerColumn); });
    QAction *ungroup = m_headerMenu->addAction(QStringLiteral("Без группировки"));
    ungroup->setObjectName(QStringLiteral("actNoGrouping"));
    connect(ungroup, &QAction::triggered, this, [this] { groupBy(-1); });
    grid->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->header(), &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &pos) {
        // Past the last section this is -1, the value groupBy takes for no grouping, hence the
        // action is disabled then.
        m_headerColumn = grid->header()->logicalIndexAt(pos);
        m_groupByColumn->setEnabled(m_headerColumn >= 0);
        m_headerMenu->popup(grid->header()->mapToGlobal(pos));
    });

    // The tabs and the grid come first, as the page's content; the toolbar's buttons follow.
    setTabOrder(ui->PageControl2, grid);
    QWidget *previous = grid;
    for (QAction *action : m_toolBar->actions()) {
        QWidget *button = m_toolBar->widgetForAction(action);
        setTabOrder(previous, button);
        previous = button;
    }
}

TargetPage::~TargetPage() = default;

bool TargetPage::interpretationsShown() const
{
    return ui->PageControl2->currentWidget() == ui->interpretationsTab;
}

void TargetPage::showTab(bool interpretations)
{
    ui->PageControl2->setCurrentWidget(interpretations ? ui->interpretationsTab : ui->comparisonsTab);
}

void TargetPage::setInterpretations(QAbstractItemModel *interpretations)
{
    m_grouped.setSourceModel(interpretations);
}

int TargetPage::currentInterpretationRow() const
{
    return m_grouped.sourceRow(ui->cxGrid1->currentIndex());
}

void TargetPage::selectInterpretationRow(int row)
{
    const QModelIndex index = m_grouped.indexOfSourceRow(row);
    // A row that maps to no index, such as -1, clears both the selection and the current index.
    if (!index.isValid()) {
        ui->cxGrid1->selectionModel()->clear();
        return;
    }
    // A row inside a folded group is unfolded to be seen.
    if (index.parent().isValid())
        ui->cxGrid1->expand(index.parent());
    ui->cxGrid1->setCurrentIndex(index);
    ui->cxGrid1->scrollTo(index);
}

QWidget *TargetPage::comparisonArea() const
{
    return ui->comparisonArea;
}

void TargetPage::fitGridColumns()
{
    // The columns fill the grid's width in the proportions of their designed widths, so the text
    // column is never pushed out of sight.
    QTreeView *grid = ui->cxGrid1;
    int designed = 0;
    for (const GridColumn &column : GridColumns)
        designed += column.width;
    // The designed widths add up to 889, so the width shared out is at least 222 pixels, even
    // while the viewport has no real size yet.
    const int available = std::max(grid->viewport()->width(), designed / 4);
    // Multiplying before dividing keeps the proportion in whole numbers. A viewport of 600 gives
    // 211, 51, 101 and 236, and the pixel lost to rounding goes to the last section, which
    // stretches.
    for (int i = 0; i < int(std::size(GridColumns)); ++i)
        grid->header()->resizeSection(i, available * GridColumns[i].width / designed);
}

bool TargetPage::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is only observed: it goes on to the base, so the grid still handles it.
    if (watched == ui->cxGrid1->viewport() && event->type() == QEvent::Resize)
        fitGridColumns();
    // Enter on an interpretation edits it, as a double click does.
    if (watched == ui->cxGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && currentInterpretationRow() >= 0) {
            emit editRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TargetPage::groupBy(int column)
{
    // Kept as a row of the data set, because an index into m_grouped may not survive regrouping; a
    // group's row gives -1 and the selection ends up cleared.
    const int current = currentInterpretationRow();
    m_grouped.setGroupColumn(column);
    selectInterpretationRow(current);
}

void TargetPage::afterGridReset()
{
    QTreeView *grid = ui->cxGrid1;
    grid->setRootIsDecorated(m_grouped.isGrouped());
    // Set for each top-level row, false included, so a row that is no longer a group goes back to
    // separate cells.
    for (int row = 0; row < m_grouped.rowCount(); ++row)
        grid->setFirstColumnSpanned(row, QModelIndex(), m_grouped.isGroupRow(m_grouped.index(row, 0)));
    // Grouping keeps every row in sight; "Свернуть все" folds them away.
    if (m_grouped.isGrouped())
        grid->expandAll();
}
