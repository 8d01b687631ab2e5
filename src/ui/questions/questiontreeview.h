#pragma once

#include "ui/common/ownerdrawntreeview.h"

// The tree of a group's questions, lists and answers (vdtQEditor). Rows are painted by
// QuestionTreeDelegate; the view shows no selection colour, no header and no tree lines, only
// the expand buttons (see OwnerDrawnTreeView); Enter and F2 ask for Edit as a double click does. The keys of the question editor's commands arrive here as signals, so that
// whoever owns the commands need not know about keys.
class QuestionTreeView : public OwnerDrawnTreeView
{
    Q_OBJECT
public:
    explicit QuestionTreeView(QWidget *parent = nullptr);

signals:
    // Insert: a question with no default type.
    void addWithoutTypeRequested();
    // Ctrl+Insert.
    void nestRequested();
    // Delete.
    void deleteRequested();
    // Alt+Shift+Up (up) and Alt+Shift+Down.
    void moveRequested(bool up);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Command { None, AddWithoutType, Nest, Edit, Delete, MoveUp, MoveDown };
    static Command commandOf(const QKeyEvent *event);
};
