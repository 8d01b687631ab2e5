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

    // The four texts, shown and as edited.
    void showTexts(const QString &server, const QString &login, const QString &password, const QString &path);
    void readTexts(QString &server, QString &login, QString &password, QString &path) const;

private:
    std::unique_ptr<Ui::TfrmSettings> ui;
};

// Shows the dialog on the four texts; on "Сохранить" copies the edited texts back and gives
// true, on any other close leaves them as they were.
bool EditExportSettings(QString &server, QString &login, QString &password, QString &path, QWidget *parent = nullptr);
