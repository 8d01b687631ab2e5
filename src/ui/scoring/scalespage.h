#pragma once

#include <QWidget>
#include <memory>

class RecordTableModel;
namespace Ui { class ScalesPage; }

// The content page of a motivation (or of no node): the scales of the whole test, a toolbar
// over the grid grScales.
class ScalesPage : public QWidget
{
    Q_OBJECT
public:
    explicit ScalesPage(QWidget *parent = nullptr);
    ~ScalesPage() override;

    // Shows the scales data set: caption, name and type, the rest of its columns hidden.
    void setScales(RecordTableModel *scales);

    // Shares the grid's width among its columns; the window calls it when it is resized.
    void fitColumns();

    // The grid's current row (-1 none), and standing on a row (nothing for -1).
    int currentRow() const;
    void setCurrentRow(int row);

signals:
    void addRequested();
    // "Править", and a double-click on the grid.
    void editRequested();
    void deleteRequested();
    void searchRequested();

protected:
    // The columns share the grid's width whenever it changes, shown or not yet.
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showColumns();

    std::unique_ptr<Ui::ScalesPage> ui;
    RecordTableModel *m_scales = nullptr;
};
