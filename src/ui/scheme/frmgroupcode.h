#pragma once

#include "core/editor/groupcoderename.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

// The code of a group (F2 on a group of the scheme tree), with the jumps that lead to it and the
// offer to take them along to the new code.
class TfrmGroupCode : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmGroupCode(QWidget *parent = nullptr);

    // Shows the state modally; on "Сохранить" the state takes the code and the choice.
    bool edit(GroupCodeRenameState &state);

    static GroupCodeEditor editor(QWidget *parent);

private:
    QLineEdit *m_code;
    QLabel *m_jumpsCaption;
    QListWidget *m_jumps;
    QCheckBox *m_rewrite;
};
