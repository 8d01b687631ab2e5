#pragma once

#include "core/scoring/scalecommands.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmConfirmScaleDelete; }

// The second question before a used scale is deleted: where it is used.
class TfrmConfirmScaleDelete : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmConfirmScaleDelete(QWidget *parent = nullptr);
    ~TfrmConfirmScaleDelete() override;

    // Shows where the scale is used; true on "Удалить".
    bool confirm(const ScaleDeleteState &state);

    // The confirmation the scale commands take: this dialog over parent, made for one call.
    static ScaleDeleteConfirm editor(QWidget *parent);

private:
    std::unique_ptr<Ui::TfrmConfirmScaleDelete> ui;
};
