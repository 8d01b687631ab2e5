/*
 * Lets the user pick a database copy to restore and reports the pick as an index into the caller's
 * list. The chooser builds a dialog for each call and runs edit, which fills the list, selects the
 * first undamaged copy and waits. updateOk follows the current row, so a copy can be accepted only
 * while an enabled row is current.
 */
#include "ui/app/frmrestorebackup.h"

#include "ui/common/dialogstyle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A damaged copy shows its problem in place of the counts.
QString holds(const BackupCopy &copy)
{
    if (copy.damaged())
        return QStringLiteral("повреждена: ") + copy.problem;
    const BackupCounts &n = copy.counts;
    return QStringLiteral("мотиваций %1, целей %2, групп %3, вопросов %4, ответов %5")
        .arg(n.motivations)
        .arg(n.targets)
        .arg(n.groups)
        .arg(n.questions)
        .arg(n.answers);
}

}

TfrmRestoreBackup::TfrmRestoreBackup(QWidget *parent)
    : QDialog(parent), m_list(new QTreeWidget(this)), m_ok(new QPushButton(QStringLiteral("Восстановить"), this))
{
    setObjectName(QStringLiteral("frmRestoreBackup"));
    setWindowTitle(QStringLiteral("Восстановление из копии"));
    DialogStyle::applyFont(this);

    auto *caption = new QLabel(QStringLiteral("Копии базы данных, сначала новые:"), this);
    caption->setBuddy(m_list);
    m_list->setObjectName(QStringLiteral("lvCopies"));
    m_list->setAccessibleName(QStringLiteral("Копии базы данных"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({QStringLiteral("Дата и время"), QStringLiteral("Размер"), QStringLiteral("Содержимое")});
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);

    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(720, 360);
    DialogStyle::centreOnScreen(this);

    connect(m_list, &QTreeWidget::currentItemChanged, this, &TfrmRestoreBackup::updateOk);
    // Enter or a double-click on a row accepts the dialog, but only when the button would.
    connect(m_list, &QTreeWidget::itemActivated, this, [this] {
        if (m_ok->isEnabled())
            accept();
    });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns true with choice.chosen set, or false with the choice unchanged when the dialog is
// cancelled or no row is current.
bool TfrmRestoreBackup::edit(RestoreChoice &choice)
{
    // Rows from an earlier call are dropped, so the indexes below match this choice.
    m_list->clear();
    const QLocale locale;
    QTreeWidgetItem *first = nullptr;
    for (int i = 0; i < choice.copies.size(); ++i) {
        const BackupCopy &copy = choice.copies.at(i);
        auto *item = new QTreeWidgetItem(m_list, {copy.stamp.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                                  locale.formattedDataSize(copy.size), holds(copy)});
        // The row carries its index in choice.copies. If copy 0 is damaged and copy 1 is not, row
        // 1 is preselected and accepting it gives chosen = 1.
        item->setData(0, Qt::UserRole, i);
        item->setToolTip(2, copy.fileName);
        if (copy.damaged())
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        else if (!first)
            first = item;
    }
    if (first)
        m_list->setCurrentItem(first);
    m_list->setFocus();
    // Called directly as well, because with an empty list no change of the current item would set
    // the button.
    updateOk();
    if (exec() != QDialog::Accepted || !m_list->currentItem())
        return false;
    choice.chosen = m_list->currentItem()->data(0, Qt::UserRole).toInt();
    return true;
}

void TfrmRestoreBackup::updateOk()
{
    const QTreeWidgetItem *current = m_list->currentItem();
    // Being current is not enough: the row must also be enabled, which damaged copies are not.
    m_ok->setEnabled(current && (current->flags() & Qt::ItemIsEnabled));
}

RestoreChooser TfrmRestoreBackup::chooser(QWidget *parent)
{
    // The chooser may outlive the parent widget; QPointer then turns null and the dialog opens
    // without a parent.
    return [owner = QPointer<QWidget>(parent)](RestoreChoice &choice) {
        TfrmRestoreBackup dialog(owner);
        return dialog.edit(choice);
    };
}
