/*
 * Shows the community tree beside the answers of the selected question and runs the two commands
 * on it. The data and both models live in AutoCommunities, which the window owns; the window
 * passes it the filter text and the selected row and shows the status texts it returns. Reading,
 * linking and clearing go through runCommand, which reports failures through the prompts.
 * ShowAutoCommunities fills the window first and opens it only if that succeeded. An event filter
 * on the edit and the tree moves the focus between them by keyboard.
 */
#include "ui/communities/frmautocommunitytree.h"
#include "ui_frmautocommunitytree.h"

#include "ui/common/dialogstyle.h"

#include "core/prompts/commandguard.h"
#include "core/workspace/workspace.h"
#include "core/workspace/workspaceoperations.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

// Rows of a fixed height, whatever the font.
class FixedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base hint still supplies the width, so columns can be sized to their text.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 18);
    }
};

}

TfrmAutoCommunityTree::TfrmAutoCommunityTree(std::unique_ptr<AutoCommunities> communities, Prompts &prompts,
                                             QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmAutoCommunityTree>()), m_prompts(prompts),
      m_communities(std::move(communities))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmAutoCommunityTree"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    DialogStyle::applyFont(this);

    // The model goes in before the selection is connected below: setModel gives the view a new
    // selection model, and a connection to the earlier one would never fire for these rows.
    ui->vst->setModel(&m_communities->filter());
    ui->vst->setItemDelegate(new FixedRowDelegate(ui->vst));
    QHeaderView *header = ui->vst->header();
    header->setStretchLastSection(true);
    header->resizeSection(AutoCommunityModel::TargetColumn, 190);
    header->resizeSection(AutoCommunityModel::GroupColumn, 100);
    header->resizeSection(AutoCommunityModel::QuestionColumn, 232);

    ui->vst2->setModel(&m_communities->answers());
    ui->vst2->setItemDelegate(new FixedRowDelegate(ui->vst2));
    ui->pnlAnswers->resize(281, ui->pnlAnswers->height());
    // With stretch 1 against 0 the tree takes up the change when the window is resized and the
    // answers keep their width. A window 800 wide starts with 519 for the tree and 281 for the
    // answers.
    ui->Splitter1->setStretchFactor(0, 1);
    ui->Splitter1->setStretchFactor(1, 0);
    ui->Splitter1->setSizes({width() - 281, 281});

    ui->StatusBar1->addWidget(ui->statusCommunity);
    ui->StatusBar1->addWidget(ui->statusTarget);
    ui->StatusBar1->addWidget(ui->statusGroup);

    DialogStyle::centreOnScreen(this);

    ui->Edit1->installEventFilter(this);
    ui->vst->installEventFilter(this);
    connect(ui->Edit1, &QLineEdit::textChanged, this, &TfrmAutoCommunityTree::refilter);
    connect(ui->vst->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) { selectionChanged(selected); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, &TfrmAutoCommunityTree::clearCommunities);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TfrmAutoCommunityTree::linkCommonQuestions);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the unique_ptr to the Ui class needs the complete type, which the header
// only declares.
TfrmAutoCommunityTree::~TfrmAutoCommunityTree() = default;

bool TfrmAutoCommunityTree::fill()
{
    return runCommand(m_prompts, [this] { m_communities->fill(); });
}

void TfrmAutoCommunityTree::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; the focus then stays where the person left it.
    if (!event->spontaneous())
        ui->Edit1->setFocus();
}

void TfrmAutoCommunityTree::refilter()
{
    m_communities->filter().setFilterText(ui->Edit1->text());
    // Matches may lie under collapsed parents, so the whole tree is opened after every change of
    // the text.
    ui->vst->expandAll();
}

void TfrmAutoCommunityTree::selectionChanged(const QItemSelection &selected)
{
    // The signal carries just the newly selected rows. It is empty when a selection is merely
    // cleared, and the status bar then keeps its last texts.
    if (selected.isEmpty())
        return;
    const QStringList status = m_communities->select(selected.indexes().constFirst());
    // One text for each of the three panels; a list of any other length leaves them as they are.
    if (status.size() != 3)
        return;
    ui->statusCommunity->setText(status.at(0));
    ui->statusTarget->setText(status.at(1));
    ui->statusGroup->setText(status.at(2));
}

void TfrmAutoCommunityTree::linkCommonQuestions()
{
    runCommand(m_prompts, [this] {
        // The callback runs inside the linking, so each status it reports is painted before the
        // work goes on.
        m_communities->linkCommonQuestions([this](const QString &status) { showLinkingProgress(status); });
    });
}

void TfrmAutoCommunityTree::showLinkingProgress(const QString &status)
{
    // The group's panel names the question in hand while the linking runs.
    ui->statusGroup->setText(status);
    // Paint, but take no clicks or keys while the identifiers are being worked out.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmAutoCommunityTree::clearCommunities()
{
    runCommand(m_prompts, [this] { m_communities->clearCommunities(); });
}

void TfrmAutoCommunityTree::focusFirstNode()
{
    const QModelIndex first = ui->vst->model()->index(0, 0);
    if (!first.isValid())
        return;
    // Selects the whole row as well as making it current, which sets off selectionChanged and so
    // fills the status bar.
    ui->vst->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect
                                                          | QItemSelectionModel::Rows);
    ui->vst->setFocus(Qt::OtherFocusReason);
}

bool TfrmAutoCommunityTree::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Down enters the tree at its first row. The key is consumed even when the filter has left
        // no rows, and the focus then stays in the edit.
        if (watched == ui->Edit1 && key == Qt::Key_Down) {
            focusFirstNode();
            return true;
        }
        if (watched == ui->Edit1 && key == Qt::Key_F4) {
            ui->vst->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (watched == ui->vst && key == Qt::Key_F4) {
            ui->Edit1->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (watched == ui->vst && key == Qt::Key_Up) {
            const QModelIndex current = ui->vst->currentIndex();
            // Nothing above the current row means it is the top one, so Up leaves the tree for the
            // edit; on other rows the key goes on to the tree.
            if (current.isValid() && !ui->vst->indexAbove(current).isValid()) {
                ui->Edit1->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowAutoCommunities(QWidget *parent, std::unique_ptr<AutoCommunities> communities, Prompts &prompts)
{
    TfrmAutoCommunityTree window(std::move(communities), prompts, parent);
    // The error has already been shown by fill(), so an empty window is not opened after it.
    if (!window.fill())
        return;
    window.exec();
}

void ShowAutoCommunities(QWidget *parent, const Workspace &workspace)
{
    ShowAutoCommunities(parent, WorkspaceOperations::autoCommunities(workspace), workspace.prompts());
}
