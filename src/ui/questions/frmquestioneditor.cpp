/*
 * Shows a QuestionDialog in a modal window and writes the choices back when it closes. In between,
 * two buttons run commands on the open dialog: each stores the controls with takeEdits, runs its
 * command under runCommand, then rebuilds the community list. showDialog, showCommunities and
 * takeEdits use m_dialog unchecked, so they must run between the two assignments in edit.
 */
#include "ui/questions/frmquestioneditor.h"
#include "ui_frmquestioneditor.h"

#include "ui/common/dialogstyle.h"
#include "ui/common/imagelists.h"
#include "ui/common/uiprompts.h"
#include "ui/questions/genderswitch.h"
#include "ui/search/fmcommsearch.h"

#include "core/prompts/commandguard.h"
#include "core/questions/questiontypes.h"

#include <QPixmap>
#include <QPointer>

namespace {

// The icon of a type caption; a caption outside the known types gets a blank one, so every
// caption starts at the same place.
QIcon typeIcon(const QString &caption)
{
    const QString code = QuestionTypes::QuestionTypeCode(caption);
    // A caption that QuestionTypeCode gives back unchanged counts as an unknown type. A null
    // pixmap from the image list ends in the same blank icon.
    QPixmap icon = code == caption ? QPixmap() : ImageLists::imQTypes(QuestionTypes::questionTypeIcon(code));
    if (icon.isNull()) {
        icon = QPixmap(16, 16);
        icon.fill(Qt::transparent);
    }
    return QIcon(icon);
}

}

TfrmQuestionEditor::TfrmQuestionEditor(QuestionCommunitySelector selectCommunity, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmQuestionEditor>()), m_selectCommunity(std::move(selectCommunity))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmQuestionEditor"));
    ui->cbType->setIconSize(QSize(16, 16));
    DialogStyle::applyFixedDialog(this, QSize(584, 282));

    GenderSwitch::bind(ui->rbMale, ui->rbFemale, ui->mText,
                       [this]() -> GenderedTexts * { return m_dialog ? &m_dialog->texts() : nullptr; });
    // Both commands read the database while the dialog is open: a failure is shown here and the
    // dialog stays open with what it held.
    connect(ui->SpeedButton1, &QPushButton::clicked, this, [this] {
        // The command works on the dialog, not on the controls, and showCommunities then refills
        // the list from the dialog; a community picked but not yet stored would be lost.
        takeEdits();
        UiPrompts prompts;
        runCommand(prompts, [this] { m_dialog->findQuestion(TfmCommSearch::picker(this)); });
        showCommunities();
    });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] {
        takeEdits();
        UiPrompts prompts;
        runCommand(prompts, [this] { m_dialog->communityTree(m_selectCommunity); });
        showCommunities();
    });
}

TfrmQuestionEditor::~TfrmQuestionEditor() = default;

void TfrmQuestionEditor::showDialog()
{
    ui->cbType->clear();
    for (const QString &caption : m_dialog->typeCaptions())
        ui->cbType->addItem(typeIcon(caption), caption);
    // Comes after the items are added, because clear() resets the index and filling an empty box
    // may select its first item. At -1 the box shows the placeholder.
    ui->cbType->setCurrentIndex(m_dialog->typeIndex());
    ui->cbType->setPlaceholderText(m_dialog->typesHint());
    ui->cbType->setToolTip(m_dialog->typesHint());
    showCommunities();
    GenderSwitch::show(m_dialog->texts(), ui->rbMale, ui->rbFemale, ui->mText);
}

void TfrmQuestionEditor::showCommunities()
{
    ui->cbCommunity->clear();
    ui->cbCommunity->addItems(m_dialog->communityItems());
    ui->cbCommunity->setCurrentIndex(m_dialog->communityIndex());
}

void TfrmQuestionEditor::takeEdits()
{
    m_dialog->setTypeIndex(ui->cbType->currentIndex());
    m_dialog->setCommunityIndex(ui->cbCommunity->currentIndex());
    m_dialog->texts().setMemo(ui->mText->toPlainText());
}

bool TfrmQuestionEditor::edit(QuestionDialog &dialog)
{
    m_dialog = &dialog;
    showDialog();
    ui->mText->setFocus();
    const bool confirmed = exec() == QDialog::Accepted;
    // Must come before m_dialog is reset, and runs on Cancel as well.
    takeEdits();
    m_dialog = nullptr;
    return confirmed;
}

QuestionDialogEditor TfrmQuestionEditor::editor(QWidget *parent, QuestionCommunitySelector selectCommunity)
{
    // The selector is captured by value, so the editor can outlive this call; each use builds a
    // fresh window.
    return [owner = QPointer<QWidget>(parent), selectCommunity](QuestionDialog &dialog) {
        TfrmQuestionEditor window(selectCommunity, owner);
        return window.edit(dialog);
    };
}
