#include "core/interchange/testxmlimporter.h"

#include "core/interchange/xmloutputdocument.h"

#include "core/platform/textrules.h"
#include "core/prompts/prompts.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/scoring/scalelookup.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"
#include "core/store/schema.h"
#include "core/store/sql.h"

#include <QSqlError>

#include <optional>

namespace {

const QString GoalPrefix = QStringLiteral("current_goal:");

using TextRules::Crlf;
using TextRules::trimmed;

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Texts that sameText holds equal share this key and others do not: each code point folded the
// way the comparison folds it, so a hash can stand in for a search with sameText.
QString sameTextKey(const QString &text)
{
    QString key;
    key.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, text.at(i + 1)));
            key.append(QChar(QChar::highSurrogate(folded))).append(QChar(QChar::lowSurrogate(folded)));
            ++i;
        } else {
            key.append(unit.toCaseFolded());
        }
    }
    return key;
}

QString withoutFirst(QString text, const QString &part)
{
    const qsizetype at = text.indexOf(part);
    if (at >= 0)
        text.remove(at, part.size());
    return text;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The progress window and the disabled main window for the length of the passes, whichever way
// they end.
class PassesGuard
{
public:
    PassesGuard(Prompts &prompts, int maximum) : m_prompts(prompts)
    {
        m_prompts.ProgressStart(QStringLiteral("Импорт данных"), maximum);
        m_prompts.setMainWindowEnabled(false);
    }
    ~PassesGuard()
    {
        m_prompts.setMainWindowEnabled(true);
        m_prompts.ProgressDone();
    }
    PassesGuard(const PassesGuard &) = delete;
    PassesGuard &operator=(const PassesGuard &) = delete;

private:
    Prompts &m_prompts;
};

}

TestXmlImporter::TestXmlImporter(TMotivationController &controller, Prompts &prompts, const XmlTopLevelReader &document,
                                 const XmlTopLevelReader::Survey &survey)
    : m_controller(controller), m_db(controller.database()), m_levels(m_db), m_prompts(prompts), m_document(document),
      m_survey(survey)
{
}

TestXmlImporter::~TestXmlImporter()
{
    if (m_loneGoals)
        xmlFreeDoc(m_loneGoals);
}

void TestXmlImporter::checkDocument(const XmlTopLevelReader::Survey &survey)
{
    if (survey.rootName != QLatin1String("test"))
        throw OperationError(QStringLiteral("Документ не является тестом: корневой элемент %1 вместо \"test\"")
                                 .arg(survey.rootName.isEmpty() ? QStringLiteral("отсутствует") : quoted(survey.rootName)));
    if (!survey.hasGroupOneQuestion)
        throw OperationError(QStringLiteral("В документе нет группы \"1\" с вопросом выбора сферы: "
                                            "группы нельзя отнести к целям"));
}

bool TestXmlImporter::run()
{
    const int maximum = m_survey.elementsToImport;

    releaseStatements();
    std::optional<Sql::Transaction> transaction;
    try {
        transaction.emplace(m_db);
    } catch (const DatabaseError &error) {
        m_prompts.error(QStringLiteral("Ошибка"), error.text());
        return false;
    }

    QString failure;
    bool committed = false;
    {
        // Rows are not announced one by one: the views are loaded again once, after the commit.
        SchemeNotifier::Batch batch(m_controller.notifier());
        {
            PassesGuard guard(m_prompts, maximum);
            try {
                m_context = QStringLiteral("пересоздание таблиц");
                rebuildTables();
                // Every row of the old test is gone: the views read the new one at the end, even
                // when the document brings nothing they show.
                m_controller.notifier().announceReset();
                importContent();
                importGroupOne();
                ImportGroups();
                releaseStatements();
                indexBulkTables();
                m_context = QStringLiteral("сохранение результата");
                transaction->commit();
                committed = true;
            } catch (const OperationError &error) {
                failure = error.text();
            } catch (const std::exception &error) {
                failure = QString::fromLocal8Bit(error.what());
            } catch (...) {
                failure = QStringLiteral("Неизвестная ошибка");
            }
            if (!committed) {
                releaseStatements();
                transaction.reset();
                // The old content is back as it was: the views stay as they are.
                batch.cancel();
            }
        }
        try {
            m_controller.ReloadScales();
        } catch (const OperationError &error) {
            // After a failure the old content is back; a view that cannot read it reports that
            // itself.
            if (committed)
                m_prompts.commandError(error.text());
        }
    }

    if (!committed) {
        m_prompts.error(QStringLiteral("Ошибка"),
                        failure + QStringLiteral("\n\nИмпорт остановлен (%1); прежние данные сохранены.").arg(m_context));
        return false;
    }
    m_prompts.ShowErrorLog(m_errors);
    return true;
}

void TestXmlImporter::releaseStatements()
{
    m_levels.close();
    m_controller.releaseDataSets();
}

void TestXmlImporter::rebuildTables()
{
    // Dropping rather than deleting rows gives the tables of the current schema whatever state
    // the file was in; the transaction puts them back as they were if anything below fails.
    for (const QString &table : Schema::contentTableNames())
        Sql::run(m_db, QStringLiteral("DROP TABLE IF EXISTS main.%1").arg(table));
    // The tables that take a row per group, question and option get their indexes only once they
    // are filled: one sorted build costs a fraction of keeping them up to date row by row, and the
    // import never looks those tables up by an indexed column. The others keep theirs from the
    // start: the import finds motivations, targets and scales by name.
    for (const TableDefinition &table : Schema::contentTables()) {
        Sql::run(m_db, table.createStatement);
        if (!isFilledInBulk(table.name))
            Sql::runScript(m_db, table.indexScript);
    }
    Sql::run(m_db, QStringLiteral("delete from sqlite_sequence"));
}

bool TestXmlImporter::isFilledInBulk(const QString &table)
{
    return table == QLatin1String("groups") || table == QLatin1String("questions") || table == QLatin1String("answers");
}

void TestXmlImporter::indexBulkTables()
{
    m_context = QStringLiteral("построение индексов");
    for (const TableDefinition &table : Schema::contentTables())
        if (isFilledInBulk(table.name))
            Sql::runScript(m_db, table.indexScript);
}

void TestXmlImporter::addError(const QString &line)
{
    if (!m_errorLines.contains(line)) {
        m_errorLines.insert(line);
        m_errors << line;
    }
}

void TestXmlImporter::collectName(QStringList &names, const QString &name)
{
    if (name.isEmpty())
        return;
    for (const QString &known : names) {
        if (sameText(known, name))
            return;
    }
    names << name;
}

// --- Scales ---

void TestXmlImporter::importScale(xmlNodePtr node)
{
    RScaleData scale;
    scale.Name = XmlDocument::attribute(node, "name");
    scale.Caption = XmlDocument::attribute(node, "caption");
    scale.ScaleType = XmlDocument::attribute(node, "type");
    scale.Group = XmlDocument::attribute(node, "scale-group");
    m_context = QStringLiteral("шкала ") + quoted(scale.Name);
    for (const xmlNodePtr child : XmlDocument::childElements(node)) {
        if (XmlDocument::isNamed(child, "low")) {
            scale.LowMin = XmlDocument::attribute(child, "min");
            scale.LowMax = XmlDocument::attribute(child, "max");
        } else if (XmlDocument::isNamed(child, "avg")) {
            scale.AvgMin = XmlDocument::attribute(child, "min");
            scale.AvgMax = XmlDocument::attribute(child, "max");
        } else if (XmlDocument::isNamed(child, "high")) {
            scale.HighMin = XmlDocument::attribute(child, "min");
            scale.HighMax = XmlDocument::attribute(child, "max");
        } else if (XmlDocument::isNamed(child, "value")) {
            scale.ValuesList += XmlDocument::text(child) + Crlf;
        }
    }
    m_controller.AddScale(scale, -1);
    m_scaleKeys.clear();
    m_prompts.ProgressStep();
}

// --- Goals ---

namespace {
const QString MotivationNameUpdate = QStringLiteral("update motivations set vcMotivationName = :1 where iMotivationID = :2");
const QString TargetNameUpdate = QStringLiteral("update targets set vcTargetName = :1 where iTargetID = :2");
}

void TestXmlImporter::importContent()
{
    // Scales are read wherever they stand among the root's children, and goal groups as they
    // come; no key depends on the one being stored before the other.
    m_document.forEachTopLevel([this](xmlNodePtr child) {
        const QString name = XmlDocument::name(child);
        if (name == QLatin1String("scale")) {
            importScale(child);
        } else if (name == QLatin1String("goalgroup")) {
            importGoalGroup(child);
        } else if (name == QLatin1String("goal")) {
            keepLoneGoal(child);
        } else if (name == QLatin1String("group")) {
            noteChoiceGroup(child);
        }
        if ((name == QLatin1String("goal") || name == QLatin1String("goalgroup"))
            && XmlDocument::hasAttribute(child, "name") && XmlDocument::hasAttribute(child, "caption"))
            m_goalCaptions << XmlDocument::attribute(child, "caption");
    });

    // A lone goal stands for a motivation with one target of the same text and name.
    if (m_loneGoals && xmlDocGetRootElement(m_loneGoals)) {
        for (const xmlNodePtr goal : XmlDocument::childElements(xmlDocGetRootElement(m_loneGoals)))
            importLoneGoal(goal);
    }

    m_context = QStringLiteral("словарь функций");
    for (const QString &function : std::as_const(m_functionNames))
        Sql::exec(m_db, QStringLiteral("insert into functions (vcFunctionName) values (:1)"),
                  Sql::args(function));
}

void TestXmlImporter::keepLoneGoal(xmlNodePtr goal)
{
    if (!m_loneGoals) {
        m_loneGoals = xmlNewDoc(XmlDocument::xmlText("1.0"));
        if (m_loneGoals)
            xmlDocSetRootElement(m_loneGoals, xmlNewDocNode(m_loneGoals, nullptr, XmlDocument::xmlText("goals"), nullptr));
    }
    xmlNodePtr holder = m_loneGoals ? xmlDocGetRootElement(m_loneGoals) : nullptr;
    xmlNodePtr copy = holder ? xmlDocCopyNode(goal, m_loneGoals, 1) : nullptr;
    if (!copy)
        throw OperationError(QStringLiteral("Недостаточно памяти для чтения документа XML"));
    xmlAddChild(holder, copy);
}

void TestXmlImporter::importGoalGroup(xmlNodePtr goalGroup)
{
    const QString name = XmlDocument::attribute(goalGroup, "name");
    m_context = QStringLiteral("сфера ") + quoted(name);
    const int motivation = m_controller.InsertContentRow(SchemeNodeData::Motivation,
                                                         XmlDocument::attribute(goalGroup, "caption"), QString(), 0);
    m_prompts.ProgressStep();
    Sql::exec(m_db, MotivationNameUpdate, Sql::args(name, motivation));
    for (const xmlNodePtr goal : XmlDocument::childrenNamed(goalGroup, "goal")) {
        const QString goalName = XmlDocument::attribute(goal, "name");
        m_context = QStringLiteral("цель ") + quoted(goalName);
        const int target = m_controller.InsertContentRow(SchemeNodeData::Target,
                                                         XmlDocument::attribute(goal, "caption"), QString(), motivation);
        Sql::exec(m_db, TargetNameUpdate, Sql::args(goalName, target));
        fillTarget(goal, target);
    }
}

void TestXmlImporter::importLoneGoal(xmlNodePtr goal)
{
    const QString name = XmlDocument::attribute(goal, "name");
    const QString caption = XmlDocument::attribute(goal, "caption");
    m_context = QStringLiteral("цель ") + quoted(name);
    const int motivation = m_controller.InsertContentRow(SchemeNodeData::Motivation, caption, QString(), 0);
    Sql::exec(m_db, MotivationNameUpdate, Sql::args(name, motivation));
    m_prompts.ProgressStep();
    const int target = m_controller.InsertContentRow(SchemeNodeData::Target, caption, QString(), motivation);
    Sql::exec(m_db, TargetNameUpdate, Sql::args(name, target));
    fillTarget(goal, target);
}

void TestXmlImporter::noteChoiceGroup(xmlNodePtr group)
{
    // Only groups that group "1" jumps to can be goal choice groups; of each id the first one
    // with a question gives the options, compared as text rather than spliced into a path.
    if (!XmlDocument::hasAttribute(group, "id"))
        return;
    const QString id = XmlDocument::attribute(group, "id");
    if (m_choiceGroupOptions.contains(id))
        return;
    bool named = false;
    for (const XmlTopLevelReader::ChoiceOption &option : m_survey.groupOneOptions)
        named = named || option.gotoId == id;
    const xmlNodePtr question = named ? XmlDocument::firstChildNamed(group, "question") : nullptr;
    if (!question)
        return;
    QList<Entry> options;
    for (const xmlNodePtr option : XmlDocument::childElements(question)) {
        if (XmlDocument::name(option) == QLatin1String("option"))
            options << Entry{XmlDocument::attribute(option, "goto"), XmlDocument::attribute(option, "ifchecked")};
    }
    m_choiceGroupOptions.insert(id, options);
}

void TestXmlImporter::readItem(xmlNodePtr element, RInterpretationData &item)
{
    item.TypeText = XmlDocument::name(element);
    if (XmlDocument::isNamed(element, "text"))
        item.Name = XmlDocument::attribute(element, "mark_scale");
    if (XmlDocument::hasAttribute(element, "name"))
        item.Name = XmlDocument::attribute(element, "name");
    item.MarkScale = XmlDocument::attribute(element, "mark_scale");
    item.Visible = XmlDocument::attribute(element, "visible");
    item.Func = XmlDocument::attribute(element, "func");
    item.Args = XmlDocument::attribute(element, "args");
    item.Text = XmlDocument::text(element);
    collectName(m_functionNames, trimmed(item.Func));
}

void TestXmlImporter::fillTarget(xmlNodePtr goal, int targetKey)
{
    // Only elements count as items: comments are skipped, and so is stray text, which would
    // otherwise become an item with every field empty.
    if (const xmlNodePtr interpretation = XmlDocument::firstChildNamed(goal, "interpretation")) {
        for (const xmlNodePtr child : XmlDocument::childElements(interpretation)) {
            RInterpretationData item;
            readItem(child, item);
            // The type is written back as the item's element name in windows-1251: what the
            // export could not write, the import does not take, or every export would fail.
            if (!XmlOutputDocument::isElementName(trimmed(item.TypeText))) {
                addError(QStringLiteral("Ошибка: элемент %1 интерпретации цели %2 не импортирован: его имя нельзя "
                                        "записать в кодировке windows-1251")
                             .arg(quoted(item.TypeText), quoted(XmlDocument::attribute(goal, "name"))));
                continue;
            }
            m_controller.InsertInterpretation(item, targetKey);
        }
    }
    if (const xmlNodePtr comparison = XmlDocument::firstChildNamed(goal, "comparison")) {
        for (const xmlNodePtr child : XmlDocument::childElements(comparison)) {
            if (XmlDocument::isNamed(child, "or")) {
                const int group = m_controller.AddOrComparison(targetKey);
                // Whatever a member is called, it can only be a condition of the group.
                for (const xmlNodePtr member : XmlDocument::childElements(child))
                    m_controller.AddCompare(targetKey, group,
                                                     XmlDocument::attribute(member, "no"),
                                                     XmlDocument::attribute(member, "yes"),
                                                     XmlDocument::attribute(member, "evaluate"));
            } else if (XmlDocument::isNamed(child, "compare")) {
                RInterpretationData item;
                item.TypeText = QStringLiteral("compare");
                item.Evaluate = XmlDocument::attribute(child, "evaluate");
                item.Yes = XmlDocument::attribute(child, "yes");
                item.No = XmlDocument::attribute(child, "no");
                m_controller.AddComparison(item, targetKey);
            } else {
                RInterpretationData item;
                readItem(child, item);
                m_controller.AddComparison(item, targetKey);
            }
        }
    }
}

// --- Groups ---

int TestXmlImporter::FindMotivationByName(const QString &name)
{
    return m_motivationByName.value(sameTextKey(name), -1);
}

QHash<QString, int> TestXmlImporter::firstMotivationBy(const char *column)
{
    QHash<QString, int> keys;
    QSqlQuery &motivations = m_levels.OpenLevel(1);
    for (bool row = motivations.isValid(); row; row = motivations.next()) {
        const QString value = sameTextKey(motivations.value(QLatin1String(column)).toString());
        if (!keys.contains(value))
            keys.insert(value, motivations.value(QStringLiteral("iMotivationID")).toInt());
    }
    motivations.finish();
    return keys;
}

void TestXmlImporter::importGroupOne()
{
    m_context = QStringLiteral("группа \"1\"");
    // Every option looks up a goal caption and a motivation text: both are read once.
    QSet<QString> captions;
    for (const QString &caption : std::as_const(m_goalCaptions))
        captions.insert(sameTextKey(trimmed(caption)));
    const QHash<QString, int> motivationByText = firstMotivationBy("vcMotivationText");
    for (const XmlTopLevelReader::ChoiceOption &option : m_survey.groupOneOptions) {
        if (captions.contains(sameTextKey(trimmed(option.male)))) {
            const QString code = sameTextKey(trimmed(option.gotoId));
            if (!m_goalGroupEntryByCode.contains(code))
                m_goalGroupEntryByCode.insert(code, int(m_goalGroupEntries.size()));
            m_goalGroupEntries << Entry{option.gotoId, withoutFirst(option.ifChecked, GoalPrefix)};
        }
        const int key = motivationByText.value(sameTextKey(option.male), -1);
        if (key != -1)
            Sql::exec(m_db, QStringLiteral("update motivations set vcIfChecked = :1 where iMotivationID = :2"),
                      Sql::args(option.ifChecked, key));
    }
}

void TestXmlImporter::ImportGroups()
{
    // No motivation is added from here on: each goal choice group finds its own by name in one
    // reading of them.
    m_motivationByName = firstMotivationBy("vcMotivationName");
    m_noTargetReason = QStringLiteral("перед ней нет группы выбора цели");
    m_document.forEachTopLevel([this](xmlNodePtr child) {
        if (XmlDocument::name(child) == QLatin1String("group"))
            importGroup(child);
    });

    m_context = QStringLiteral("словарь типов вопросов");
    for (const QString &type : std::as_const(m_questionTypes))
        Sql::exec(m_db, QStringLiteral("insert into questiontypes (vcType) values (:1)"),
                  Sql::args(type));
}

void TestXmlImporter::importGroup(xmlNodePtr group)
{
    if (!XmlDocument::hasAttribute(group, "id"))
        return;
    const QString id = XmlDocument::attribute(group, "id");
    m_context = QStringLiteral("группа ") + quoted(id);
    // Read for every group, choice groups included, so a broken value stops the import
    // wherever it is. Empty counts as absent.
    int canExit = 0;
    const QString testEnd = trimmed(XmlDocument::attribute(group, "testend"));
    if (!testEnd.isEmpty()) {
        bool ok = false;
        canExit = testEnd.toInt(&ok);
        if (!ok)
            throw OperationError(QStringLiteral("Значение testend=%1 группы %2 не является целым числом")
                                     .arg(quoted(XmlDocument::attribute(group, "testend")), quoted(id)));
    }

    const int entry = m_goalGroupEntryByCode.value(sameTextKey(trimmed(id)), -1);
    if (entry != -1) {
        // The first group with a choice id is that choice group, as the lookup of its options
        // takes the first one too; a later one cannot be told from it and is not stored.
        if (m_usedGoalGroupEntries.contains(entry)) {
            addError(QStringLiteral("Ошибка: группа %1 не импортирована: её код уже занят группой выбора цели")
                         .arg(quoted(id)));
            return;
        }
        m_usedGoalGroupEntries.insert(entry);
        importGoalChoiceGroup(id, m_goalGroupEntries.at(entry));
        return;
    }
    if (id == QLatin1String("1")) {
        if (m_groupOneSeen)
            addError(QStringLiteral("Ошибка: группа \"1\" встречается повторно; повторная группа не импортирована"));
        m_groupOneSeen = true;
        return;
    }
    importContentGroup(group, id, canExit);
}

void TestXmlImporter::importGoalChoiceGroup(const QString &id, const Entry &entry)
{
    m_motivationKey = FindMotivationByName(entry.name);
    m_choiceEntries = m_choiceGroupOptions.value(entry.groupId);
    m_choiceEntryByCode.clear();
    for (qsizetype i = 0; i < m_choiceEntries.size(); ++i) {
        const QString code = sameTextKey(trimmed(m_choiceEntries.at(i).groupId));
        if (!m_choiceEntryByCode.contains(code))
            m_choiceEntryByCode.insert(code, i);
    }
    m_targetKey = -1;

    if (m_motivationKey == -1) {
        m_noTargetReason = QStringLiteral("сфера %1 группы выбора цели %2 не найдена").arg(quoted(entry.name), quoted(id));
        addError(QStringLiteral("Ошибка: группа выбора цели %1 ведёт к сфере %2, которой нет среди сфер документа")
                     .arg(quoted(id), quoted(entry.name)));
    } else {
        m_noTargetReason = QStringLiteral("ни один вариант группы выбора цели %1 не ведёт к ней").arg(quoted(id));
    }
}

int TestXmlImporter::placeContentGroup(const QString &id, QString &problem)
{
    const auto named = m_choiceEntryByCode.constFind(sameTextKey(trimmed(id)));
    if (named != m_choiceEntryByCode.cend() && m_motivationKey != -1) {
        const Entry &entry = m_choiceEntries.at(*named);
        const QString targetName = trimmed(withoutFirst(entry.name, GoalPrefix));
        // A name that no target has leaves the group without a target: taking the motivation's
        // first target instead would file it silently under the wrong goal. The targets are read
        // only here: most groups are named by no option, and a query per group would cost more
        // than the rest of storing it.
        m_targetKey = -1;
        QSqlQuery &targets = m_levels.OpenChildren(2, m_motivationKey);
        for (bool row = targets.isValid(); row; row = targets.next()) {
            if (sameText(targets.value(QStringLiteral("vcTargetName")).toString(), targetName)) {
                m_targetKey = targets.value(QStringLiteral("iTargetID")).toInt();
                break;
            }
        }
        targets.finish();
        if (m_targetKey == -1)
            m_noTargetReason = QStringLiteral("цель %1 не найдена в её сфере").arg(quoted(targetName));
    }
    // No option names the group: it stays with the target of the group before it.
    problem = m_noTargetReason;
    return m_targetKey;
}

void TestXmlImporter::importContentGroup(xmlNodePtr group, const QString &id, int canExit)
{
    QString problem;
    const int targetKey = placeContentGroup(id, problem);
    if (targetKey == -1) {
        addError(QStringLiteral("Ошибка: группа %1 не импортирована вместе с её вопросами: %2").arg(quoted(id), problem));
        return;
    }
    const QString idKey = sameTextKey(trimmed(id));
    if (m_contentIds.contains(idKey))
        addError(QStringLiteral("Ошибка: код группы %1 встречается в документе несколько раз; переходы на него неоднозначны")
                     .arg(quoted(id)));
    m_contentIds.insert(idKey);

    const int groupKey = m_controller.insertGroupRow(targetKey, id, XmlDocument::attribute(group, "custom_name"),
                                                     XmlDocument::attribute(group, "male"), canExit);

    int lastPosition = 0;
    for (const xmlNodePtr child : XmlDocument::childElements(group)) {
        if (XmlDocument::isNamed(child, "question"))
            importQuestion(child, groupKey, lastPosition);
        else if (XmlDocument::isNamed(child, "list"))
            importList(child, groupKey, lastPosition);
    }
}

void TestXmlImporter::importQuestion(xmlNodePtr question, int groupKey, int &lastPosition)
{
    const QString type = XmlDocument::attribute(question, "type");
    collectName(m_questionTypes, trimmed(type));
    const int key = m_controller.InsertQuestion(XmlDocument::attribute(question, "male"),
                                                       XmlDocument::attribute(question, "female"), groupKey,
                                                       lastPosition, type);
    ++lastPosition;
    m_prompts.ProgressStep();
    importOptions(question, key);
}

void TestXmlImporter::importList(xmlNodePtr list, int groupKey, int &lastPosition)
{
    // A list takes the next position among the group's rows, as a question does.
    const int listKey = m_controller.InsertListRow(XmlDocument::attribute(list, "male"), QString(),
                                                          groupKey, -1, QString(), lastPosition);
    ++lastPosition;
    // Every member is a question, whatever its element is called.
    for (const xmlNodePtr member : XmlDocument::childElements(list)) {
        const QString type = XmlDocument::attribute(member, "type");
        collectName(m_questionTypes, trimmed(type));
        const int key = m_controller.InsertListRow(XmlDocument::attribute(member, "male"),
                                                          XmlDocument::attribute(member, "female"), -1, listKey, type);
        importOptions(member, key);
    }
}

int TestXmlImporter::scaleKeyByName(const QString &name)
{
    auto known = m_scaleKeys.constFind(name);
    if (known == m_scaleKeys.cend())
        known = m_scaleKeys.insert(name, ScaleLookup::ScaleKeyByName(m_db, name));
    return *known;
}

void TestXmlImporter::importOptions(xmlNodePtr question, int questionKey)
{
    int number = 1;
    for (const xmlNodePtr option : XmlDocument::childElements(question)) {
        if (!XmlDocument::isNamed(option, "option"))
            continue;
        const QString scale = XmlDocument::attribute(option, "scale");
        int scaleKey = -1;
        if (!trimmed(scale).isEmpty()) {
            scaleKey = scaleKeyByName(trimmed(scale));
            // The answer keeps the failed key (0, no scale) and the import goes on.
            if (scaleKey < 1)
                addError(QStringLiteral("Ошибка: шкала \"") + scale + QStringLiteral("\" не найдена!"));
        }
        m_controller.InsertAnswer(XmlDocument::attribute(option, "id"),
                                         XmlDocument::attribute(option, "male"), questionKey, number, scaleKey,
                                         XmlDocument::attribute(option, "ifchecked"),
                                         XmlDocument::attribute(option, "goto"), XmlDocument::attribute(option, "female"));
        ++number;
    }
}
