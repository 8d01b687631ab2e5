#pragma once

#include "core/publish/exportdialogstate.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmDoExport; }

// Asks whether to export, and whether the export also publishes to the server.
class TfrmDoExport : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDoExport(QWidget *parent = nullptr);
    ~TfrmDoExport() override;

    // Shows the state modally with the check box set from it; however the dialog closes, the
    // state takes the box's state back. True only when "Экспорт" closed it.
    bool edit(ExportDialogState &state);

    // The editor that shows this dialog over parent, for ExportCommand.
    static ExportDialogEditor editor(QWidget *parent);

    std::unique_ptr<Ui::TfrmDoExport> ui;
};
