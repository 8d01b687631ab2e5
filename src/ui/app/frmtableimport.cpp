/*
 * Previews a table import in a modal dialog and lets the user pick the target for new groups. The
 * constructor builds the widgets; edit fills them from the state, runs the dialog and writes back
 * only the chosen target index. Whether a target is needed is worked out in edit and read by
 * updateOk, which keeps the import button in step with the box.
 */
#include "ui/app/frmtableimport.h"

#include "ui/common/dialogstyle.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Being new is tested first, so a created group is called new whatever its retitled flag says. An
// existing group has its questions replaced in either case.
QString change(const TableImportState::Group &g)
{
    if (g.created)
        return QStringLiteral("новая группа");
    return g.retitled ? QStringLiteral("вопросы и название заменяются") : QStringLiteral("вопросы заменяются");
}

// A new group has no earlier count to compare with, so only the new one is shown: 0 and 15 give
// "15", while an existing group going from 12 to 15 gives "12 → 15".
QString count(int before, int after, bool created)
{
    return created ? QString::number(after) : QStringLiteral("%1 → %2").arg(before).arg(after);
}

}

TfrmTableImport::TfrmTableImport(QWidget *parent)
    : QDialog(parent),
      m_summary(new QLabel(this)),
      m_groups(new QTableWidget(this)),
      m_targetCaption(new QLabel(QStringLiteral("Цель для новых групп"), this)),
      m_target(new QComboBox(this)),
      m_ok(new QPushButton(QStringLiteral("Импортировать"), this))
{
    setObjectName(QStringLiteral("frmTableImport"));
    setWindowTitle(QStringLiteral("Импорт из таблицы"));
    DialogStyle::applyFont(this);

    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setWordWrap(true);
    m_groups->setObjectName(QStringLiteral("grdGroups"));
    m_groups->setAccessibleName(QStringLiteral("Группы таблицы"));
    m_groups->setColumnCount(5);
    m_groups->setHorizontalHeaderLabels({QStringLiteral("Код"), QStringLiteral("Название"), QStringLiteral("Что меняется"),
                                         QStringLiteral("Вопросов"), QStringLiteral("Ответов")});
    m_groups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_groups->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A preview to read: Tab goes on to the target and the buttons, not from cell to cell.
    m_groups->setTabKeyNavigation(false);
    m_groups->verticalHeader()->hide();
    // The title takes what the counts leave, so the counts are never pushed out of sight by a
    // long title; a cut title shows whole in its tooltip.
    m_groups->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call above, which sets the mode of all columns and would undo this one.
    m_groups->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_targetCaption->setBuddy(m_target);
    m_target->setObjectName(QStringLiteral("cbTarget"));

    m_ok->setObjectName(QStringLiteral("btnOk"));
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter pressed away from the buttons cancels, so an import has to be chosen deliberately.
    cancel->setDefault(true);
    auto *target = new QHBoxLayout;
    target->addWidget(m_targetCaption);
    target->addWidget(m_target, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_groups, 1);
    layout->addLayout(target);
    layout->addLayout(buttons);
    resize(760, 420);
    DialogStyle::centreOnScreen(this);

    connect(m_target, &QComboBox::currentIndexChanged, this, &TfrmTableImport::updateOk);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmTableImport::edit(TableImportState &state)
{
    int created = 0;
    for (const TableImportState::Group &g : state.groups)
        created += g.created ? 1 : 0;
    m_summary->setText(QStringLiteral("Файл %1: строк %2, групп %3, из них новых %4. Вопросы этих групп будут заменены "
                                      "строками таблицы; другие группы не меняются.")
                           .arg(QFileInfo(state.file).fileName())
                           .arg(state.rows)
                           .arg(state.groups.size())
                           .arg(created));
    m_groups->setRowCount(int(state.groups.size()));
    for (int row = 0; row < state.groups.size(); ++row) {
        const TableImportState::Group &g = state.groups.at(row);
        const QStringList cells{g.code, g.title, change(g), count(g.questionsBefore, g.questionsAfter, g.created),
                                count(g.answersBefore, g.answersAfter, g.created)};
        for (int column = 0; column < cells.size(); ++column) {
            auto *cell = new QTableWidgetItem(cells.at(column));
            cell->setToolTip(cells.at(column));
            // The table takes ownership of the cell and deletes whatever item was there before.
            m_groups->setItem(row, column, cell);
        }
    }

    // Set before the box is refilled: clearing, adding and selecting can each emit
    // currentIndexChanged, and updateOk reads this flag.
    m_needsTarget = created > 0;
    m_target->clear();
    for (const TableImportState::Target &t : state.targets)
        m_target->addItem(t.caption);
    // The first item added to an empty box becomes current by itself, so the index is set after
    // filling; -1 then clears the selection and the user has to choose.
    m_target->setCurrentIndex(state.targetIndex);
    m_target->setEnabled(m_needsTarget);
    m_targetCaption->setEnabled(m_needsTarget);
    // Called directly as well, since no signal comes when the index does not change, as with no
    // targets and an index of -1.
    updateOk();
    if (exec() != QDialog::Accepted)
        return false;
    state.targetIndex = m_target->currentIndex();
    return true;
}

void TfrmTableImport::updateOk()
{
    // With only existing groups the button is enabled even at index -1; with one new group it
    // waits for an index of 0 or more.
    m_ok->setEnabled(!m_needsTarget || m_target->currentIndex() >= 0);
}

TableImportEditor TfrmTableImport::editor(QWidget *parent)
{
    // The QPointer turns null if the parent goes first, and the dialog then opens without one.
    return [owner = QPointer<QWidget>(parent)](TableImportState &state) {
        TfrmTableImport dialog(owner);
        return dialog.edit(state);
    };
}
