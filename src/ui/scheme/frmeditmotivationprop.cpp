/*
 * Lets the person edit a MotivationProperties value in a modal dialog. The two free functions give
 * the controller a key and a callback, so the dialog never sees the key and works only on the
 * struct it is handed.
 */
#include "ui/scheme/frmeditmotivationprop.h"
#include "ui_frmeditmotivationprop.h"

#include "ui/common/dialogstyle.h"

#include "core/editor/tmotivationcontroller.h"

TfrmEditMotivationProp::TfrmEditMotivationProp(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmEditMotivationProp>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmEditMotivationProp"));
    DialogStyle::applyFixedDialog(this, QSize(533, 103));
}

TfrmEditMotivationProp::~TfrmEditMotivationProp() = default;

bool TfrmEditMotivationProp::edit(MotivationProperties &values)
{
    ui->edtMotivationCaption->setText(values.caption);
    ui->edtMotivationName->setText(values.name);
    ui->edtMotivationIfChecked->setText(values.ifChecked);
    // Returning here leaves the caller's values untouched, since the fields are copied back only
    // below.
    if (exec() != QDialog::Accepted)
        return false;
    values.caption = ui->edtMotivationCaption->text();
    values.name = ui->edtMotivationName->text();
    values.ifChecked = ui->edtMotivationIfChecked->text();
    return true;
}

namespace {
PropertiesEditor dialogEditor(QWidget *parent)
{
    // The callback keeps the bare parent pointer, so the parent must outlive every call. Each call
    // builds a fresh dialog.
    return [parent](MotivationProperties &values) {
        TfrmEditMotivationProp dialog(parent);
        return dialog.edit(values);
    };
}
}

void EditMotivationProperties(TMotivationController &controller, int key, QWidget *parent)
{
    controller.EditMotivationProperties(key, dialogEditor(parent));
}

void EditTargetProperties(TMotivationController &controller, int key, QWidget *parent)
{
    controller.EditTargetProperties(key, dialogEditor(parent));
}
