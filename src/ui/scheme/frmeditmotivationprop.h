#pragma once

#include <QDialog>
#include <memory>

class TMotivationController;
struct MotivationProperties;
namespace Ui { class TfrmEditMotivationProp; }

// The caption and name of a motivation or target.
class TfrmEditMotivationProp : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditMotivationProp(QWidget *parent = nullptr);
    ~TfrmEditMotivationProp() override;

    // Shows the values; on "Сохранить" copies the edits back and gives true.
    bool edit(MotivationProperties &values);

private:
    std::unique_ptr<Ui::TfrmEditMotivationProp> ui;
};

// The property commands of the scheme: the dialog over the row of that key. Database errors
// throw DatabaseError to the command's edge.
void EditMotivationProperties(TMotivationController &controller, int key, QWidget *parent);
void EditTargetProperties(TMotivationController &controller, int key, QWidget *parent);
