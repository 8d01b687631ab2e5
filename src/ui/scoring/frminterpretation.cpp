/*
 * Edits an interpretation through an InterpretationDialog object that the caller owns. edit keeps
 * a pointer to it while the window is open, so kind changes and picks from the search window reach
 * it immediately, while the other fields are copied back after closing. The kind decides which
 * controls are visible. Scale and function are not typed in: a click or key on their edits opens
 * the picker.
 */
#include "ui/scoring/frminterpretation.h"
#include "ui_frminterpretation.h"

#include "ui/common/dialogstyle.h"
#include "ui/common/uiprompts.h"
#include "ui/search/fmsearch.h"

#include "core/platform/conditionforms.h"
#include "core/prompts/commandguard.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

TfrmInterpretation::TfrmInterpretation(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmInterpretation>())
{
    ui->setupUi(this);
    DialogStyle::applyFixedDialog(this, QSize(530, 288));
    ui->edtScale->installEventFilter(this);
    ui->edtFunc->installEventFilter(this);
    ui->edtVisible->setPlaceholderText(ConditionForms::visible());
    ui->edtVisible->setToolTip(ConditionForms::visibleHelp());
    ui->edtVisible->setAccessibleDescription(ConditionForms::visibleHelp());
    connect(ui->cbType, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The constructor and anything outside edit() run with no dialog object; then only the
        // layout follows the index.
        if (m_dialog)
            m_dialog->setKindIndex(index);
        layOutForKind(index);
    });
    layOutForKind(ui->cbType->currentIndex());
}

TfrmInterpretation::~TfrmInterpretation() = default;

bool TfrmInterpretation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->edtScale || watched == ui->edtFunc) {
        QWidget *edit = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // The picker runs to its end before the event is reported as handled; returning true
            // keeps the edit from processing it as well.
            choose(edit);
            return true;
        }
        // The keyboard's way to the picker, as a drop-down list opens.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_F4) {
                choose(edit);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Shows or hides only the controls named in the toggled list; others keep their visibility, and a
// name with no matching widget is skipped.
void TfrmInterpretation::layOutForKind(int kindIndex)
{
    const QStringList shown = InterpretationDialog::shownControls(kindIndex);
    for (const QString &name : InterpretationDialog::toggledControls()) {
        if (QWidget *control = findChild<QWidget *>(name))
            control->setVisible(shown.contains(name));
    }
}

void TfrmInterpretation::choose(QWidget *edit)
{
    if (!m_dialog)
        return;
    // The lists are read while the dialog is open: a failure is shown here and the dialog stays
    // open with what it had.
    UiPrompts prompts;
    runCommand(prompts, [this, edit] {
        if (edit == ui->edtScale)
            m_dialog->chooseScale(TfmSearch::picker(this));
        else
            m_dialog->chooseFunction(TfmSearch::picker(this));
    });
    // Runs after the command whatever became of it, so the edits show what the dialog object now
    // holds.
    showPicked();
}

void TfrmInterpretation::showPicked()
{
    ui->edtScale->setText(m_dialog->scaleCaption());
    // Puts the cursor at the start so that a long caption shows its beginning, not its end.
    ui->edtScale->setCursorPosition(0);
    ui->edtFunc->setText(m_dialog->Func());
    ui->edtFunc->setCursorPosition(0);
}

bool TfrmInterpretation::edit(InterpretationDialog &dialog)
{
    // Set before the combo box is filled, because changing its index already writes the kind
    // through this pointer.
    m_dialog = &dialog;
    setWindowTitle(dialog.Caption());
    ui->cbType->setCurrentIndex(dialog.kindIndex());
    // Needed when the index is the one already shown, as the combo box then sends no signal.
    layOutForKind(dialog.kindIndex());
    ui->edtName->setText(dialog.Name());
    ui->edtVisible->setText(dialog.Visible());
    ui->edtArgs->setText(dialog.Args());
    ui->mText->setPlainText(dialog.Text());
    // From here on the modified flag stands for the person's own typing, which decides below
    // whether the text is written back.
    ui->mText->document()->setModified(false);
    showPicked();
    ui->cbType->setFocus();

    const bool confirmed = exec() == QDialog::Accepted;
    // These fields are copied back even after a cancel, so the caller has to go by the result.
    // Scale and function are missing here because choose() has already stored them.
    dialog.setKindIndex(ui->cbType->currentIndex());
    dialog.setName(ui->edtName->text());
    dialog.setVisible(ui->edtVisible->text());
    dialog.setArgs(ui->edtArgs->text());
    // The memo shows a lone carriage return as a line break; a text the person left alone goes
    // back exactly as it came.
    if (ui->mText->document()->isModified())
        dialog.setText(ui->mText->toPlainText());
    // The object belongs to the caller and may be gone after the return; with the pointer cleared,
    // later signals and clicks leave it alone.
    m_dialog = nullptr;
    return confirmed;
}

InterpretationDialogEditor TfrmInterpretation::editor(QWidget *parent)
{
    // The QPointer becomes null if the parent is destroyed, and the window then opens without one.
    return [owner = QPointer<QWidget>(parent)](InterpretationDialog &dialog) {
        TfrmInterpretation window(owner);
        return window.edit(dialog);
    };
}
