/*
 * Runs a modal window over an AnswerDialog that the caller owns. edit points m_dialog at it, fills
 * the controls and copies the text fields back once exec returns, while the scale commands and the
 * gender switch change the dialog at once. m_dialog is set only during edit, so the handlers test
 * it for null.
 */
#include "ui/questions/frmeditanswer.h"
#include "ui_frmeditanswer.h"

#include "ui/common/dialogstyle.h"
#include "ui/common/uiprompts.h"
#include "ui/questions/genderswitch.h"
#include "ui/search/fmsearch.h"

#include "core/prompts/commandguard.h"

#include <QKeyEvent>
#include <QPointer>

TfrmEditAnswer::TfrmEditAnswer(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmEditAnswer>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmEditAnswer"));
    DialogStyle::applyFixedDialog(this, QSize(548, 254));

    ui->edtScale->installEventFilter(this);
    GenderSwitch::bind(ui->rbMale, ui->rbFemale, ui->mText,
                       [this]() -> GenderedTexts * { return m_dialog ? &m_dialog->texts() : nullptr; });
    connect(ui->btnClearScale, &QPushButton::clicked, this, [this] {
        if (!m_dialog)
            return;
        m_dialog->clearScale();
        showScale();
    });
}

// Defaulted here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
TfrmEditAnswer::~TfrmEditAnswer() = default;

bool TfrmEditAnswer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->edtScale) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            chooseScale();
            // Keeps the event from the line edit, which would otherwise select a word.
            return true;
        }
        // The keyboard's way to the picker, as a drop-down list opens.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_F4) {
                chooseScale();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmEditAnswer::chooseScale()
{
    if (!m_dialog)
        return;
    // The scales are read while the dialog is open: a failure is shown here and the dialog stays
    // open with the scale it had.
    UiPrompts prompts;
    runCommand(prompts, [this] { m_dialog->chooseScale(TfmSearch::picker(this)); });
    showScale();
}

void TfrmEditAnswer::showScale()
{
    ui->edtScale->setText(m_dialog->scaleName());
    // setText leaves the cursor at the end; moving it back shows the start of a name wider than
    // the field.
    ui->edtScale->setCursorPosition(0);
}

bool TfrmEditAnswer::edit(AnswerDialog &dialog)
{
    m_dialog = &dialog;
    GenderSwitch::show(dialog.texts(), ui->rbMale, ui->rbFemale, ui->mText);
    ui->edtId->setText(dialog.code());
    ui->edtGoto->setText(dialog.gotoCode());
    ui->edtIfchecked->setText(dialog.calculation());
    showScale();
    ui->mText->setFocus();

    const bool confirmed = exec() == QDialog::Accepted;
    // Copied back on Cancel too, so the caller must go by the returned flag. The scale is missing
    // here because its commands have already changed the dialog.
    dialog.texts().setMemo(ui->mText->toPlainText());
    dialog.setCode(ui->edtId->text());
    dialog.setGotoCode(ui->edtGoto->text());
    dialog.setCalculation(ui->edtIfchecked->text());
    m_dialog = nullptr;
    return confirmed;
}

AnswerDialogEditor TfrmEditAnswer::editor(QWidget *parent)
{
    // The QPointer turns null if the parent is destroyed before the editor is called; the window
    // then opens without an owner.
    return [owner = QPointer<QWidget>(parent)](AnswerDialog &dialog) {
        TfrmEditAnswer window(owner);
        return window.edit(dialog);
    };
}
