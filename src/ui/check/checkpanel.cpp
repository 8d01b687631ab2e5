/*
 * Builds the panel of found problems and keeps its list, summary and visibility in step.
 * showProblems() fills the model, from which both the list and the summary line are drawn, and the
 * panel only emits signals for opening a problem or checking again, leaving the work to whoever is
 * connected.
 */
#include "ui/check/checkpanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

CheckPanel::CheckPanel(QWidget *parent)
    : QWidget(parent), m_summary(new QLabel(this)), m_list(new QTreeView(this))
{
    setAccessibleName(QStringLiteral("Проверка"));
    auto *title = new QLabel(QStringLiteral("<b>Проверка</b>"), this);
    m_summary->setObjectName(QStringLiteral("lblCheckSummary"));

    auto *again = new QToolButton(this);
    again->setObjectName(QStringLiteral("btnCheckAgain"));
    again->setText(QStringLiteral("Проверить снова"));
    // Reached by Tab but not focused by a click, so the mouse does not take the keyboard from the
    // list.
    again->setFocusPolicy(Qt::TabFocus);
    connect(again, &QToolButton::clicked, this, &CheckPanel::checkRequested);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("btnCheckClose"));
    close->setText(QStringLiteral("Закрыть"));
    close->setFocusPolicy(Qt::TabFocus);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    // Escape closes the panel from the keyboard, as "Закрыть" does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::hide);
    // Escape acts only while the focus is within the panel, leaving the key to the rest of the
    // window otherwise.
    escape->setContext(Qt::WidgetWithChildrenShortcut);

    m_list->setObjectName(QStringLiteral("lvCheck"));
    m_list->setAccessibleName(QStringLiteral("Проблемы теста"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAlternatingRowColors(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setModel(&m_problems);
    m_list->header()->setStretchLastSection(true);
    // Must follow setModel(): the header has no sections to set before it has a model.
    m_list->header()->setSectionResizeMode(CheckListModel::LevelColumn, QHeaderView::ResizeToContents);
    // Double click and Enter alike.
    connect(m_list, &QAbstractItemView::activated, this,
            [this](const QModelIndex &index) { emit problemActivated(m_problems.item(index.row())); });

    auto *header = new QHBoxLayout;
    header->setContentsMargins(4, 2, 2, 2);
    header->addWidget(title);
    header->addSpacing(12);
    header->addWidget(m_summary, 1);
    header->addWidget(again);
    header->addWidget(close);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(m_list);
    // Giving the panel the focus puts it on the list, ready for the arrow keys and Enter.
    setFocusProxy(m_list);
    hide();
}

void CheckPanel::showProblems(QList<CheckItem> problems)
{
    m_problems.setItems(std::move(problems));
    m_summary->setText(m_problems.summary());
    // An empty result has no row to make current, yet the panel is still shown with its summary.
    if (m_problems.rowCount() > 0)
        m_list->setCurrentIndex(m_problems.index(0, 0));
    show();
}
