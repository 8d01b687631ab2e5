#pragma once

#include "core/reuse/answerlines.h"
#include "core/reuse/fragmentstore.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class TMotivationController;

// The editor's commands that reuse what exists: duplicate, copy, cut and paste of groups,
// questions and answers, answers added as lines of text, and the answer sets. Each acts on the
// item focused in the tree it was given from: the scheme tree's node (a group or a question) or
// the question tree's row (a question, a list or an answer). Each change is one step of the
// history, and every view hears of the rows it wrote, as they hear of an undo.
class ReuseCommands
{
public:
    enum class From { Scheme, Questions };

    // The dialog of the lines; true when the author confirms.
    using AnswerLinesEditor = std::function<bool(AnswerLinesState &)>;
    // Picks one of the sets' names; nothing when the author cancels.
    using AnswerSetChooser = std::function<std::optional<QString>(const QStringList &names)>;

    explicit ReuseCommands(TMotivationController &controller) : m_controller(controller) {}

    // "Дублировать": a copy right after the original (a group: last in its target, under the next
    // free code, its jumps to the original leading to the copy). Nothing without a group,
    // question, list or answer focused.
    void duplicateCommand(From from);
    // The focused item as a fragment document (see FragmentXml); empty when nothing is focused
    // that can be copied.
    QByteArray copyCommand(From from);
    // The same, and the item is deleted (in one step, without asking: it is on the clipboard).
    QByteArray cutCommand(From from);
    // Puts the fragment in at the focused place: groups into the focused target (or that of the
    // focused group), questions after the focused question (or last into the focused group),
    // answers after the focused answer (or last under the focused question). Bytes of our own
    // type come first; text is read when there are none. A fragment that cannot be read, or a
    // place that cannot take it, throws OperationError and changes nothing. The author is told of
    // codes that changed and of scales and sets that came along.
    void pasteCommand(From from, const QByteArray &bytes, const QString &text);
    void pasteFragment(From from, const Fragment &fragment);

    // "Добавить ответы списком…": the answers of the lines after the focused answer (or last)
    // under the focused question. Lines that cannot be answers are refused with their numbers,
    // and nothing is added.
    void addAnswerLinesCommand(const AnswerLinesEditor &editor);
    // "Сохранить как набор ответов…": the focused question's answers under a name the author
    // gives (a set of that name is replaced after asking).
    void saveAnswerSetCommand();
    // "Применить набор ответов…": the chosen set's answers added last under the focused question.
    void applyAnswerSetCommand(const AnswerSetChooser &choose);

private:
    struct Item
    {
        enum Kind { None, Group, Question, Answer };
        Kind kind = None;
        int key = 0;
    };

    Item focusedItem(From from) const;
    // The question the focused row or node is or belongs to; 0 when none.
    int focusedQuestion(From from) const;
    Fragment fragmentOf(const Item &item);
    PastePlace placeFor(From from, Fragment::Kind kind) const;
    PastePlace placeAfter(const Item &item) const;
    // Writes in one transaction and tells the views, then focuses the first new item.
    PasteOutcome write(From from, const Fragment &fragment, const PastePlace &place);
    void announce(const ContentChanges &changes);
    void focusNew(From from, Fragment::Kind kind, int key);
    void deleteItem(const Item &item);

    TMotivationController &m_controller;
};
