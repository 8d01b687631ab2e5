/*
 * Turns the editor's commands into database changes and keeps the scheme tree, the chart and the
 * page models in line with them. An editing command holds a named undo step as a local object and
 * hands the work to the scheme, question, scale, interpretation or comparison part; the plain row
 * methods pass straight through without a step. Showing a page records the motivation and, for a
 * group, the group that later calls refer to. Undo, redo and changes by other programs announce
 * rows or a reset first and then put the focus back by kind and key.
 */
#include "core/editor/tmotivationcontroller.h"

#include "core/prompts/commandguard.h"
#include "core/prompts/prompts.h"
#include "core/scheme/goalnames.h"
#include "core/scheme/nodeidentity.h"
#include "core/store/databaseerror.h"
#include "core/store/externalchanges.h"
#include "core/store/sql.h"

#include <QSignalBlocker>

namespace {

// The closing quotation mark and the question mark are already part of the name, so each kind adds
// only its opening words. A kind outside the switch gets a general question without a caption.
QString deleteQuestion(const SchemeNodeData &node)
{
    const QString name = QStringLiteral(" \"") + NodeIdentity::ShortenCaption(node.Caption) + QStringLiteral("\"?");
    switch (node.Kind) {
    case SchemeNodeData::Motivation: return QStringLiteral("Вы действительно хотите удалить мотивацию") + name;
    case SchemeNodeData::Target: return QStringLiteral("Вы действительно хотите удалить цель") + name;
    case SchemeNodeData::Group: return QStringLiteral("Вы действительно хотите удалить группу") + name;
    case SchemeNodeData::Question: return QStringLiteral("Вы действительно хотите удалить вопрос") + name;
    }
    return QStringLiteral("Вы уверены, что хотите удалить элемент?");
}

// The name of a kind in a step's label: "удаление группы «…»".
QString kindName(int kind)
{
    switch (kind) {
    case SchemeNodeData::Motivation: return QStringLiteral("мотивации");
    case SchemeNodeData::Target: return QStringLiteral("цели");
    case SchemeNodeData::Group: return QStringLiteral("группы");
    case SchemeNodeData::Question: return QStringLiteral("вопроса");
    }
    return QStringLiteral("узла");
}

QString quoted(const QString &caption)
{
    return QStringLiteral("«") + NodeIdentity::ShortenCaption(caption) + QStringLiteral("»");
}

// The kind and key of every expanded node of a tree model, depth first.
QList<QPair<int, int>> expandedNodes(const QAbstractItemModel &model, int kindRole, int keyRole, int expandedRole,
                                     const QModelIndex &parent = QModelIndex())
{
    QList<QPair<int, int>> out;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex node = model.index(row, 0, parent);
        // The children of a collapsed node are walked as well: a branch left open beneath it is
        // listed and can be opened again after a reload, though it is out of sight.
        if (node.data(expandedRole).toBool())
            out.append({node.data(kindRole).toInt(), node.data(keyRole).toInt()});
        out += expandedNodes(model, kindRole, keyRole, expandedRole, node);
    }
    return out;
}

// A motivation or target renamed: the goal choices that named it by its old name are listed and,
// unless the author says no, rewritten in the same step.
void offerGoalChoices(const QSqlDatabase &db, Prompts &prompts, SchemeNotifier &notifier, const QString &before,
                      const QString &after)
{
    // An editor that was cancelled or left the name alone gives two equal texts and ends here. A
    // blank old name ends here too, so giving a first name rewrites no choices.
    if (before == after || before.trimmed().isEmpty())
        return;
    const QStringList choices = GoalNames::choicesOf(db, before);
    if (choices.isEmpty())
        return;
    // For «A» renamed to «B» with two choices, %1 becomes A, %2 becomes 2, %3 the two lines and %4
    // B. The last two are filled in one call, so text in the list that looks like a marker is not
    // replaced by the new name.
    const QString text = QStringLiteral("Имя «%1» выбирают (%2):\n%3\n\nПереписать их на «%4»?")
                             .arg(before)
                             .arg(choices.size())
                             .arg(choices.join(QLatin1Char('\n')), after);
    if (!prompts.confirm(QStringLiteral("Переименование"), text))
        return;
    const ContentChanges changes = GoalNames::rewriteChoices(db, before, after);
    if (!changes.isEmpty())
        notifier.announce(changes);
}

// The communities are left out on purpose: showGroupPage adds them to the state after the load, so
// a freshly loaded state could differ in them although the group is the same.
bool sameGroupPage(const GroupPageState &a, const GroupPageState &b)
{
    return a.title == b.title && a.code == b.code && a.instruction == b.instruction && a.canExit == b.canExit;
}

}

// The callback given to the question editor holds this pointer, as do the ones connected below, so
// the controller must stay at one address for as long as they can be called.
TMotivationController::TMotivationController(const QSqlDatabase &database, Prompts &prompts)
    : m_database(database),
      m_prompts(prompts),
      m_scheme(m_database, m_notifier),
      m_questions(m_database),
      m_scales(m_database, m_notifier),
      m_interpretations(m_database, m_notifier),
      m_comparisons(m_database),
      m_groupCommunities(m_database),
      m_questionEditor(m_database, m_questions, m_schemeTree, m_schemeSelection, m_notifier, [this] { RebuildChart(); })
{
    // With an invalid database the set-up ends after the warning: the undo log gets no context,
    // and neither the tree nor the chart follows the notifier.
    if (!m_database.isValid()) {
        m_prompts.warning(QStringLiteral("Внимание"),
                          QStringLiteral("Попытка создания контроллера мотивации с пустой базой данных!"));
        return;
    }
    // A file that is not a usable database fails here rather than at the first command.
    hasMotivations();
    // The focus recorded with a step travels through the log as a QVariant. Undo and redo give it
    // back, and showHistoryMove unpacks it as an EditFocus, so both places must agree on the type.
    m_undo.setContext([this] { return QVariant::fromValue(editFocus()); });
    m_undo.setOnRecordingLost([this](const QString &text) {
        m_prompts.warning(QStringLiteral("Внимание"), QStringLiteral("Отмена изменений недоступна: ") + text);
    });
    m_schemeTree.follow(m_notifier);
    m_chart.follow(m_notifier);
    // The notifier is also the context object of this connection, which therefore ends together
    // with that member.
    QObject::connect(&m_notifier, &SchemeNotifier::reset, &m_notifier, [this] { reloadScheme(); });
}

TMotivationController::~TMotivationController() = default;

void TMotivationController::reloadScheme()
{
    // Announced from wherever a wholesale change ended: a failure to read is shown here and
    // goes no further. Views that were never filled (a script's import) have nothing to follow,
    // and a test of a hundred thousand groups would be read for nobody.
    if (!m_schemeLoaded)
        return;
    runCommand(m_prompts, [this] {
        LoadSchemeTree();
        RebuildChart();
    });
}

void TMotivationController::LoadSchemeTree()
{
    // Set before the read, so that a load that fails still counts as a view to be filled and a
    // later reset tries again.
    m_schemeLoaded = true;
    m_scheme.LoadSchemeTree(m_schemeTree);
}

void TMotivationController::RebuildChart()
{
    m_scheme.RebuildChart(m_chart);
}

int TMotivationController::insertGroupRow(int targetKey, const QString &code, const QString &title,
                                          const QString &instruction, int canExit)
{
    return m_scheme.insertGroupRow(targetKey, code, title, instruction, canExit);
}

int TMotivationController::InsertContentRow(int kind, const QString &text, const QString &groupCode, int parentKey)
{
    return m_scheme.InsertContentRow(kind, text, groupCode, parentKey);
}

QString TMotivationController::NextGroupCode()
{
    return m_scheme.NextGroupCode();
}

void TMotivationController::UpdateNodeText(int kind, int key, const QString &text)
{
    m_scheme.UpdateNodeText(kind, key, text);
}

bool TMotivationController::hasMotivations()
{
    return m_scheme.hasMotivations();
}

void TMotivationController::focusNode(const QModelIndex &index)
{
    // Current node and selection move together. Listeners of the selection react to this, which is
    // why restoreFocus blocks its signals when a page must not be disturbed.
    m_schemeSelection.setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void TMotivationController::AddSchemeNode(bool nested)
{
    const QModelIndex focused = focusedNode();
    const SchemeNodeData node = m_schemeTree.nodeData(focused);
    // Only a motivation or a target can take a nested node here. Data read from an invalid index
    // must not be relied on, so validity is tested before the kind.
    if (nested && (!focused.isValid() || (node.Kind != SchemeNodeData::Motivation && node.Kind != SchemeNodeData::Target)))
        return;

    const auto entered = m_prompts.inputText(QStringLiteral("Добавление нового узла"),
                                             QStringLiteral("Введите название узла"), QString());
    // A blank name counts as a cancelled prompt. Trimming serves only this test: the text is
    // passed on as it was typed, outer blanks included.
    if (!entered || entered->trimmed().isEmpty())
        return;
    const QString text = *entered;

    // With target 7 of motivation 3 focused, a nested node is a group under 7, and one beside it
    // is a target under 3. With a motivation or nothing focused, the node beside it is a
    // motivation with parent key 0. Adding 1 to the kind relies on motivation, target and group
    // being numbered in that order.
    int kind = SchemeNodeData::Motivation;
    int parentKey = 0;
    if (nested) {
        kind = node.Kind + 1;
        parentKey = node.ID;
    } else if (focused.isValid() && node.Kind >= SchemeNodeData::Target) {
        kind = node.Kind;
        parentKey = m_schemeTree.nodeData(focused.parent()).ID;
    }
    // The tree follows the insert; the new node is the last of its kind and key.
    const auto named = step(QStringLiteral("добавление ") + kindName(kind) + QLatin1Char(' ') + quoted(text));
    const int key = InsertContentRow(kind, text, QString(), parentKey);
    // This needs the key the insert gave and runs within the same step, so one undo takes back
    // both.
    m_scheme.nameNewNode(kind, key);
    focusNode(m_schemeTree.findFirst(kind, key));
    RebuildChart();
}

void TMotivationController::RenameGroupNode()
{
    const QModelIndex focused = focusedNode();
    const SchemeNodeData node = m_schemeTree.nodeData(focused);
    // Only groups are renamed here. Motivations and targets change their names through their
    // properties, where the goal choices that use the old name can be taken along.
    if (!focused.isValid() || node.Kind != SchemeNodeData::Group)
        return;
    const auto entered = m_prompts.inputText(QStringLiteral("Переименование узла"),
                                             QStringLiteral("Введите название узла"), node.Caption);
    if (!entered || entered->trimmed().isEmpty())
        return;
    // The returned object must be held in a variable: a temporary would end the step before the
    // write. The label shows the old caption, and a cancelled prompt has returned before any step
    // was opened.
    const auto named = step(QStringLiteral("переименование ") + quoted(node.Caption));
    UpdateNodeText(SchemeNodeData::Group, node.ID, *entered);
    RebuildChart();
}

void TMotivationController::DeleteSchemeNode()
{
    const QModelIndex focused = focusedNode();
    if (!focused.isValid())
        return;
    const SchemeNodeData node = m_schemeTree.nodeData(focused);
    if (!m_prompts.confirm(QStringLiteral("Подтверждение"), deleteQuestion(node)))
        return;
    {
        // Declared before the step, the busy cursor is destroyed after it and so also covers the
        // closing of the step. The block ends both before the chart is rebuilt.
        BusyCursor busy(m_prompts);
        const auto named = step(QStringLiteral("удаление ") + kindName(node.Kind) + QLatin1Char(' ') + quoted(node.Caption));
        m_scheme.deleteNode(node.Kind, node.ID);
    }
    RebuildChart();
}

void TMotivationController::EditMotivationProperties(int key, const PropertiesEditor &editor)
{
    // The step stays open from the edit to the offer, so a rewrite of the goal choices is undone
    // together with the rename. The name is read from the table before and after the editor runs;
    // equal names mean there is nothing to offer.
    const auto named = step(QStringLiteral("свойства мотивации"));
    const QString statement = QStringLiteral("select vcMotivationName from motivations where iMotivationID = :1");
    const QString before = Sql::scalar(m_database, statement, Sql::args(key)).toString();
    MotivationPropertiesFlow::EditMotivationProperties(m_database, m_scheme, key, editor);
    offerGoalChoices(m_database, m_prompts, m_notifier, before, Sql::scalar(m_database, statement, Sql::args(key)).toString());
}

// The course is that of EditMotivationProperties: one step around the edit and the rewrite of
// choices, with the name read twice from the table.
void TMotivationController::EditTargetProperties(int key, const PropertiesEditor &editor)
{
    const auto named = step(QStringLiteral("свойства цели"));
    const QString statement = QStringLiteral("select vcTargetName from targets where iTargetID = :1");
    const QString before = Sql::scalar(m_database, statement, Sql::args(key)).toString();
    MotivationPropertiesFlow::EditTargetProperties(m_database, m_scheme, key, editor);
    offerGoalChoices(m_database, m_prompts, m_notifier, before, Sql::scalar(m_database, statement, Sql::args(key)).toString());
}

// The current group key is left alone, so text typed on a group page can still be saved to its own
// group after the focus has moved here.
void TMotivationController::showMotivationPage(const QModelIndex &motivationNode)
{
    m_currentMotivationID = m_schemeTree.nodeData(motivationNode).ID;
}

void TMotivationController::showTargetPage(const QModelIndex &targetNode, TargetTab tab)
{
    // The motivation is the target's parent in the tree. Only the tab being shown has its rows
    // loaded; the other one keeps what it held.
    m_currentMotivationID = m_schemeTree.nodeData(targetNode.parent()).ID;
    const int target = m_schemeTree.nodeData(targetNode).ID;
    if (tab == TargetTab::Interpretations)
        LoadInterpretations(target);
    else
        LoadComparisonTree(target);
}

GroupPageState TMotivationController::showGroupPage(const QModelIndex &groupNode)
{
    const int group = m_schemeTree.nodeData(groupNode).ID;
    const QModelIndex targetNode = groupNode.parent();
    // The load comes before any key is recorded: if it throws, the current group is still the one
    // shown before.
    GroupPageState state = GroupPage::load(m_database, group, m_schemeTree.nodeData(targetNode).ID);
    m_currentGroupID = group;
    // The index is a position in the list just read, so the two have to be renewed together.
    state.communities = m_groupCommunities.communitiesInUse();
    state.communityIndex = m_groupCommunities.ownCommunityIndex(group, state.communities);
    m_currentMotivationID = m_schemeTree.nodeData(targetNode.parent()).ID;
    // A copy of what the page was given is kept with the target it was loaded under. After a
    // change by another program, shownGroupStillStored compares a fresh load with it.
    m_shownGroup = state;
    m_shownGroupTarget = m_schemeTree.nodeData(targetNode).ID;
    LoadGroupQuestions(groupNode);
    return state;
}

// A question's node serves as well as a group's to load the rows, and they must be loaded before
// one of them can be focused.
void TMotivationController::showQuestionPage(const QModelIndex &questionNode)
{
    LoadGroupQuestions(questionNode);
    focusRowOfSchemeNode(questionNode);
}

void TMotivationController::saveGroupPage(const QString &title, const QString &instruction, bool canExit)
{
    // The values belong to the group the page was loaded for; by the time an editor loses the
    // focus the tree may already have moved on to another node.
    if (m_currentGroupID <= 0 || !m_schemeTree.findFirst(SchemeNodeData::Group, m_currentGroupID).isValid())
        return;
    const auto named = step(QStringLiteral("изменение группы ") + quoted(title));
    GroupPage::save(m_database, m_currentGroupID, title, instruction, canExit);
    // The kept copy follows the save; otherwise the next comparison would take this program's own
    // change for one made by another program. The code is not written here, so it stays as loaded.
    m_shownGroup.title = title;
    m_shownGroup.instruction = instruction;
    m_shownGroup.canExit = canExit;
    m_scheme.announceChanged(SchemeNodeData::Group, m_currentGroupID);
}

QString TMotivationController::codeOfGroup(int groupKey)
{
    return GroupPage::codeOfGroup(m_database, groupKey);
}

int TMotivationController::focusedGroupKey() const
{
    return m_questionEditor.focusedGroupKey();
}

// A group key of -1 stands for the group in focus; other keys are passed on unchanged.
int TMotivationController::InsertQuestion(const QString &male, const QString &female, int groupKey, int lastPosition,
                                          const QString &type)
{
    return m_questions.InsertQuestion(male, female, groupKey == -1 ? focusedGroupKey() : groupKey, lastPosition, type);
}

// The focused group is filled in only when neither owner is given. With list 12 and group -1 the
// row is meant for the list, and the -1 is passed on as it is.
int TMotivationController::InsertListRow(const QString &male, const QString &female, int groupKey, int listKey,
                                         const QString &type, int lastPosition)
{
    if (groupKey == -1 && listKey == -1)
        groupKey = focusedGroupKey();
    return m_questions.InsertListRow(male, female, groupKey, listKey, type, lastPosition);
}

int TMotivationController::InsertAnswer(const QString &code, const QString &male, int questionKey, int position,
                                        int scaleKey, const QString &ifChecked, const QString &gotoCode,
                                        const QString &female)
{
    return m_questionEditor.InsertAnswer(code, male, questionKey, position, scaleKey, ifChecked, gotoCode, female);
}

void TMotivationController::LoadGroupQuestions(const QModelIndex &schemeNode)
{
    m_questionEditor.LoadGroupQuestions(schemeNode);
}

QModelIndex TMotivationController::AddQuestionNode(int key, const QString &male, const QModelIndex &parentRow,
                                                   const QString &type, const QString &female)
{
    return m_questionEditor.AddQuestionNode(key, male, parentRow, type, female);
}

QModelIndex TMotivationController::AddListNode(int key, const QString &title)
{
    return m_questionEditor.AddListNode(key, title);
}

QModelIndex TMotivationController::AddAnswerNode(const QModelIndex &questionRow, int key, int scaleKey,
                                                 const QString &calculation, const QString &gotoCode,
                                                 const QString &female, const QString &male, const QString &code)
{
    return m_questionEditor.AddAnswerNode(questionRow, key, scaleKey, calculation, gotoCode, female, male, code);
}

// This and the other plain row methods open no undo step. A caller that wants the change under a
// label has to hold one itself, as deleteQuestionItemCommand does.
void TMotivationController::DeleteAnswer(int key)
{
    m_questionEditor.DeleteAnswer(key);
}

void TMotivationController::DeleteQuestion(int key)
{
    m_questionEditor.DeleteQuestion(key);
}

void TMotivationController::DeleteList(int key)
{
    m_questionEditor.DeleteList(key);
}

void TMotivationController::MoveQuestionItem(bool up)
{
    // The label is built before the move, from the row that is about to be moved.
    const auto named = step(QStringLiteral("перемещение ") + questionRowName(focusedRow()));
    m_questionEditor.MoveQuestionItem(up);
}

void TMotivationController::AddQuestion(const QString &male, const QString &female, bool intoList, int community,
                                        const QString &type)
{
    m_questionEditor.AddQuestion(male, female, intoList, community, type);
}

void TMotivationController::AddList(const QString &title)
{
    m_questionEditor.AddList(title);
}

void TMotivationController::AddAnswer(const QModelIndex &row, const QString &code, int scaleKey,
                                      const QString &calculation, const QString &gotoCode, const QString &female,
                                      const QString &male)
{
    m_questionEditor.AddAnswer(row, code, scaleKey, calculation, gotoCode, female, male);
}

void TMotivationController::SetQuestionCommunity(int key, int community)
{
    m_questionEditor.SetQuestionCommunity(key, community);
}

void TMotivationController::UpdateQuestion(int key, const QString &male, int community, const QString &type,
                                           const QString &female)
{
    m_questionEditor.UpdateQuestion(key, male, community, type, female);
}

void TMotivationController::UpdateListTitle(int key, const QString &male, const QString &female)
{
    m_questionEditor.UpdateListTitle(key, male, female);
}

void TMotivationController::UpdateAnswer(int key, const QString &code, int scaleKey, const QString &calculation,
                                         const QString &gotoCode, const QString &female, const QString &male)
{
    m_questionEditor.UpdateAnswer(key, code, scaleKey, calculation, gotoCode, female, male);
}

QString TMotivationController::FullScaleName(int scaleKey)
{
    return m_questionEditor.FullScaleName(scaleKey);
}

void TMotivationController::addQuestionCommand(const QuestionDialogs &dialogs)
{
    // The step covers the dialogs as well as the writes, so everything this command stores comes
    // under one label.
    const auto named = step(QStringLiteral("добавление вопроса"));
    m_questionCommands.addQuestionCommand(dialogs);
}

void TMotivationController::addQuestionWithoutTypeCommand(const QuestionDialogs &dialogs)
{
    const auto named = step(QStringLiteral("добавление вопроса"));
    m_questionCommands.addQuestionWithoutTypeCommand(dialogs);
}

void TMotivationController::nestCommand(const QuestionDialogs &dialogs)
{
    const auto named = step(QStringLiteral("вложение в ") + questionRowName(focusedRow()));
    m_questionCommands.nestCommand(dialogs);
}

void TMotivationController::addListCommand(const QuestionDialogs &dialogs)
{
    const auto named = step(QStringLiteral("добавление списка"));
    m_questionCommands.addListCommand(dialogs);
}

void TMotivationController::editQuestionItemCommand(const QuestionDialogs &dialogs)
{
    // The row is named before the dialog opens, so the label shows the text as it was before the
    // change.
    const auto named = step(QStringLiteral("изменение ") + questionRowName(focusedRow()));
    m_questionCommands.editQuestionItemCommand(dialogs);
}

void TMotivationController::deleteQuestionItemCommand()
{
    // The name has to be taken first, since the deleted row can no longer be read afterwards.
    const auto named = step(QStringLiteral("удаление ") + questionRowName(focusedRow()));
    m_questionCommands.deleteQuestionItemCommand();
}

QModelIndex TMotivationController::schemeNodeOfRow(const QModelIndex &row) const
{
    return m_questionEditor.schemeNodeOfRow(row);
}

void TMotivationController::focusRowOfSchemeNode(const QModelIndex &schemeNode)
{
    m_questionEditor.focusRowOfSchemeNode(schemeNode);
}

void TMotivationController::ReloadScales()
{
    m_scales.ReloadScales();
}

void TMotivationController::AddScale(const RScaleData &scale, int motivationKey)
{
    m_scales.AddScale(scale, motivationKey);
}

void TMotivationController::UpdateScale(const RScaleData &scale)
{
    m_scales.UpdateScale(scale);
}

void TMotivationController::DeleteScale(int key)
{
    m_scales.DeleteScale(key);
}

// A ScaleCommands object is built for this one call, so it carries nothing over to the next
// command; the loaded scales live on in m_scales.
int TMotivationController::addScaleCommand(int currentRow, const ScaleEditor &editor)
{
    const auto named = step(QStringLiteral("добавление шкалы"));
    return ScaleCommands(m_database, m_scales, m_prompts).addScaleCommand(focusedData(), currentRow, editor);
}

int TMotivationController::editScaleCommand(int currentRow, const ScaleEditor &editor)
{
    // The caption is looked up by row in the loaded scales before the editor can change it, so the
    // row must refer to the list as it stands now.
    const auto named = step(QStringLiteral("изменение шкалы ") + scaleName(currentRow));
    return ScaleCommands(m_database, m_scales, m_prompts).editScaleCommand(currentRow, editor);
}

int TMotivationController::deleteScaleCommand(int currentRow, const ScaleDeleteConfirm &confirm)
{
    const auto named = step(QStringLiteral("удаление шкалы ") + scaleName(currentRow));
    return ScaleCommands(m_database, m_scales, m_prompts).deleteScaleCommand(currentRow, confirm);
}

// Searching opens no step, unlike adding, changing and deleting a scale.
int TMotivationController::searchScaleCommand(int currentRow, const SearchPicker &picker)
{
    return ScaleCommands(m_database, m_scales, m_prompts).searchScaleCommand(currentRow, picker);
}

void TMotivationController::LoadInterpretations(int targetKey)
{
    m_interpretations.LoadInterpretations(targetKey);
}

void TMotivationController::InsertInterpretation(const RInterpretationData &item, int targetKey)
{
    m_interpretations.InsertInterpretation(item, targetKey);
}

void TMotivationController::UpdateInterpretation(const RInterpretationData &item)
{
    m_interpretations.UpdateInterpretation(item);
}

void TMotivationController::DeleteInterpretation(int key)
{
    m_interpretations.DeleteInterpretation(key);
}

// The key of the focused node when it is a target; the interpretation commands need one.
static int focusedTargetKey(const SchemeNodeData &node)
{
    // Any other kind gives -1, which the add and edit commands pass on in place of a target key.
    return node.Kind == SchemeNodeData::Target ? node.ID : -1;
}

int TMotivationController::addInterpretationCommand(int currentRow, const InterpretationDialogEditor &editor)
{
    const auto named = step(QStringLiteral("добавление интерпретации"));
    return m_interpretationCommands.addInterpretation(focusedTargetKey(focusedData()), CurrentMotivationID(), currentRow, editor);
}

int TMotivationController::editInterpretationCommand(int currentRow, const InterpretationDialogEditor &editor)
{
    const auto named = step(QStringLiteral("изменение интерпретации"));
    return m_interpretationCommands.editInterpretation(focusedTargetKey(focusedData()), CurrentMotivationID(), currentRow, editor);
}

// The row alone says what to delete, so no focused target is asked for as it is when adding or
// editing.
int TMotivationController::deleteInterpretationCommand(int currentRow)
{
    const auto named = step(QStringLiteral("удаление интерпретации"));
    return m_interpretationCommands.DeleteInterpretation(currentRow);
}

int TMotivationController::AddComparison(const RInterpretationData &item, int targetKey)
{
    return m_comparisons.AddComparison(item, targetKey);
}

int TMotivationController::AddOrComparison(int targetKey)
{
    return m_comparisons.AddOrComparison(targetKey);
}

int TMotivationController::AddCompare(int targetKey, int orKey, const QString &no, const QString &yes,
                                      const QString &evaluate)
{
    return m_comparisons.AddCompare(targetKey, orKey, no, yes, evaluate);
}

void TMotivationController::UpdateComparison(const RInterpretationData &item)
{
    m_comparisons.UpdateComparison(item);
}

void TMotivationController::DeleteComparison(int key)
{
    m_comparisons.DeleteComparison(key);
}

void TMotivationController::LoadComparisonTree(int targetKey)
{
    m_comparisonEditor.LoadComparisonTree(targetKey);
}

void TMotivationController::addComparisonCommand(const ComparisonDialogs &dialogs)
{
    const auto named = step(QStringLiteral("добавление сравнения"));
    // The target is worked out from the focused node at the moment of the command, not from the
    // target whose comparisons were loaded last.
    m_comparisonEditor.addCommand(ComparisonEditor::targetKeyOf(focusedData()), dialogs);
}

void TMotivationController::addOrComparisonCommand()
{
    const auto named = step(QStringLiteral("добавление условия «ИЛИ»"));
    m_comparisonEditor.addOrGroupCommand(ComparisonEditor::targetKeyOf(focusedData()));
}

void TMotivationController::nestComparisonCommand(const ComparisonDialogs &dialogs)
{
    const auto named = step(QStringLiteral("вложение в «ИЛИ»"));
    m_comparisonEditor.nestCommand(ComparisonEditor::targetKeyOf(focusedData()), dialogs);
}

void TMotivationController::addCompareCommand(const ComparisonDialogs &dialogs)
{
    const auto named = step(QStringLiteral("добавление сравнения"));
    m_comparisonEditor.addConditionCommand(ComparisonEditor::targetKeyOf(focusedData()), dialogs);
}

void TMotivationController::editComparisonCommand(const ComparisonDialogs &dialogs)
{
    const auto named = step(QStringLiteral("изменение сравнения"));
    m_comparisonEditor.editCommand(ComparisonEditor::targetKeyOf(focusedData()), dialogs);
}

// No target key is handed over, unlike in the other comparison commands: the comparison editor
// settles by itself which item is meant.
void TMotivationController::deleteComparisonCommand()
{
    const auto named = step(QStringLiteral("удаление сравнения"));
    m_comparisonEditor.deleteCommand();
}

void TMotivationController::commitPageEdits()
{
    // The callback is optional, and without one there is nothing to store. Callers run this before
    // they read stored rows or move the history, because text left in the page could later be
    // saved over the result.
    if (m_pageEdits)
        m_pageEdits();
}

void TMotivationController::releaseDataSets()
{
    m_scales.release();
    m_interpretations.release();
}

EditFocus TMotivationController::editFocus() const
{
    // What is not focused keeps the default values of EditFocus; restoreFocus reads a row kind of
    // -1 as no row.
    EditFocus focus;
    const SchemeNodeData node = focusedData();
    if (focusedNode().isValid()) {
        focus.nodeKind = node.Kind;
        focus.nodeKey = node.ID;
    }
    const QModelIndex row = focusedRow();
    if (row.isValid()) {
        const RQuestionTreeRow data = m_questionEditor.tree().row(row);
        focus.rowKind = data.RowKind;
        focus.rowKey = data.RowID;
        // A focused row takes the scheme tree along to its question's node while the group's
        // page stays; the group is what brings that page back, and the row the node with it.
        if (node.Kind == SchemeNodeData::Question) {
            // For question 12 of group 5, focused both as node and as row, the node becomes group
            // 5 while the row remains question 12. Without a focused row the question's node is
            // kept.
            focus.nodeKind = SchemeNodeData::Group;
            focus.nodeKey = m_schemeTree.nodeData(focusedNode().parent()).ID;
        }
    }
    return focus;
}

void TMotivationController::undo()
{
    // Text still in the page goes in first, or it could be saved later over the rows the step puts
    // back. If undo gives no value, the views are left as they are.
    commitPageEdits();
    if (const std::optional<QVariant> focus = m_undo.undo())
        showHistoryMove(*focus);
}

void TMotivationController::redo()
{
    // As with undo, pending text is stored first. Should that record a step, redo works on the
    // history as it stands after it.
    commitPageEdits();
    if (const std::optional<QVariant> focus = m_undo.redo())
        showHistoryMove(*focus);
}

void TMotivationController::showHistoryMove(const QVariant &focus)
{
    // The rows the step touched, as the log tells them: each view follows those of its own.
    // A step of many thousand rows (a deleted motivation) is cheaper to read again whole.
    if (const std::optional<ContentChanges> changes = m_undo.lastChanges()) {
        m_scheme.announceRows(*changes);
        m_notifier.announce(*changes);
    } else {
        // Without a list of rows the reset takes over: reloadScheme, connected in the constructor,
        // reads the tree and the chart again if the tree was ever loaded.
        m_notifier.announceReset();
    }

    // The focus comes last because its node may exist again only once the views have taken in the
    // change, as after undoing a deletion.
    restoreFocus(focus.value<EditFocus>());
}

void TMotivationController::restoreFocus(const EditFocus &at, bool quietly)
{
    const QModelIndex node = m_schemeTree.findFirst(at.nodeKind, at.nodeKey);
    // A node that is gone, such as one whose creation was undone, leaves the focus wherever the
    // views have put it.
    if (!node.isValid())
        return;
    if (quietly) {
        // The selection moves without telling its listeners, so they do not load the group page
        // again over text the author still has in it. The blocker ends with this branch, and later
        // moves are heard again.
        const QSignalBlocker quiet(m_schemeSelection);
        focusNode(node);
    } else {
        focusNode(node);
    }
    // Question rows belong to a group, so a row is looked for only under a group's or a question's
    // node.
    if (at.rowKind == -1 || (at.nodeKind != SchemeNodeData::Group && at.nodeKind != SchemeNodeData::Question))
        return;
    // The rows are loaded explicitly because a quiet move prompts nobody else to do it, and
    // findRow searches only what the tree holds. A row that no longer exists is passed over, with
    // the node still focused.
    LoadGroupQuestions(node);
    const QModelIndex row = m_questionEditor.tree().findRow(at.rowKind, at.rowKey);
    if (row.isValid())
        m_questionEditor.focusRow(row);
}

void TMotivationController::watchExternalChanges()
{
    // A second call keeps the watcher already running, and an invalid database gets none. The
    // callback holds this pointer, and the watcher is owned by the controller.
    if (!m_external && m_database.isValid())
        m_external = std::make_unique<ExternalChanges>(m_database, [this] { rereadAfterExternalChange(); });
}

bool TMotivationController::shownGroupStillStored()
{
    // Without a shown group the answer is false, which makes the caller leave pending text in the
    // page instead of storing it.
    if (m_currentGroupID <= 0)
        return false;
    // If the page was loaded with title A and the table now says B, the result is false. Saves
    // made here do not count as a difference, since saveGroupPage updates the kept copy.
    return sameGroupPage(GroupPage::load(m_database, m_currentGroupID, m_shownGroupTarget), m_shownGroup);
}

void TMotivationController::rereadAfterExternalChange()
{
    // The order matters: note the focus and open branches, clear the history, settle pending
    // edits, reload, then open the branches and restore the focus. Noting them after the reload
    // would find the views already rebuilt, and clearing the history after the commit would lose
    // the step of the edits just stored.
    runCommand(m_prompts, [this] {
        // Focus and open branches are kept as kinds and keys, because model indexes do not survive
        // a reload.
        const EditFocus focus = editFocus();
        const int shownGroup = LoadedGroupID();
        const QList<QPair<int, int>> treeExpanded = expandedNodes(
            m_schemeTree, SchemeTreeModel::KindRole, SchemeTreeModel::IdRole, SchemeTreeModel::ExpandedRole);
        const QList<QPair<int, int>> chartExpanded =
            expandedNodes(m_chart, ChartModel::KindRole, ChartModel::KeyRole, ChartModel::ExpandedRole);

        // Every step of the history was recorded over rows that may now be others.
        m_undo.clear();
        // Edits typed over a group another program has changed or taken away would overwrite
        // what it stored: they stay in the page, where the author sees them and decides. Stored,
        // they are the first step of the new history.
        bool keptEdits = false;
        // A page that has set no such callback counts as having nothing pending. The stored group
        // is compared only when there is text that could overwrite it.
        if (m_pageEditsPending && m_pageEditsPending()) {
            keptEdits = !shownGroupStillStored();
            if (keptEdits)
                m_prompts.warning(QStringLiteral("Внимание"),
                                  QStringLiteral("Группа, которую вы правите, изменена другой программой; ваши "
                                                 "правки не сохранены и остались на странице группы."));
            else
                commitPageEdits();
        }
        // Sent after a possible commit, so the views that are read again already include the edits
        // just stored.
        m_notifier.announceReset();

        // Nodes are only opened here, and those whose key is gone are passed over.
        for (const auto &[kind, key] : treeExpanded) {
            const QModelIndex node = m_schemeTree.findFirst(kind, key);
            if (node.isValid())
                m_schemeTree.setExpanded(node, true);
        }
        // The chart may show one kind and key in several places, and the noted pair does not tell
        // which of them was open, so every match is opened.
        for (const auto &[kind, key] : chartExpanded) {
            for (const QModelIndex &node : m_chart.findNodes(QString::number(kind), QString::number(key)))
                m_chart.setExpanded(node, true);
        }
        // The group's questions as they are now, whatever row was focused.
        if (shownGroup != -1) {
            const QModelIndex group = m_schemeTree.findFirst(SchemeNodeData::Group, shownGroup);
            if (group.isValid())
                LoadGroupQuestions(group);
        }
        // The flag for kept edits serves as the quiet flag: only a page with unsaved text must not
        // hear of the move.
        restoreFocus(focus, keptEdits);
    });
}

QString TMotivationController::questionRowName(const QModelIndex &row) const
{
    const RQuestionTreeRow data = m_questionEditor.tree().row(row);
    // The names stand in the genitive because they follow a noun such as «удаление» in the step's
    // label. A row kind outside the switch is called a question, without a caption.
    switch (data.RowKind) {
    case RQuestionTreeRow::Question:
        return QStringLiteral("вопроса ") + quoted(SchemeRow::questionCaption(data.QuestionMale, data.QuestionFemale));
    case RQuestionTreeRow::List: return QStringLiteral("списка ") + quoted(data.QuestionMale);
    case RQuestionTreeRow::Answer:
        // An answer with no male text is named by its female text, so the label does not end in
        // empty quotation marks when only that one is filled in.
        return QStringLiteral("ответа ") + quoted(data.AnswerMale.isEmpty() ? data.AnswerFemale : data.AnswerMale);
    }
    return QStringLiteral("вопроса");
}

QString TMotivationController::scaleName(int row) const
{
    return quoted(m_scales.scaleAt(row).Caption);
}

// The problem's kind is used twice: first to find the scheme node that leads to it, then to find
// the row under that node. The result is false when either is missing, as when the item was
// deleted after the check.
bool TMotivationController::focusProblem(const CheckItem &problem)
{
    using Kind = CheckItem::Kind;
    auto node = [this](int kind, int key) { return m_schemeTree.findFirst(kind, key); };
    QModelIndex schemeNode;
    // Motivations, targets and groups are nodes themselves and are found by their own key. Items
    // without a node are reached through their owner: answer 40 of group 5 leads to group 5, a
    // scale to its motivation, an interpretation or comparison to its target.
    switch (problem.kind) {
    case Kind::Motivation: schemeNode = node(SchemeNodeData::Motivation, problem.key); break;
    case Kind::Target: schemeNode = node(SchemeNodeData::Target, problem.key); break;
    case Kind::Group: schemeNode = node(SchemeNodeData::Group, problem.key); break;
    case Kind::Question:
        // A question or a list has a node of its own; a list's member only a row in its group.
        schemeNode = node(SchemeNodeData::Question, problem.key);
        if (!schemeNode.isValid())
            schemeNode = node(SchemeNodeData::Group, problem.ownerKey);
        break;
    case Kind::Answer: schemeNode = node(SchemeNodeData::Group, problem.ownerKey); break;
    case Kind::Scale: schemeNode = node(SchemeNodeData::Motivation, problem.ownerKey); break;
    case Kind::Interpretation:
    case Kind::Comparison: schemeNode = node(SchemeNodeData::Target, problem.ownerKey); break;
    }
    if (!schemeNode.isValid())
        return false;
    // The node is focused before the row is looked for, so the focus may have moved even when the
    // result is false.
    focusNode(schemeNode);

    switch (problem.kind) {
    case Kind::Question:
    case Kind::Answer: {
        LoadGroupQuestions(schemeNode);
        const QuestionTreeModel &tree = m_questionEditor.tree();
        // An answer is looked up by row kind and key. A problem of kind Question may concern a
        // question or a list, hence the lookup that covers both.
        const QModelIndex row = problem.kind == Kind::Answer ? tree.findRow(RQuestionTreeRow::Answer, problem.key)
                                                             : tree.findQuestionOrList(problem.key);
        if (!row.isValid())
            return false;
        m_questionEditor.focusRow(row);
        return true;
    }
    // Scales and interpretations are only checked for a row with that key; unlike answers and
    // comparisons, the row itself is not focused here.
    case Kind::Scale: return scaleRowOf(problem.key) != -1;
    case Kind::Interpretation: return interpretationRowOf(problem.key) != -1;
    case Kind::Comparison: {
        // The tree holds the target's items once its page has shown them; it is read here when
        // it holds another target's.
        if (m_comparisonEditor.loadedTargetID() != problem.ownerKey)
            LoadComparisonTree(problem.ownerKey);
        ComparisonTreeModel &tree = m_comparisonEditor.tree();
        for (int top = 0; top < tree.rowCount(); ++top) {
            const QModelIndex group = tree.index(top, 0);
            // Position -1 stands for the top item itself, so a top item with two children is tried
            // as -1, 0, 1. The search covers the top items and their direct children, and stops at
            // the first match.
            for (int inner = -1; inner < tree.rowCount(group); ++inner) {
                const QModelIndex item = inner == -1 ? group : tree.index(inner, 0, group);
                if (tree.item(item).ComparsionID == problem.key) {
                    m_comparisonEditor.focus(item);
                    return true;
                }
            }
        }
        return false;
    }
    // For a motivation, target or group the node focused above is the item itself, so no row
    // remains to be found.
    default: return true;
    }
}
