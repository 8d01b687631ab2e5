#pragma once

#include "core/scheme/schemelevels.h"

#include "core/scoring/interpretationstore.h"
#include "core/interchange/xmldocument.h"
#include "core/interchange/xmltoplevelreader.h"

#include <QHash>

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class Prompts;
class TMotivationController;

// One run of the import over a checked document: rebuilds the content tables inside one
// transaction and fills them in two readings of the document, one child of its root at a time:
// the content (scales and goals), then the groups. It holds the working state the passes share
// and is dropped when the run ends.
class TestXmlImporter
{
public:
    TestXmlImporter(TMotivationController &controller, Prompts &prompts, const XmlTopLevelReader &document,
                    const XmlTopLevelReader::Survey &survey);

    // Checks that the document is a test with its goal-group choice group; throws OperationError
    // naming what is missing. Runs before anything is changed.
    static void checkDocument(const XmlTopLevelReader::Survey &survey);

    // The whole rebuild. On failure everything is rolled back, the error is shown and false is
    // returned; on success the scheme tree and the chart are rebuilt and the lines of what could
    // not be placed are shown.
    bool run();


private:
    struct Entry
    {
        QString groupId;
        QString name;
    };

    // The content reading: scales and goal groups as met, lone goals kept for after the goal
    // groups, and what the groups reading needs to know in advance.
    void importContent();
    void importScale(xmlNodePtr scale);
    void importGoalGroup(xmlNodePtr goalGroup);
    void keepLoneGoal(xmlNodePtr goal);
    void importLoneGoal(xmlNodePtr goal);
    void noteChoiceGroup(xmlNodePtr group);
    void importGroupOne();
    void ImportGroups();
    void importGroup(xmlNodePtr group);

    void rebuildTables();
    static bool isFilledInBulk(const QString &table);
    void indexBulkTables();
    void releaseStatements();
    void fillTarget(xmlNodePtr goal, int targetKey);
    void readItem(xmlNodePtr element, RInterpretationData &item);
    void importGoalChoiceGroup(const QString &id, const Entry &entry);
    void importContentGroup(xmlNodePtr group, const QString &id, int canExit);
    int placeContentGroup(const QString &id, QString &problem);
    void importQuestion(xmlNodePtr question, int groupKey, int &lastPosition);
    void importList(xmlNodePtr list, int groupKey, int &lastPosition);
    void importOptions(xmlNodePtr question, int questionKey);
    int scaleKeyByName(const QString &name);
    int FindMotivationByName(const QString &name);
    // The first motivation of each value of the column, under the key that compares values
    // without regard to case.
    QHash<QString, int> firstMotivationBy(const char *column);

    void addError(const QString &line);
    static void collectName(QStringList &names, const QString &name);

    TMotivationController &m_controller;
    QSqlDatabase m_db;
    // The import's own walk over the rows it has stored so far.
    SchemeLevels m_levels;
    Prompts &m_prompts;
    const XmlTopLevelReader &m_document;
    const XmlTopLevelReader::Survey &m_survey;
    // Lone goals, copied out of the content reading (they are few) to be stored after every goal
    // group, so that motivation keys follow the document's goal groups first.
    xmlDocPtr m_loneGoals = nullptr;
    // The options of the first group carrying each id that group "1" jumps to.
    QHash<QString, QList<Entry>> m_choiceGroupOptions;

    QStringList m_functionNames;
    QStringList m_questionTypes;
    QStringList m_errors;
    // The lines of m_errors, so that a line met again is found without reading the list.
    QSet<QString> m_errorLines;
    QStringList m_goalCaptions;
    QList<Entry> m_goalGroupEntries;
    QList<Entry> m_choiceEntries;
    // The first of m_goalGroupEntries and of m_choiceEntries by group id (trimmed, under the key
    // that compares ids without regard to case): every group of the document looks itself up in
    // both.
    QHash<QString, int> m_goalGroupEntryByCode;
    QHash<QString, qsizetype> m_choiceEntryByCode;
    // Motivations by name for the goal choice groups, read when the groups reading starts.
    QHash<QString, int> m_motivationByName;
    // Goal choice groups already met, and the ids of content groups stored so far (trimmed, under
    // the key that compares them without regard to case).
    QSet<int> m_usedGoalGroupEntries;
    QSet<QString> m_contentIds;
    // The key each scale name met in an option found, 0 for none; what the scales table gives
    // until a scale is added, which forgets it. A test names a handful of scales in many
    // thousand options.
    QHash<QString, int> m_scaleKeys;
    bool m_groupOneSeen = false;

    int m_motivationKey = -1;
    // The target the content groups land on: -1 when there is none (no goal choice group yet, an
    // unknown goal group or goal, or a choice group none of whose options names the group).
    int m_targetKey = -1;
    // Why m_targetKey is -1, for the error list.
    QString m_noTargetReason;

    // What the passes are working on, for the error box when one fails.
    QString m_context;

public:
    ~TestXmlImporter();
    TestXmlImporter(const TestXmlImporter &) = delete;
    TestXmlImporter &operator=(const TestXmlImporter &) = delete;
};
