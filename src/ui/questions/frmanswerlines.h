#pragma once

#include "core/reuse/reusecommands.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

// "Добавить ответы списком": the lines typed or pasted on the left, and below them what they
// will add, one answer per row, as the author types; lines that cannot be answers are named
// and keep OK disabled.
class TfrmAnswerLines : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAnswerLines(QWidget *parent = nullptr);

    // The command's editor: this window, modal over parent.
    static ReuseCommands::AnswerLinesEditor editor(QWidget *parent);

    QString text() const;

private:
    void showPreview();

    QPlainTextEdit *m_lines;
    QTableWidget *m_preview;
    QLabel *m_problems;
    QDialogButtonBox *m_buttons;
};
