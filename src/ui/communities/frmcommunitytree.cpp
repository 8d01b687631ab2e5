/*
 * Presents a CommunityTreeState as a dialog with a filter edit, a tree and a two-part status bar.
 * Filter text, selection and status live in the state, which the caller owns and which must
 * outlive the dialog. Typing goes to the state through refilter, and the state's statusChanged
 * signal brings new texts back through showStatus. The dialog itself reports only whether it was
 * accepted; what was chosen is read from the state afterwards.
 */
#include "ui/communities/frmcommunitytree.h"
#include "ui_frmcommunitytree.h"

#include "ui/common/dialogstyle.h"
#include "ui/communities/communityrowdelegate.h"

#include "core/platform/textrules.h"

#include <QKeyEvent>
#include <QLabel>

TfrmCommunityTree::TfrmCommunityTree(CommunityTreeState &state, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmCommunityTree>()), m_state(state)
{
    ui->setupUi(this);
    setObjectName(state.kind() == CommunityTreeState::Groups ? QStringLiteral("frmGroupCommunityTree")
                                                             : QStringLiteral("frmCommunityTree"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    DialogStyle::applyFont(this);

    m_statusCommunity = new QLabel(ui->StatusBar1);
    m_statusCommunity->setObjectName(QStringLiteral("statusCommunity"));
    m_statusCommunity->setFixedWidth(200);
    m_statusCaption = new QLabel(ui->StatusBar1);
    m_statusCaption->setObjectName(QStringLiteral("statusCaption"));
    m_statusCaption->setMinimumWidth(50);
    ui->StatusBar1->addWidget(m_statusCommunity);
    ui->StatusBar1->addWidget(m_statusCaption, 1);

    ui->vst->setItemDelegate(new CommunityRowDelegate(18, ui->vst));
    ui->vst->setModel(&state.filter());
    // Taking the focus must not focus a node by itself: only the person's own choice counts
    // as one. An index set once, even an empty one, keeps the view from picking the first row.
    ui->vst->setCurrentIndex(QModelIndex());
    // This has to follow setModel, which would otherwise replace the shared selection with a new
    // one of the view's own. With the state's selection in place, a choice made here is still
    // there after the dialog is gone.
    ui->vst->setSelectionModel(&state.selection());

    // The text is set before textChanged is connected, so restoring it does not run refilter,
    // which would expand every node and lose the remembered shape of the tree.
    ui->Edit1->setText(state.filterText());
    // Without a filter the tree reopens with the nodes the state lists as expanded; with one,
    // everything is opened so that the matches can be seen.
    if (TextRules::isBlank(state.filterText())) {
        for (const QModelIndex &node : state.expandedNodes())
            ui->vst->expand(node);
    } else {
        ui->vst->expandAll();
    }
    // statusChanged is not connected yet, so the starting texts are fetched by hand.
    showStatus();

    connect(ui->Edit1, &QLineEdit::textChanged, this, &TfrmCommunityTree::refilter);
    connect(&state, &CommunityTreeState::statusChanged, this, &TfrmCommunityTree::showStatus);
    connect(ui->vst, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(ui->btnLink, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ui->Edit1->installEventFilter(this);
    ui->vst->installEventFilter(this);

    DialogStyle::centreOnScreen(this);
}

TfrmCommunityTree::~TfrmCommunityTree() = default;

CommunityTreeChooser TfrmCommunityTree::chooser(QWidget *parent)
{
    // The parent pointer is captured as it is, so the parent must still exist when the chooser is
    // called. The dialog lives for one call, and false means the person cancelled or closed it.
    return [parent](CommunityTreeState &state) {
        TfrmCommunityTree dialog(state, parent);
        return dialog.exec() == QDialog::Accepted;
    };
}

void TfrmCommunityTree::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void TfrmCommunityTree::refilter(const QString &text)
{
    m_state.setFilterText(text);
    ui->vst->expandAll();
}

void TfrmCommunityTree::showStatus()
{
    m_statusCommunity->setText(m_state.statusCommunity());
    m_statusCaption->setText(m_state.statusCaption());
}

bool TfrmCommunityTree::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == ui->Edit1) {
        if (key == Qt::Key_Down) {
            const QModelIndex first = ui->vst->model()->index(0, 0);
            if (first.isValid()) {
                // Goes through the state's selection, which the tree shares, so the state and the
                // view move together.
                m_state.selection().setCurrentIndex(first,
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                ui->vst->setFocus(Qt::OtherFocusReason);
            }
            // Consumed even when the tree is empty, in which case the focus stays in the edit.
            return true;
        }
        if (key == Qt::Key_F4) {
            ui->vst->setFocus(Qt::OtherFocusReason);
            return true;
        }
    } else if (watched == ui->vst) {
        const QModelIndex current = ui->vst->currentIndex();
        // Up on the topmost row returns to the edit; with no current row, or a row above, the tree
        // handles the key itself.
        if (key == Qt::Key_Up && current.isValid() && !ui->vst->indexAbove(current).isValid()) {
            ui->Edit1->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key == Qt::Key_F4) {
            ui->Edit1->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
