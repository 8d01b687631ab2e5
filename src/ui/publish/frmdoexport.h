#pragma once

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

    std::unique_ptr<Ui::TfrmDoExport> ui;
};

// Shows the dialog with its check box set from putToFtp; however it closes, putToFtp takes the
// box's state. True only when "Экспорт" closed it.
bool ExecuteExportDialog(bool &putToFtp, QWidget *parent);
