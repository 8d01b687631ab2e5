/*
 * Finds the database key behind the focused node or row, gets a Fragment from it, from the
 * clipboard, from typed lines or from an answer set, and has FragmentStore write it at a place
 * worked out from the focus. The commands that add items meet in write(), which commits, then
 * tells the views, then moves the focus; that order matters, as the new item is looked up in the
 * trees. Saving an answer set goes its own way, with its own transaction. A history step is opened
 * before the database is changed and after the checks that can end a command early, except that a
 * paste looks for its place inside the step.
 */
#include "core/reuse/reusecommands.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/prompts/prompts.h"
#include "core/reuse/answersetstore.h"
#include "core/reuse/fragmentxml.h"
#include "core/store/contentparents.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

namespace {

QString quoted(const QString &text)
{
    return QStringLiteral("«") + text + QStringLiteral("»");
}

// The forms are genitive because they follow a noun in the step's name, as in "дублирование
// группы". A list is spoken of as a question.
QString spokenKind(Fragment::Kind kind)
{
    switch (kind) {
    case Fragment::Groups: return QStringLiteral("группы");
    case Fragment::Questions: return QStringLiteral("вопроса");
    case Fragment::Answers: return QStringLiteral("ответа");
    }
    return QString();
}

}

// A list comes back as Item::Question, since lists and questions are rows of the same table. Nodes
// of the scheme that are neither group nor question give None; that includes a target, which
// placeFor() has to look for itself.
ReuseCommands::Item ReuseCommands::focusedItem(From from) const
{
    if (from == From::Scheme) {
        if (!m_controller.focusedNode().isValid())
            return {};
        const SchemeNodeData node = m_controller.focusedData();
        if (node.Kind == SchemeNodeData::Group)
            return {Item::Group, node.ID};
        if (node.Kind == SchemeNodeData::Question)
            return {Item::Question, node.ID};
        return {};
    }
    const QModelIndex row = m_controller.focusedRow();
    if (!row.isValid())
        return {};
    const RQuestionTreeRow data = m_controller.questionTree().row(row);
    if (data.RowKind == RQuestionTreeRow::Answer)
        return {Item::Answer, data.RowID};
    if (data.RowKind == RQuestionTreeRow::Question || data.RowKind == RQuestionTreeRow::List)
        return {Item::Question, data.RowID};
    return {};
}

// An answer leads to the question that holds it. A focused group gives 0, so the commands that
// need a question do nothing there.
int ReuseCommands::focusedQuestion(From from) const
{
    const Item item = focusedItem(from);
    if (item.kind == Item::Question)
        return item.key;
    if (item.kind == Item::Answer)
        return ContentParents::parentOf(m_controller.database(), QStringLiteral("answers"), item.key);
    return 0;
}

Fragment ReuseCommands::fragmentOf(const Item &item)
{
    FragmentStore store(m_controller.database());
    switch (item.kind) {
    case Item::Group: return store.readGroups({item.key});
    case Item::Question: return store.readQuestions({item.key});
    case Item::Answer: return store.readAnswers({item.key});
    case Item::None: break;
    }
    return {};
}

// Fills the keys that an item of the same kind needs to land next to this one. A group gets its
// target alone, as groups are put last there.
PastePlace ReuseCommands::placeAfter(const Item &item) const
{
    const QSqlDatabase &db = m_controller.database();
    PastePlace place;
    switch (item.kind) {
    case Item::Group:
        place.targetKey = ContentParents::parentOf(db, QStringLiteral("groups"), item.key);
        break;
    case Item::Question: {
        // A list's member is copied as a question of the list's group, after the list.
        int key = item.key;
        // Question 12 with iQListID 7 gives key 7, so the copy lands after list 7 in that list's
        // group. NULL, 0 and -1 leave the question's own key.
        const int list =
            Sql::scalar(db, QStringLiteral("select iQListID from questions where iQuestionID = :1"), Sql::args(key))
                .toInt();
        if (list > 0)
            key = list;
        place.groupKey = ContentParents::parentOf(db, QStringLiteral("questions"), key);
        place.afterKey = key;
        break;
    }
    case Item::Answer:
        place.questionKey = ContentParents::parentOf(db, QStringLiteral("answers"), item.key);
        place.afterKey = item.key;
        break;
    case Item::None:
        break;
    }
    return place;
}

// Where placeAfter() starts from an item of the same kind, this fits a fragment of any kind to
// whatever is focused. When the focus offers no place, the keys stay 0 and it is left to
// FragmentStore::paste() to refuse.
PastePlace ReuseCommands::placeFor(From from, Fragment::Kind kind) const
{
    const QSqlDatabase &db = m_controller.database();
    const Item item = focusedItem(from);
    PastePlace place;
    switch (kind) {
    case Fragment::Groups: {
        // focusedItem() does not report targets, so a focused target is taken straight from the
        // controller.
        if (from == From::Scheme && m_controller.focusedNode().isValid()
            && m_controller.focusedData().Kind == SchemeNodeData::Target) {
            place.targetKey = m_controller.focusedData().ID;
            break;
        }
        // Climbs from the focus to the target: an answer to its question, the question to its
        // group, the group to its target. A step that finds nothing leaves targetKey at 0.
        int group = item.kind == Item::Group ? item.key : 0;
        if (item.kind == Item::Question || item.kind == Item::Answer)
            group = ContentParents::parentOf(db, QStringLiteral("questions"), focusedQuestion(from));
        if (group > 0)
            place.targetKey = ContentParents::parentOf(db, QStringLiteral("groups"), group);
        break;
    }
    case Fragment::Questions:
        // With a group focused, afterKey stays 0 and the questions go last into it. With an answer
        // focused they go after its question, and placeAfter() moves them behind the list when
        // that question is a list's member.
        if (item.kind == Item::Group) {
            place.groupKey = item.key;
        } else if (item.kind != Item::None) {
            place = placeAfter({Item::Question, focusedQuestion(from)});
        }
        break;
    case Fragment::Answers:
        if (item.kind == Item::Answer)
            place = placeAfter(item);
        else if (item.kind == Item::Question)
            place.questionKey = item.key;
        break;
    }
    return place;
}

// To be called after the commit, as the views may read the database again. Exactly changeLimit
// changes are still told row by row; one more turns into a reset.
void ReuseCommands::announce(const ContentChanges &changes)
{
    SchemeNotifier &notifier = m_controller.notifier();
    // A change wider than the history would tell row by row is cheaper to read again whole.
    if (changes.size() > UndoLog::changeLimit) {
        notifier.announceReset();
        return;
    }
    SchemeStore(m_controller.database(), notifier).announceRows(changes);
    notifier.announce(changes);
}

// Looks the key up in the trees, so it has to follow announce(). A new group is focused in the
// scheme tree wherever the command came from; questions follow `from`, and answers go to the
// question tree. A key that is not found there leaves the row selection as it was.
void ReuseCommands::focusNew(From from, Fragment::Kind kind, int key)
{
    if (key <= 0)
        return;
    switch (kind) {
    case Fragment::Groups:
        m_controller.focusNode(m_controller.schemeTree().findFirst(SchemeNodeData::Group, key));
        return;
    case Fragment::Questions:
        if (from == From::Scheme) {
            m_controller.focusNode(m_controller.schemeTree().findFirst(SchemeNodeData::Question, key));
            return;
        }
        break;
    case Fragment::Answers:
        break;
    }
    QuestionTreeModel &tree = m_controller.questionTree();
    QModelIndex row = tree.findRow(kind == Fragment::Answers ? RQuestionTreeRow::Answer : RQuestionTreeRow::Question, key);
    // A fragment of questions may begin with a list, which stands in the tree under a row kind of
    // its own.
    if (!row.isValid())
        row = tree.findRow(RQuestionTreeRow::List, key);
    if (row.isValid())
        m_controller.questionSelection().setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
}

PasteOutcome ReuseCommands::write(From from, const Fragment &fragment, const PastePlace &place)
{
    // The inner block ends the transaction before the views are told. If paste() throws, neither
    // the commit nor the announcement nor the change of focus is reached.
    PasteOutcome outcome;
    {
        Sql::Transaction transaction(m_controller.database());
        outcome = FragmentStore(m_controller.database()).paste(fragment, place);
        transaction.commit();
    }
    announce(outcome.changes);
    focusNew(from, fragment.kind, outcome.first);
    return outcome;
}

// The item is read before the step is opened, so a command with nothing to copy leaves the history
// alone. The place comes from placeAfter(), not placeFor(): the copy of a group needs the group's
// target, the copy of an answer its question and the answer itself.
void ReuseCommands::duplicateCommand(From from)
{
    const Item item = focusedItem(from);
    if (item.kind == Item::None)
        return;
    const Fragment fragment = fragmentOf(item);
    if (fragment.isEmpty())
        return;
    UndoLog::Step step(m_controller.undoLog(), QStringLiteral("дублирование ") + spokenKind(fragment.kind));
    write(from, fragment, placeAfter(item));
}

QByteArray ReuseCommands::copyCommand(From from)
{
    const Item item = focusedItem(from);
    if (item.kind == Item::None)
        return {};
    const Fragment fragment = fragmentOf(item);
    return fragment.isEmpty() ? QByteArray() : FragmentXml::write(fragment);
}

void ReuseCommands::deleteItem(const Item &item)
{
    switch (item.kind) {
    case Item::Group:
        SchemeStore(m_controller.database(), m_controller.notifier()).deleteNode(SchemeNodeData::Group, item.key);
        break;
    case Item::Question:
        // Only whether a row comes back matters. A row with bList 1 and iQListID NULL, 0 or -1 is
        // a list and goes to DeleteList; a plain question, or one with iQListID 7, goes to
        // DeleteQuestion.
        if (Sql::scalar(m_controller.database(),
                        QStringLiteral("select iQuestionID from questions where iQuestionID = :1 and bList = 1 "
                                       "and coalesce(iQListID, -1) <= 0"),
                        Sql::args(item.key))
                .isValid())
            m_controller.DeleteList(item.key);
        else
            m_controller.DeleteQuestion(item.key);
        break;
    case Item::Answer:
        m_controller.DeleteAnswer(item.key);
        break;
    case Item::None:
        break;
    }
}

// The bytes are made before anything is deleted: if copying throws or gives nothing, the item
// stays. The item is taken once at the start, so what is deleted does not hang on the focus later
// on.
QByteArray ReuseCommands::cutCommand(From from)
{
    const Item item = focusedItem(from);
    const QByteArray bytes = copyCommand(from);
    if (bytes.isEmpty())
        return bytes;
    // The item is read again here for its kind, which is possible only while it still exists.
    UndoLog::Step step(m_controller.undoLog(), QStringLiteral("вырезание ") + spokenKind(fragmentOf(item).kind));
    deleteItem(item);
    return bytes;
}

// The clipboard is read in full before pasteFragment() starts, so unreadable content throws before
// a history step is opened.
void ReuseCommands::pasteCommand(From from, const QByteArray &bytes, const QString &text)
{
    pasteFragment(from, bytes.isEmpty() ? FragmentXml::readText(text) : FragmentXml::read(bytes));
}

void ReuseCommands::pasteFragment(From from, const Fragment &fragment)
{
    UndoLog::Step step(m_controller.undoLog(), QStringLiteral("вставка ") + spokenKind(fragment.kind));
    // The place is worked out before write() runs, because write() moves the focus to the new
    // item.
    const PasteOutcome outcome = write(from, fragment, placeFor(from, fragment.kind));

    QStringList told;
    if (!outcome.renamedCodes.isEmpty()) {
        QStringList codes;
        // The pair ("A", "B") reads "A → B". Both go into one arg() call, so a "%2" inside the
        // first code is not taken for a placeholder.
        for (const auto &[was, now] : outcome.renamedCodes)
            codes << QStringLiteral("%1 → %2").arg(was, now);
        told << QStringLiteral("Коды групп, которые уже были заняты, изменены: ") + codes.join(QStringLiteral(", "));
    }
    if (!outcome.addedScales.isEmpty())
        told << QStringLiteral("Шкалы, которых в тесте не было, добавлены: ") + outcome.addedScales.join(QStringLiteral(", "));
    if (!outcome.addedSets.isEmpty())
        told << QStringLiteral("Добавлены наборы ответов: ") + outcome.addedSets.join(QStringLiteral(", "));
    // Shown once the rows are committed, as news and not as a question. A paste that changed no
    // codes and added no scales or sets stays silent.
    if (!told.isEmpty())
        m_controller.prompts().information(QStringLiteral("Вставка"), told.join(QLatin1Char('\n')));
}

// The focus is checked before the dialog opens, so nobody types lines that have nowhere to go. One
// bad line refuses them all, and that happens before the step is opened. The place is worked out
// after the dialog, from the focus as it is then.
void ReuseCommands::addAnswerLinesCommand(const AnswerLinesEditor &editor)
{
    if (focusedQuestion(From::Questions) <= 0)
        return;
    AnswerLinesState state;
    if (!editor(state))
        return;
    const AnswerLines::Reading reading = AnswerLines::read(state.text);
    if (!reading.problems.isEmpty())
        throw OperationError(QStringLiteral("Ответы не добавлены:\n") + reading.problems.join(QLatin1Char('\n')));
    if (reading.answers.isEmpty())
        return;
    Fragment fragment;
    fragment.kind = Fragment::Answers;
    fragment.answers = reading.answers;
    UndoLog::Step step(m_controller.undoLog(), QStringLiteral("добавление ответов списком"));
    write(From::Questions, fragment, placeFor(From::Questions, Fragment::Answers));
}

void ReuseCommands::saveAnswerSetCommand()
{
    const int question = focusedQuestion(From::Questions);
    if (question <= 0)
        return;
    // For a list these are the list's own answers, not those of its members.
    const Fragment fragment = FragmentStore(m_controller.database()).readQuestions({question});
    if (fragment.questions.isEmpty() || fragment.questions.first().answers.isEmpty())
        throw OperationError(QStringLiteral("У вопроса нет ответов, которые можно сохранить как набор"));
    Prompts &prompts = m_controller.prompts();
    const std::optional<QString> name = prompts.inputText(QStringLiteral("Набор ответов"),
                                                          QStringLiteral("Название набора ответов:"), QString());
    // A cancelled dialog and a name of blanks alone both end here without a change.
    if (!name || name->trimmed().isEmpty())
        return;
    AnswerSetStore sets(m_controller.database());
    const QString existing = sets.storedName(name->trimmed());
    if (!existing.isEmpty()
        && !prompts.confirm(QStringLiteral("Подтверждение"),
                            QStringLiteral("Набор ответов %1 уже есть. Заменить его?").arg(quoted(existing))))
        return;
    UndoLog::Step step(m_controller.undoLog(), QStringLiteral("сохранение набора ответов ") + quoted(name->trimmed()));
    // Begun after both prompts, so no transaction is held open while the author decides. No test
    // rows are written, so there is nothing to announce or to focus.
    Sql::Transaction transaction(m_controller.database());
    // The stored name wins over the typed one, so the set replaced is the one the author was asked
    // about.
    sets.save({existing.isEmpty() ? name->trimmed() : existing, fragment.questions.first().answers});
    transaction.commit();
}

void ReuseCommands::applyAnswerSetCommand(const AnswerSetChooser &choose)
{
    const int question = focusedQuestion(From::Questions);
    if (question <= 0)
        return;
    AnswerSetStore sets(m_controller.database());
    const QStringList names = sets.names();
    if (names.isEmpty())
        throw OperationError(QStringLiteral("Наборов ответов ещё нет: сохраните ответы вопроса как набор"));
    const std::optional<QString> chosen = choose(names);
    if (!chosen)
        return;
    const AnswerSet set = sets.load(*chosen);
    // An empty set ends the command before a step is opened.
    if (set.answers.isEmpty())
        return;
    Fragment fragment;
    fragment.kind = Fragment::Answers;
    fragment.answers = set.answers;
    // Built by hand because placeFor() would put the answers after a focused answer. With afterKey
    // at 0 they go last under the question, whichever of its rows is focused.
    PastePlace place;
    place.questionKey = question;
    UndoLog::Step step(m_controller.undoLog(), QStringLiteral("применение набора ответов ") + quoted(set.name));
    write(From::Questions, fragment, place);
}
