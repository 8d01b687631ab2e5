#pragma once

#include "core/questions/listtitle.h"

#include <QDialog>

class QPlainTextEdit;

// The small window that titles a question list: a memo for the title over OK and "Отмена".
class ListTitleDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ListTitleDialog(QWidget *parent = nullptr);

    // Shows the state modally; true when closed with OK. However it closes, the state's title
    // holds the memo's text.
    bool edit(ListTitleState &state);

    // The editor that shows this window over parent, for EditListTitle.
    static ListTitleEditor editor(QWidget *parent);

private:
    QPlainTextEdit *m_memo;
};
