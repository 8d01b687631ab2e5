#pragma once

#include <QTreeView>

// The tree of a group's questions, lists and answers (vdtQEditor). Rows are painted by
// QuestionTreeDelegate; the view shows no selection colour, no header and no tree lines, only
// the expand buttons. The keys of the question editor's commands arrive here as signals, so that
// whoever owns the commands need not know about keys.
class QuestionTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit QuestionTreeView(QWidget *parent = nullptr);

signals:
    // Insert: a question with no default type.
    void addWithoutTypeRequested();
    // Ctrl+Insert.
    void nestRequested();
    // Enter, F2, or a double click on a row.
    void editRequested();
    // Delete.
    void deleteRequested();
    // Alt+Shift+Up (up) and Alt+Shift+Down.
    void moveRequested(bool up);
    // The context menu is asked for, by the mouse or by the keyboard, at this global point.
    void menuRequested(const QPoint &globalPos);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Command { None, AddWithoutType, Nest, Edit, Delete, MoveUp, MoveDown };
    static Command commandOf(const QKeyEvent *event);
    void hideSelectionColour();
    void updateWholeRow(const QModelIndex &index);
};
