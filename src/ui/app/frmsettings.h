#pragma once

#include "core/publish/settingsdialog.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmSettings; }

// The settings dialog: server, folder, login and a masked password, whether the session is
// encrypted, and the copies kept.
class TfrmSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSettings(QWidget *parent = nullptr);
    ~TfrmSettings() override;

    // Shows the state modally; on "Сохранить" the state takes what was edited and true is given.
    bool edit(SettingsDialogState &state);

    // The editor that shows this dialog over parent.
    static SettingsEditor editor(QWidget *parent);

private:
    std::unique_ptr<Ui::TfrmSettings> ui;
};

