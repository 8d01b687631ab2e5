/*
 * Asks for a group's new code in a modal dialog that also lists the jumps leading to the group.
 * The callback from editor() builds a dialog for each call; edit() fills it from the state, runs
 * it and writes the code and the check box back only on accept. Without jumps the list and the
 * check box are hidden and the window shrinks to fit.
 */
#include "ui/scheme/frmgroupcode.h"

#include "ui/common/dialogstyle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGroupCode::TfrmGroupCode(QWidget *parent)
    : QDialog(parent),
      m_code(new QLineEdit(this)),
      m_jumpsCaption(new QLabel(this)),
      m_jumps(new QListWidget(this)),
      m_rewrite(new QCheckBox(QStringLiteral("Переписать эти переходы на новый код"), this))
{
    setObjectName(QStringLiteral("frmGroupCode"));
    setWindowTitle(QStringLiteral("Код группы"));
    DialogStyle::applyFont(this);

    auto *codeCaption = new QLabel(QStringLiteral("Код"), this);
    codeCaption->setBuddy(m_code);
    m_code->setObjectName(QStringLiteral("edtGroupCode"));
    m_jumpsCaption->setBuddy(m_jumps);
    m_jumps->setObjectName(QStringLiteral("lstJumps"));
    m_jumps->setAccessibleName(QStringLiteral("Переходы на группу"));
    // A jump's line names its question and answer in full; wrapped, it is read without scrolling.
    m_jumps->setWordWrap(true);
    // Adjust lays the items out again when the list is resized, so the wrapped lines follow the
    // new width.
    m_jumps->setResizeMode(QListView::Adjust);
    m_jumps->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rewrite->setObjectName(QStringLiteral("cbRewriteJumps"));

    auto *ok = new QPushButton(QStringLiteral("Сохранить"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *code = new QHBoxLayout;
    code->addWidget(codeCaption);
    code->addWidget(m_code, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(code);
    layout->addWidget(m_jumpsCaption);
    layout->addWidget(m_jumps, 1);
    layout->addWidget(m_rewrite);
    layout->addLayout(buttons);
    resize(560, 320);
    DialogStyle::centreOnScreen(this);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmGroupCode::edit(GroupCodeRenameState &state)
{
    m_code->setText(state.oldCode);
    // With the old code selected, the first typed character replaces it.
    m_code->selectAll();
    m_jumps->clear();
    m_jumps->addItems(state.jumps);
    m_jumpsCaption->setText(state.jumps.isEmpty() ? QStringLiteral("На эту группу не ведёт ни один переход.")
                                                  : QStringLiteral("Переходы на эту группу (%1):").arg(state.jumps.size()));
    m_jumps->setVisible(!state.jumps.isEmpty());
    // A hidden box still carries the value set below, so without jumps rewriteJumps comes back as
    // it went in.
    m_rewrite->setVisible(!state.jumps.isEmpty());
    m_rewrite->setChecked(state.rewriteJumps);
    if (state.jumps.isEmpty()) {
        // Only the code and one line under it: no empty space between them and the buttons.
        layout()->activate();
        // Only the height changes. The widgets must be hidden before this, because the size hint
        // leaves out hidden ones.
        resize(width(), sizeHint().height());
        DialogStyle::centreOnScreen(this);
    }
    m_code->setFocus();
    if (exec() != QDialog::Accepted)
        return false;
    // Taken as typed, with no trimming and no comparison with oldCode.
    state.newCode = m_code->text();
    state.rewriteJumps = m_rewrite->isChecked();
    return true;
}

GroupCodeEditor TfrmGroupCode::editor(QWidget *parent)
{
    // The QPointer turns null if the parent is destroyed before the callback runs; the dialog then
    // opens without a parent.
    return [owner = QPointer<QWidget>(parent)](GroupCodeRenameState &state) {
        TfrmGroupCode dialog(owner);
        return dialog.edit(state);
    };
}
