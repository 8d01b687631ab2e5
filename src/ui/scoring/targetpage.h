#pragma once

#include <QWidget>
#include <memory>

namespace Ui { class TargetPage; }

// The content page of a target: its interpretations and its comparisons, one tab each of the
// page control PageControl2 ("Интерпретация" first and shown at start).
class TargetPage : public QWidget
{
    Q_OBJECT
public:
    explicit TargetPage(QWidget *parent = nullptr);
    ~TargetPage() override;

    // True while the tab "Интерпретация" is the one shown.
    bool interpretationsShown() const;

signals:
    // The person switched between "Интерпретация" and "Сравнение".
    void tabChanged();

private:
    std::unique_ptr<Ui::TargetPage> ui;
};
