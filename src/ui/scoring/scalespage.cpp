/*
 * Shows a scales data set in a grid as titled columns and turns toolbar clicks and double clicks
 * into signals for the owner to act on. setScales attaches the model, and showColumns then works
 * out from the model's current record which columns to hide, title and move, ending in fitColumns.
 * That work is repeated after each model reset or header change, while resize and show events
 * repeat only the fitting. Until setScales has run, m_scales is null, and the methods that read
 * the model check for that.
 */
#include "ui/scoring/scalespage.h"
#include "ui_scalespage.h"

#include "core/store/recordtablemodel.h"
#include "core/workspace/columnfitting.h"

#include <QHeaderView>
#include <QSqlRecord>

namespace {

// The grid's columns, in the order shown, with their titles.
struct ShownColumn
{
    const char *field;
    const char *title;
};

// The position in this table is also the index fitColumns uses for its widths, so
// ColumnFitting::scalesColumns must return no more widths than there are entries here, in the same
// order.
const ShownColumn shownColumns[] = {
    {"vcScaleCaption", "Название шкалы"},
    {"vcScaleName", "Шкала"},
    {"vcScaleType", "Тип"},
};

}

ScalesPage::ScalesPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ScalesPage>())
{
    ui->setupUi(this);
    ui->grScales->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->grScales->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->grScales->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are chosen whole, so Tab and Shift+Tab leave the grid instead of walking its cells.
    ui->grScales->setTabKeyNavigation(false);
    connect(ui->AdvToolBarButton16, &QAction::triggered, this, &ScalesPage::addRequested);
    connect(ui->AdvToolBarButton10, &QAction::triggered, this, &ScalesPage::editRequested);
    connect(ui->AdvToolBarButton18, &QAction::triggered, this, &ScalesPage::deleteRequested);
    connect(ui->AdvToolBarButton24, &QAction::triggered, this, &ScalesPage::searchRequested);
    connect(ui->grScales, &QAbstractItemView::doubleClicked, this, [this] { Q_EMIT editRequested(); });
}

ScalesPage::~ScalesPage() = default;

void ScalesPage::setScales(RecordTableModel *scales)
{
    m_scales = scales;
    ui->grScales->setModel(scales);
    showColumns();
    // Every reload may bring other columns (an empty data set has none until it is read).
    connect(scales, &QAbstractItemModel::modelReset, this, [this] { showColumns(); });
    connect(scales, &QAbstractItemModel::headerDataChanged, this, [this] { showColumns(); });
}

void ScalesPage::showColumns()
{
    if (!m_scales)
        return;
    const QSqlRecord fields = m_scales->record();
    QHeaderView *header = ui->grScales->horizontalHeader();
    for (int column = 0; column < fields.count(); ++column)
        ui->grScales->setColumnHidden(column, true);
    int visual = 0;
    for (const ShownColumn &shown : shownColumns) {
        const int column = fields.indexOf(QLatin1String(shown.field));
        if (column < 0)
            continue;
        ui->grScales->setColumnHidden(column, false);
        // Setting a title can bring headerDataChanged and so re-enter this method; the comparison
        // lets the second pass find the title in place and stop.
        if (m_scales->headerData(column, Qt::Horizontal).toString() != QString::fromUtf8(shown.title))
            m_scales->setHeaderData(column, Qt::Horizontal, QString::fromUtf8(shown.title));
        // With fields id, vcScaleName, vcScaleCaption the caption moves from visual 2 to 0, then
        // the name from 2 to 1. A field the record lacks uses up no position.
        header->moveSection(header->visualIndex(column), visual++);
    }
    fitColumns();
}

void ScalesPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

void ScalesPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitColumns();
}

void ScalesPage::fitColumns()
{
    const QList<int> widths = ColumnFitting::scalesColumns(ui->grScales->width());
    const QSqlRecord fields = m_scales ? m_scales->record() : QSqlRecord();
    for (int i = 0; i < widths.size(); ++i) {
        const int column = m_scales ? fields.indexOf(QLatin1String(shownColumns[i].field)) : i;
        if (column >= 0)
            ui->grScales->setColumnWidth(column, widths[i]);
    }
}

int ScalesPage::currentRow() const
{
    return ui->grScales->currentIndex().row();
}

void ScalesPage::setCurrentRow(int row)
{
    if (!m_scales || row < 0 || row >= m_scales->rowCount())
        return;
    QHeaderView *header = ui->grScales->horizontalHeader();
    // Logical column 0 may be hidden, so the index is taken in the column displayed first.
    const QModelIndex index = m_scales->index(row, header->logicalIndex(0));
    ui->grScales->setCurrentIndex(index);
    ui->grScales->scrollTo(index);
}
