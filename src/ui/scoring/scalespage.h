#pragma once

#include <QWidget>
#include <memory>

namespace Ui { class ScalesPage; }

// The content page of a motivation (or of no node): the scales of the whole test, a toolbar
// over the grid grScales.
class ScalesPage : public QWidget
{
    Q_OBJECT
public:
    explicit ScalesPage(QWidget *parent = nullptr);
    ~ScalesPage() override;

    // Shares the grid's width among its columns; the window calls it when it is resized.
    void fitColumns();

private:
    std::unique_ptr<Ui::ScalesPage> ui;
};
