/*
 * Takes answers typed one per line and shows while the user types what AnswerLines::read() makes
 * of them. Each change of the text runs showPreview(), which refills the table, lists the problems
 * and decides whether OK is enabled. The dialog hands back the raw text, not the parsed answers;
 * editor() wraps it in a callable that stores this text after OK.
 */
#include "ui/questions/frmanswerlines.h"

#include "ui/common/dialogstyle.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmAnswerLines::TfrmAnswerLines(QWidget *parent)
    : QDialog(parent),
      m_lines(new QPlainTextEdit(this)),
      m_preview(new QTableWidget(0, 3, this)),
      m_problems(new QLabel(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("frmAnswerLines"));
    setWindowTitle(QStringLiteral("Добавить ответы списком"));
    DialogStyle::applyFont(this);

    auto *hint = new QLabel(QStringLiteral("Один ответ в строке; через табуляцию можно указать расчет и переход:"), this);
    hint->setWordWrap(true);
    m_lines->setObjectName(QStringLiteral("memLines"));
    m_lines->setAccessibleName(QStringLiteral("Ответы по одному в строке"));
    // Tab has to type a tab character here, since it separates the answer from its calculation and
    // jump.
    m_lines->setTabChangesFocus(false);
    hint->setBuddy(m_lines);

    m_preview->setObjectName(QStringLiteral("grdPreview"));
    m_preview->setAccessibleName(QStringLiteral("Ответы, которые будут добавлены"));
    m_preview->setHorizontalHeaderLabels(
        {QStringLiteral("Текст"), QStringLiteral("Расчет"), QStringLiteral("Переход")});
    m_preview->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setSelectionMode(QAbstractItemView::NoSelection);
    // The table is output only, so it stays out of the Tab order.
    m_preview->setFocusPolicy(Qt::NoFocus);
    // The problems name lines of the text; numbered rows of answers would be mistaken for them.
    m_preview->verticalHeader()->hide();

    m_problems->setObjectName(QStringLiteral("lblProblems"));
    m_problems->setWordWrap(true);
    m_problems->setStyleSheet(QStringLiteral("color: #b00000"));
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_lines, 1);
    layout->addWidget(new QLabel(QStringLiteral("Будут добавлены:"), this));
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_problems);
    layout->addWidget(m_buttons);
    resize(560, 460);
    DialogStyle::centreOnScreen(this);

    // Enter and Tab belong to the lines being typed, so OK has a key of its own there.
    auto *confirm = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    auto *confirmKeypad = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
    // A shortcut does not go through the OK button, so it checks the button's state itself;
    // otherwise Ctrl+Enter would accept text that still has problems. Return and the keypad's
    // Enter are different keys in Qt, hence two shortcuts.
    for (QShortcut *shortcut : {confirm, confirmKeypad})
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_buttons->button(QDialogButtonBox::Ok)->isEnabled())
                accept();
        });
    m_buttons->button(QDialogButtonBox::Ok)->setToolTip(QStringLiteral("Ctrl+Enter"));

    connect(m_lines, &QPlainTextEdit::textChanged, this, &TfrmAnswerLines::showPreview);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The signal comes only with a change, so this call gives the table, the problems label and OK
    // their first state.
    showPreview();
}

QString TfrmAnswerLines::text() const
{
    return m_lines->toPlainText();
}

void TfrmAnswerLines::showPreview()
{
    const AnswerLines::Reading reading = AnswerLines::read(text());
    // Shrinking the count drops rows left from a longer text; the rows that remain get new items
    // below, and the table deletes the items they replace.
    m_preview->setRowCount(int(reading.answers.size()));
    for (int row = 0; row < reading.answers.size(); ++row) {
        const FragmentAnswer &answer = reading.answers.at(row);
        // The order must match the column headers set in the constructor: text, calculation, jump.
        const QString cells[] = {answer.male, answer.calculation, answer.gotoCode};
        for (int column = 0; column < 3; ++column)
            m_preview->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    m_problems->setText(reading.problems.join(QLatin1Char('\n')));
    m_problems->setVisible(!reading.problems.isEmpty());
    // One problem blocks the whole list: three good answers and one faulty line keep OK disabled
    // until that line is corrected.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!reading.answers.isEmpty() && reading.problems.isEmpty());
}

ReuseCommands::AnswerLinesEditor TfrmAnswerLines::editor(QWidget *parent)
{
    // Each call starts with an empty dialog, as state.text is not loaded into it. After a cancel
    // the state is left untouched and the result is false.
    return [parent](AnswerLinesState &state) {
        TfrmAnswerLines dialog(parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        state.text = dialog.text();
        return true;
    };
}
