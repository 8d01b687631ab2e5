#pragma once

#include <QDialog>
#include <memory>

namespace Ui { class TfrmSettings; }

// The export settings dialog: server, folder, login and a masked password.
class TfrmSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSettings(QWidget *parent = nullptr);
    ~TfrmSettings() override;

    std::unique_ptr<Ui::TfrmSettings> ui;
};

// Shows the dialog on the four texts; on "Сохранить" copies the edited texts back and gives
// true, on any other close leaves them as they were.
bool EditExportSettings(QString &server, QString &login, QString &password, QString &path, QWidget *parent = nullptr);
