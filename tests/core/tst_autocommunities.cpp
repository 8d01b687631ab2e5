/*
 * Tests AutoCommunities, which shows questions in a tree by community identifier and gives equal
 * questions a common one, against a real database. For each test init() opens a fresh database
 * with one target and group; the test adds rows, calls fill() to read them, acts, and compares the
 * model and the stored identifiers with what it expects. Linking is checked twice: against a table
 * of small cases and, for generated data, against linkedPairwise(), a slow and plain statement of
 * the rule. The helpers at the top write rows and read back columns and keys.
 */
#include "core/communities/autocommunities.h"
#include "core/communities/questionlinking.h"
#include "core/platform/textrules.h"
#include "core/store/contentdatabase.h"
#include "core/store/databasebackup.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"
#include "scriptedprompts.h"
#include "testfolder.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Asked for on each use rather than kept, because init() opens the database anew for each test and
// cleanup() closes it.
QSqlDatabase db()
{
    return ContentDatabase::connection();
}

// Adds a target under motivation 1, which init() inserts, and one group in it. The group's own
// identifier is 0, apart from those of its questions.
void addTargetAndGroup(int target, const QString &targetName, const QString &targetText, int group,
                       const QString &groupName, const QString &groupCaption)
{
    Sql::run(db(), QStringLiteral("insert into targets (iTargetID, iMotivationID, vcTargetName, vcTargetText) "
                                  "values (:1, 1, :2, :3)"),
             Sql::args(target, targetName, targetText));
    Sql::run(db(), QStringLiteral("insert into groups (iGroupID, iTargetID, iCommunity, vcGroupName, vcGroupCaption) "
                                  "values (:1, :2, 0, :3, :4)"),
             Sql::args(group, target, groupName, groupCaption));
}

// community: an integer, or an invalid QVariant for an unset identifier.
void addQuestion(int key, int group, const QVariant &community, const QString &male, const QString &female = QString())
{
    // An invalid QVariant is replaced by a null of type int, so that the column really holds NULL
    // and tests can tell it from a stored 0.
    Sql::exec(db(), QStringLiteral("insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionType, "
                                   "vcQuestionMale, vcQuestionFemale) values (:1, :2, :3, 't', :4, :5)"),
              Sql::args(key, group, community.isValid() ? community : QVariant(QMetaType::fromType<int>()), male,
                        female));
}

// The order is given by the caller and need not follow the order of insertion, which one test uses
// to check sorting.
void addAnswer(int question, int order, const QString &male, const QString &female = QString())
{
    Sql::exec(db(), QStringLiteral("insert into answers (iQuestionID, iOrder, vcMale, vcFemale) values (:1, :2, :3, :4)"),
              Sql::args(question, order, male, female));
}

// NULL comes back as 0, so expected lists write 0 for both. Tests that must tell the two apart
// read the column as text instead.
int communityOf(int key)
{
    return Sql::scalar(db(), QStringLiteral("select iCommunity from questions where iQuestionID = :1"),
                       Sql::args(key))
        .toInt();
}

// Collects one column of the direct children of parent, in row order; an invalid parent means the
// top level. Values are turned into text, so a number asked for through a role compares as "-2".
QStringList column(const QAbstractItemModel &model, const QModelIndex &parent, int column = 0,
                   int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row)
        texts << model.index(row, column, parent).data(role).toString();
    return texts;
}

// Lists question keys in the order of the rows, so a comparison checks the order as well. The
// number should have a node: an invalid index would stand for the root, whose rows are
// identifiers.
QList<int> keysUnder(const AutoCommunityModel &model, int number)
{
    QList<int> keys;
    const QModelIndex identifier = model.identifierIndex(number);
    for (int row = 0; row < model.rowCount(identifier); ++row)
        keys << model.index(row, 0, identifier).data(AutoCommunityModel::KeyRole).toInt();
    return keys;
}

// A question of a table row: "community|male|female|answers", the community a number or NULL,
// the answers separated by "/", each "male" or "male=female".
struct QuestionRow
{
    QVariant community;
    QString male;
    QString female;
    QStringList answersMale;
    QStringList answersFemale;

    // Expects four parts, thus three bars even when the rest is empty: "0|Вопрос||" is a question
    // without answers. Nothing is trimmed, and bars, slashes and equals signs cannot occur in the
    // texts themselves.
    static QuestionRow parse(const QString &line)
    {
        const QStringList parts = line.split(QLatin1Char('|'));
        QuestionRow row;
        // For NULL the variant stays invalid, which addQuestion() stores as a null rather than 0.
        if (parts.at(0) != QLatin1String("NULL"))
            row.community = parts.at(0).toInt();
        row.male = parts.at(1);
        row.female = parts.at(2);
        // Splitting an empty string would give one empty answer, so it is ruled out first. A
        // single space does count as one answer, a blank one.
        if (!parts.at(3).isEmpty()) {
            for (const QString &answer : parts.at(3).split(QLatin1Char('/'))) {
                const QStringList texts = answer.split(QLatin1Char('='));
                row.answersMale << texts.at(0);
                // Without an equals sign the female text is empty, but it is still appended: both
                // lists must have the same length, as addQuestions() reads them by one index.
                row.answersFemale << texts.value(1);
            }
        }
        return row;
    }
};

// Every space (U+0020) out and the ends cut at characters up to 32: the key two questions or two
// answers must share, written out again here rather than borrowed from the code under test.
QString normalised(const QString &text)
{
    QString key = text;
    // "  да,КОНЕЧНО " becomes "да,конечно". A tab between letters stays, and a no-break space
    // (160) stays even at the ends, being above 32.
    key.remove(QLatin1Char(' '));
    qsizetype begin = 0, end = key.size();
    while (begin < end && key.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && key.at(end - 1).unicode() <= 32)
        --end;
    return key.mid(begin, end - begin).toLower();
}

// Female texts are left out on purpose. Answers are compared place by place, so the same answers
// in another order make a different question.
bool equalQuestions(const QuestionRow &a, const QuestionRow &b)
{
    // Lower case alone is not enough: σ and ς are both lower case yet differ, and the
    // case-insensitive comparison folds them into one.
    if (normalised(a.male).compare(normalised(b.male), Qt::CaseInsensitive) != 0)
        return false;
    if (a.answersMale.size() != b.answersMale.size())
        return false;
    for (qsizetype i = 0; i < a.answersMale.size(); ++i) {
        if (normalised(a.answersMale.at(i)).compare(normalised(b.answersMale.at(i)), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// The rule as it is stated: each question without identifier, in tree order, compared with every
// later one.
QList<int> linkedPairwise(const QList<QuestionRow> &questions, int largest)
{
    // 0 means not linked yet. It is also a number that counting up from a negative largest can
    // hand out, and a set that gets it still looks unlinked.
    QList<int> ids(questions.size(), 0);
    int next = largest;
    for (qsizetype q = 0; q < questions.size(); ++q) {
        // A positive identifier means an earlier pass has already reached every equal question.
        // Zero and negative ones go through the loop again, where a negative one changes nothing
        // that is already set.
        if (ids[q] > 0)
            continue;
        for (qsizetype r = q + 1; r < questions.size(); ++r) {
            if (!equalQuestions(questions[q], questions[r]))
                continue;
            // A new number is used only when a second member turns up, so a question without an
            // equal keeps 0 and leaves no gap in the numbering.
            if (ids[q] == 0 && ids[r] == 0) {
                ++next;
                ids[q] = next;
                ids[r] = next;
            } else if (ids[q] == 0) {
                // Reached when a set was first handed 0. With largest -1 and three equal
                // questions, the first two get 0, then the first and third get 1, and on its own
                // turn the second takes 1 from the third.
                ids[q] = ids[r];
            } else if (ids[r] == 0) {
                ids[r] = ids[q];
            }
        }
    }
    return ids;
}

// Texts that differ only where equality does not look, or just where it does.
class VariantMaker
{
public:
    // One seed drives both the texts and the counts drawn through bounded(), so a failing row can
    // be run again with the same data.
    explicit VariantMaker(quint32 seed) : m_random(seed) {}

    QString vary(const QString &text)
    {
        // By code point: a text stored with half a surrogate pair would not come back as it was.
        QString result;
        for (const char32_t c : text.toUcs4()) {
            // One character in twelve gets a space before it, one is made upper and one lower
            // case; the remaining nine in twelve are copied.
            switch (m_random.bounded(12)) {
            case 0:
                result += QLatin1Char(' ');
                result += QString::fromUcs4(&c, 1);
                break;
            case 1:
                result += QString::fromUcs4(&c, 1).toUpper();
                break;
            case 2:
                result += QString::fromUcs4(&c, 1).toLower();
                break;
            default:
                result += QString::fromUcs4(&c, 1);
            }
        }
        switch (m_random.bounded(8)) {
        case 0:
            // This wrapping and the next add only characters that the key drops, so the copy stays
            // equal. The two after them change the key and make the copy a different question.
            return QStringLiteral("  ") + result + QLatin1Char(' ');
        case 1:
            return QLatin1Char('\t') + result + QStringLiteral("\r\n");
        case 2:
            return result + QStringLiteral("\u00a0"); // a no-break space is part of the text
        case 3: {
            qsizetype middle = result.size() / 2;
            // Steps past the second half of a surrogate pair. The text "\U00010400x" has three
            // units and its middle, 1, falls inside the letter, so the tab goes in at 2.
            if (middle < result.size() && result.at(middle).isLowSurrogate())
                ++middle;
            return result.left(middle) + QLatin1Char('\t') + result.mid(middle);
        }
        default:
            return result;
        }
    }

    int bounded(int n) { return int(m_random.bounded(n)); }

private:
    QRandomGenerator m_random;
};

// Letters whose case pairs are far from ASCII: Cyrillic, Greek final sigma, the capital sharp s,
// a titlecase digraph, and a letter outside the basic plane.
const QStringList Words{QStringLiteral("Ёлка"),    QStringLiteral("ВОПРОС"), QStringLiteral("ответ"),
                        QStringLiteral("ΣΟΦΟΣ"),   QStringLiteral("σοφος"),  QStringLiteral("σοφoς"),
                        QStringLiteral("STRAẞE"),  QStringLiteral("straße"), QStringLiteral("ǅemal"),
                        QStringLiteral("ǆemal"),   QStringLiteral("\U00010400x"), QStringLiteral("\U00010428X"),
                        QStringLiteral("да"),       QStringLiteral("нет")};

}

// init() and cleanup() run around each test and around each row of a data-driven one. The _data
// functions run before init(), so they may only build tables and must not touch the database or
// the members.
class TestAutoCommunities : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fillsTreeByIdentifier();
    void answersAndStatusOfTheSelectedNode();
    void filterLooksAtTheQuestionColumn();

    void linking_data();
    void linking();
    void linkingNothingWithoutUnlinkedQuestions();
    void linkingMatchesThePairwiseRule_data();
    void linkingMatchesThePairwiseRule();
    void failedWriteLeavesEveryIdentifier();

    void clearing_data();
    void clearing();
    void failedFillRestoresTheCursor();

private:
    // Declared in the order they are built: the later objects use the earlier ones, and cleanup()
    // takes them down in reverse.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<AutoCommunities> m_communities;
    // Watches the model during the whole test and reports a broken index, parent or row signal as
    // a failure, so each fill is checked for more than its contents.
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    // Questions 1.. in the order given, all in group 10; gives them with their keys' order.
    QList<QuestionRow> addQuestions(const QStringList &lines);
};

// The database must be open before rows are added and before AutoCommunities is given the
// connection; the tester comes last because it needs the model. Nothing is filled yet, so each
// test calls fill() after adding its rows.
void TestAutoCommunities::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_folder->makeDatabase();
    ContentDatabase::openOrCreate(m_folder->databasePath());
    Sql::run(db(), QStringLiteral("insert into motivations (iMotivationID, vcMotivationName, vcMotivationText) "
                                  "values (1, 'm', 'M')"));
    // The spaces around the group's name and caption are deliberate: the tests expect to see both
    // trimmed.
    addTargetAndGroup(1, QStringLiteral("Цель-1"), QStringLiteral("Первая цель"), 10, QStringLiteral("  Имя  "),
                      QStringLiteral(" Заголовок "));
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_communities = std::make_unique<AutoCommunities>(db(), *m_prompts);
    m_tester = std::make_unique<QAbstractItemModelTester>(&m_communities->model(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

// Reverse of init(): the tester goes before the model it watches, the communities before the
// prompts they refer to, and the connection is closed before the folder with its file is given up.
void TestAutoCommunities::cleanup()
{
    m_tester.reset();
    m_communities.reset();
    m_prompts.reset();
    ContentDatabase::close();
    m_folder.reset();
}

// Line n gets key n, which is why tests find the row of a key at key - 1. Call it once per test,
// since the keys start from 1 each time.
QList<QuestionRow> TestAutoCommunities::addQuestions(const QStringList &lines)
{
    QList<QuestionRow> rows;
    // One transaction for the whole batch: the generated test adds at least 400 questions with
    // their answers, and a commit for each row would be slow.
    Sql::Transaction transaction(db());
    int key = 0;
    for (const QString &line : lines) {
        const QuestionRow row = QuestionRow::parse(line);
        addQuestion(++key, 10, row.community, row.male, row.female);
        // Answers are numbered from 1, in the order they stand in the line.
        for (qsizetype i = 0; i < row.answersMale.size(); ++i)
            addAnswer(key, int(i) + 1, row.answersMale.at(i), row.answersFemale.at(i));
        rows << row;
    }
    transaction.commit();
    return rows;
}

// The rows mix the cases that decide what is listed: question 3 has only a female text, 6 is blank
// in both, 7 hangs on a group without a target, and 2 has no identifier. Eight are stored and five
// are shown.
void TestAutoCommunities::fillsTreeByIdentifier()
{
    addTargetAndGroup(2, QStringLiteral("Цель-2"), QString(), 20, QString(), QStringLiteral("Вторая"));
    // A group whose target is gone: its questions are not listed.
    Sql::run(db(), QStringLiteral("insert into groups (iGroupID, iTargetID, vcGroupName) values (30, 99, 'Сирота')"));
    addQuestion(1, 10, 3, QStringLiteral("Вопрос В"));
    addQuestion(2, 20, QVariant(), QStringLiteral("Вопрос Б"));
    addQuestion(3, 10, 0, QStringLiteral(" \t"), QStringLiteral("Только женский"));
    addQuestion(4, 10, -2, QStringLiteral("Отрицательный"));
    addQuestion(5, 10, 3, QStringLiteral("Вопрос А"));
    addQuestion(6, 10, 1, QStringLiteral("\r\n"), QStringLiteral("  "));
    addQuestion(7, 30, 1, QStringLiteral("Без цели"));
    addQuestion(8, 10, 1, QStringLiteral("  Первый  "), QStringLiteral("Первая"));

    m_communities->fill();
    const AutoCommunityModel &model = m_communities->model();

    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Цель"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Группа"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Вопрос"));
    // Sorted by number; -2 is a node of its own, shown like the one for 0.
    QCOMPARE(column(model, QModelIndex()), (QStringList{"Без общности", "Без общности", "Идентификатор \"1\"",
                                                        "Идентификатор \"3\""}));
    QCOMPARE(column(model, QModelIndex(), 0, AutoCommunityModel::CommunityRole), (QStringList{"-2", "0", "1", "3"}));
    QCOMPARE(column(model, QModelIndex(), 2), (QStringList{"", "", "", ""}));
    // In the order read, not by text; blank texts and orphaned groups skipped; unset counts as 0.
    QCOMPARE(keysUnder(model, 3), (QList<int>{1, 5}));
    QCOMPARE(keysUnder(model, 0), (QList<int>{2, 3}));
    QCOMPARE(keysUnder(model, 1), (QList<int>{8}));

    // Keys 2 and 3 stand here in that order. The first belongs to target 2, whose text is empty,
    // so its target cell is empty although the target has a name.
    const QModelIndex none = model.identifierIndex(0);
    QCOMPARE(column(model, none, 0), (QStringList{"", "Первая цель"}));
    QCOMPARE(column(model, none, 1), (QStringList{"Вторая", "Заголовок"}));
    QCOMPARE(column(model, none, 2), (QStringList{"Вопрос Б", "Только женский"}));
    QCOMPARE(model.rowCount(model.index(0, 0, none)), 0);

    const AutoCommunityNode *first = model.node(model.index(0, 0, model.identifierIndex(1)));
    QVERIFY(first && first->isQuestion);
    // The text is kept as stored, spaces included, while the comparison key beside it is cut and
    // in lower case.
    QCOMPARE(first->text, QStringLiteral("  Первый  "));
    QCOMPARE(first->comparisonKey, QStringLiteral("первый"));
    QCOMPARE(first->groupName, QStringLiteral("Имя"));
    QCOMPARE(first->groupCaption, QStringLiteral("Заголовок"));
    QCOMPARE(first->targetName, QStringLiteral("Цель-1"));
    QCOMPARE(first->community, 1);
    // The fill showed the busy state once and gave it back.
    QCOMPARE(m_prompts->busyTimes, 1);
    QCOMPARE(m_prompts->busyDepth, 0);
}

// Answers go in out of order and mixed with those of a skipped question, so the lists can only
// match if they are sorted by iOrder and matched to their question by key. Male and female texts
// must stay side by side.
void TestAutoCommunities::answersAndStatusOfTheSelectedNode()
{
    addTargetAndGroup(2, QStringLiteral("Цель-2"), QString(), 20, QString(), QStringLiteral("Вторая"));
    addQuestion(1, 10, 2, QStringLiteral("С ответами"));
    addQuestion(2, 20, 2, QStringLiteral("Без ответов"));
    addQuestion(3, 10, 0, QString(), QString()); // skipped: its answers go nowhere
    addAnswer(1, 3, QStringLiteral("третий"), QStringLiteral("третья"));
    addAnswer(3, 1, QStringLiteral("чужой"));
    addAnswer(1, 1, QStringLiteral("первый"), QStringLiteral("первая"));
    addAnswer(1, 2, QStringLiteral("второй"), QStringLiteral("вторая"));
    m_communities->fill();
    const AutoCommunityModel &model = m_communities->model();
    const QModelIndex identifier = model.identifierIndex(2);
    const QModelIndex withAnswers = model.index(0, 2, identifier);

    const AutoCommunityNode *node = model.node(withAnswers);
    QCOMPARE(node->answersMale, (QStringList{"первый", "второй", "третий"}));
    QCOMPARE(node->answersFemale, (QStringList{"первая", "вторая", "третья"}));
    QCOMPARE(node->answerCount(), 3);

    // Three status lines: the identifier, the target name with its text in brackets, the group
    // caption with its name in brackets. Where the bracketed part is empty, the brackets go too,
    // as for question 2 below.
    QCOMPARE(m_communities->select(withAnswers),
             (QStringList{"Инентификатор общности: 2", "Цель-1 (Первая цель)", "Заголовок (Имя)"}));
    QCOMPARE(m_communities->answers().stringList(), (QStringList{"первый", "второй", "третий"}));

    // An identifier node keeps the answers shown; empty target text and group name add nothing.
    QCOMPARE(m_communities->select(identifier), (QStringList{"Инентификатор общности: 2", "", ""}));
    QCOMPARE(m_communities->answers().stringList(), (QStringList{"первый", "второй", "третий"}));
    // An index of the filter this time, where the calls above pass indexes of the model itself:
    // select() has to take both. This question has no answers, so the list shown before must be
    // emptied.
    const QModelIndex shownWithout = m_communities->filter().mapFromSource(model.index(1, 0, identifier));
    QCOMPARE(m_communities->select(shownWithout), (QStringList{"Инентификатор общности: 2", "Цель-2", "Вторая"}));
    QVERIFY(m_communities->answers().stringList().isEmpty());
    QVERIFY(m_communities->select(QModelIndex()).isEmpty());
}

void TestAutoCommunities::filterLooksAtTheQuestionColumn()
{
    addQuestion(1, 10, 0, QStringLiteral("Любите ли вы ЧАЙ?"));
    addQuestion(2, 10, 4, QStringLiteral("Любите ли вы кофе?"));
    addQuestion(3, 10, 5, QStringLiteral("Где вы живёте?"));
    m_communities->fill();
    CommunityFilter &filter = m_communities->filter();
    // The filter is a model of its own that the tester from init() does not watch. Being a local
    // declared after the reference, this one ends with the test, before cleanup() drops the
    // filter.
    QAbstractItemModelTester filterTester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Typed in lower case while the texts begin with a capital, so the match must ignore case.
    // Identifier rows have an empty question column and must stay visible through a matching
    // child.
    filter.setFilterText(QStringLiteral("любите"));
    QCOMPARE(column(filter, QModelIndex()), (QStringList{"Без общности", "Идентификатор \"4\""}));
    QCOMPARE(column(filter, filter.index(0, 0), 2), QStringList{"Любите ли вы ЧАЙ?"});
    // The target column holds "Первая цель" on every question; it is not searched.
    filter.setFilterText(QStringLiteral("Первая"));
    QCOMPARE(filter.rowCount(), 0);
    // A filter of spaces counts as none: the three identifiers 0, 4 and 5 are back.
    filter.setFilterText(QStringLiteral("  "));
    QCOMPARE(filter.rowCount(), 3);
}

// Each row lists the questions in key order and the identifiers expected for the same keys, those
// already linked included. A 0 stands for a question left alone, whether it was stored as 0 or
// NULL.
void TestAutoCommunities::linking_data()
{
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QList<int>>("linked");

    QTest::newRow("three equal with 4 the largest") << QStringList{"4|Иной||", "0|Вопрос||да/нет", "0|Вопрос||да/нет",
                                                                   "NULL|Вопрос||да/нет"}
                                                    << QList<int>{4, 5, 5, 5};
    QTest::newRow("a fourth equal one too") << QStringList{"4|Иной||", "0|Вопрос||да/нет", "0|Вопрос||да/нет",
                                                           "0|Вопрос||да/нет", "0|Вопрос||да/нет"}
                                            << QList<int>{4, 5, 5, 5, 5};
    // All three come down to the key "каквыживёте?": spaces go wherever they are, and the tab and
    // line break go because they are at the ends.
    QTest::newRow("question texts differ in spaces and case")
        << QStringList{"0|Как  вы ЖИВЁТЕ?||", "0| к а к вы живёте ? ||", "0|\tКАК ВЫ ЖИВЁТЕ?\r\n||"}
        << QList<int>{1, 1, 1};
    QTest::newRow("a tab or no-break space inside is part of the text")
        << QStringList{"0|Как вы живёте?||", "0|Как\tвы живёте?||", "0|Как\u00a0вы живёте?||"}
        << QList<int>{0, 0, 0};
    QTest::newRow("answer texts differ in spaces and case")
        << QStringList{"0|Вопрос||Да, конечно/нет", "0|вопрос||  да,КОНЕЧНО /Н Е Т"} << QList<int>{1, 1};
    QTest::newRow("female texts take no part")
        << QStringList{"0|Вопрос|Женский|да=да/нет=нет", "0|Вопрос|Другой|да=ага/нет=неа"} << QList<int>{1, 1};
    QTest::newRow("answers in another order") << QStringList{"0|Вопрос||да/нет", "0|Вопрос||нет/да"}
                                              << QList<int>{0, 0};
    QTest::newRow("one answer more") << QStringList{"0|Вопрос||да/нет", "0|Вопрос||да/нет/не знаю"}
                                     << QList<int>{0, 0};
    // The second question has one answer made of a space, so the counts are 1 and 0 and the texts
    // are not even compared.
    QTest::newRow("an answer blank against none") << QStringList{"0|Вопрос||", "0|Вопрос|| "} << QList<int>{0, 0};
    QTest::newRow("no answers both") << QStringList{"0|Вопрос||", "0|Вопрос||"} << QList<int>{1, 1};
    // The equal question that has 3 already is not taken as a partner, so the other one has none
    // and stays at 0.
    QTest::newRow("already linked is never linked again") << QStringList{"3|Вопрос||да", "0|Вопрос||да"}
                                                          << QList<int>{3, 0};
    // Counting starts after 2: the first Б takes 3 with its two equals, the first А takes 4 with
    // its one, and the lone В stays at 0.
    QTest::newRow("sets numbered in the order of their first member")
        << QStringList{"2|Иной||", "0|Б||", "0|А||", "0|Б||", "0|В||", "0|А||", "0|б||"}
        << QList<int>{2, 3, 4, 3, 0, 4, 3};
    // The first two have blank male texts, which are equal, so they are linked although the female
    // texts on show differ.
    QTest::newRow("female text shown, male text compared")
        << QStringList{"0||Женский|", "0||Другой|", "0|Мужской|Женский|"} << QList<int>{1, 1, 0};
    // Counting on from a largest of -1 passes 0: a pair keeps it, the next set takes 1.
    QTest::newRow("largest -1, a pair") << QStringList{"-1|Иной||", "NULL|А||", "NULL|А||", "NULL|Б||", "NULL|Б||"}
                                        << QList<int>{-1, 0, 0, 1, 1};
    QTest::newRow("largest -1, three") << QStringList{"-1|Иной||", "NULL|А||", "NULL|А||", "NULL|А||", "NULL|Б||",
                                                      "NULL|Б||"}
                                       << QList<int>{-1, 1, 1, 1, 2, 2};
    QTest::newRow("largest -5") << QStringList{"-5|Иной||", "NULL|А||", "NULL|А||"} << QList<int>{-5, -4, -4};
}

// Runs one row of the table through the database, then through linkedPairwise() as well. If only
// the first check fails, the fault is in the code under test; if the second fails, it is in the
// helper or the table.
void TestAutoCommunities::linking()
{
    QFETCH(QStringList, questions);
    QFETCH(QList<int>, linked);
    const QList<QuestionRow> rows = addQuestions(questions);
    m_communities->fill();

    QVERIFY(m_communities->linkCommonQuestions());

    QList<int> stored;
    for (int key = 1; key <= questions.size(); ++key)
        stored << communityOf(key);
    QCOMPARE(stored, linked);

    // The table agrees with the rule as stated, which the generated cases below rely on.
    int largest = 0;
    bool anySet = false;
    QList<QuestionRow> unlinked;
    QList<int> unlinkedKeys;
    for (int key = 1; key <= rows.size(); ++key) {
        const QuestionRow &row = rows[key - 1];
        if (row.community.isValid()) {
            // The first identifier found replaces the starting 0 instead of being compared with
            // it; otherwise a table whose identifiers are all negative would count on from 0
            // rather than from -1 or -5.
            largest = anySet ? std::max(largest, row.community.toInt()) : row.community.toInt();
            anySet = true;
        }
        // Same choice as the tree makes: NULL and 0 both count as unlinked, and a question blank
        // in both texts is not listed, so it cannot take part.
        if (row.community.toInt() == 0 && !TextRules::isBlank(row.male + row.female)) {
            unlinked << row;
            unlinkedKeys << key;
        }
    }
    const QList<int> pairwise = linkedPairwise(unlinked, largest);
    for (qsizetype i = 0; i < unlinkedKeys.size(); ++i)
        QCOMPARE(pairwise[i], linked[unlinkedKeys[i] - 1]);
    // The tree is read again: every question sits under its new identifier.
    for (int key = 1; key <= questions.size(); ++key)
        QVERIFY2(keysUnder(m_communities->model(), linked[key - 1]).contains(key), qPrintable(QString::number(key)));
}

// There are equal pairs here, but they have identifiers, positive or negative, and the one
// question at 0 is blank and so not in the tree. The call must report that nothing was done and
// leave the column as it was.
void TestAutoCommunities::linkingNothingWithoutUnlinkedQuestions()
{
    addQuestions({"2|Вопрос||", "2|Вопрос||", "-1|Другой||", "-1|Другой||", "0|||"});
    m_communities->fill();
    QVERIFY(!m_communities->linkCommonQuestions());
    QCOMPARE(TestFolder::rows(m_folder->databasePath(), QStringLiteral("select iCommunity from questions")),
             (QStringList{"2", "2", "-1", "-1", "0"}));
}

void TestAutoCommunities::linkingMatchesThePairwiseRule_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("otherIdentifier"); // of the questions that are linked already

    QTest::newRow("identifiers in use") << 20261215u << 7;
    QTest::newRow("only negative identifiers in use") << 4242u << -1;
    // Counting on from -3 gives -2 and -1 to the first two sets and meets 0 at the third, so this
    // row covers the step through zero after some negative numbers.
    QTest::newRow("far negative identifiers") << 99u << -3;
}

// Generates questions, shuffles them, links them, and compares the stored identifiers with those
// linkedPairwise() gives for the same questions in tree order. The checks at the end make sure the
// data held enough sets and enough single questions to mean something.
void TestAutoCommunities::linkingMatchesThePairwiseRule()
{
    QFETCH(quint32, seed);
    QFETCH(int, otherIdentifier);
    VariantMaker maker(seed);

    // A few hundred originals, each given several near-equal copies: most copies equal it, some
    // differ by one answer's order, an extra answer or a changed letter.
    QStringList lines;
    // Picks with repetition and joins with spaces. The words hold no bar, slash or equals sign, so
    // the lines built from them can be parsed again.
    const auto words = [&](int count) {
        QStringList picked;
        for (int i = 0; i < count; ++i)
            picked << Words.at(maker.bounded(int(Words.size())));
        return picked.join(QLatin1Char(' '));
    };
    for (int original = 0; original < 400; ++original) {
        const QString text = words(1 + maker.bounded(3));
        QStringList answers;
        for (int a = 0, n = maker.bounded(4); a < n; ++a)
            answers << words(1 + maker.bounded(2));
        // One to eight copies, each varied on its own. An original with a single copy usually has
        // no equal and should stay unlinked.
        for (int copy = 0, copies = 1 + maker.bounded(8); copy < copies; ++copy) {
            QStringList variantAnswers;
            // The female text is drawn afresh for each copy, so a comparison that looked at it
            // would tear the sets apart.
            for (const QString &answer : answers)
                variantAnswers << maker.vary(answer) + QLatin1Char('=') + words(1);
            QString variantText = maker.vary(text);
            // Three cases in ten change what is compared: two answers swapped, one added, a letter
            // appended. A swap does nothing with fewer than two answers, and such a copy stays
            // equal.
            switch (maker.bounded(10)) {
            case 0:
                if (variantAnswers.size() > 1)
                    variantAnswers.swapItemsAt(0, 1);
                break;
            case 1:
                variantAnswers << words(1);
                break;
            case 2:
                variantText += QStringLiteral("ь");
                break;
            default:
                break;
            }
            // About one copy in twenty is linked already. These all carry the same number, the
            // only one in use, so it is also the largest and can be passed to linkedPairwise()
            // below as such.
            const int community = maker.bounded(20) == 0 ? otherIdentifier : 0;
            lines << QStringLiteral("%1|%2|%3|%4")
                         .arg(community == 0 ? QStringLiteral("NULL") : QString::number(community), variantText,
                              words(1), variantAnswers.join(QLatin1Char('/')));
        }
    }
    // Shuffled, so that copies stand apart in the tree.
    for (qsizetype i = lines.size() - 1; i > 0; --i)
        lines.swapItemsAt(i, maker.bounded(int(i) + 1));
    const QList<QuestionRow> rows = addQuestions(lines);
    m_communities->fill();

    // Taken before linking, while the unlinked questions still stand under 0. The numbers depend
    // on this order, and both sides must use the same one.
    QList<int> treeOrder = keysUnder(m_communities->model(), 0);
    QList<QuestionRow> unlinked;
    for (int key : treeOrder)
        unlinked << rows[key - 1];
    const QList<int> expected = linkedPairwise(unlinked, otherIdentifier);

    QStringList statuses;
    QVERIFY(m_communities->linkCommonQuestions([&](const QString &status) { statuses << status; }));

    QList<int> stored;
    for (int key : treeOrder)
        stored << communityOf(key);
    QCOMPARE(stored, expected);
    // The fixture shows the fault it is for: many sets, and questions left alone.
    QVERIFY(QSet<int>(expected.cbegin(), expected.cend()).size() > 200);
    QVERIFY(expected.count(0) > 20);
    // The questions without identifier are named as the work goes on, a few hundred times.
    QVERIFY(statuses.size() >= 100 && statuses.size() <= 512);
    QCOMPARE(statuses.first(), rows[treeOrder.first() - 1].male + QStringLiteral("..."));
}

// The trigger refuses the update of question 5 only, so others may already have been written when
// the error comes. They must all be undone, and the tree must still show the four questions as
// unlinked.
void TestAutoCommunities::failedWriteLeavesEveryIdentifier()
{
    addQuestions({"2|Иной||", "0|А||", "0|А||", "0|Б||", "0|Б||"});
    Sql::run(db(), QStringLiteral("create trigger refuseFive before update on questions when new.iQuestionID = 5 "
                                  "begin select raise(abort, 'изменение запрещено'); end"));
    m_communities->fill();

    try {
        m_communities->linkCommonQuestions();
        QFAIL("the refused update went unnoticed");
    } catch (const DatabaseError &error) {
        QVERIFY2(error.text().contains(QStringLiteral("изменение запрещено")), qPrintable(error.text()));
    }
    // Sorted by identifier, not by key, so the question that had 2 comes last.
    QCOMPARE(TestFolder::rows(m_folder->databasePath(), QStringLiteral("select iCommunity from questions order by 1")),
             (QStringList{"0", "0", "0", "0", "2"}));
    QCOMPARE(keysUnder(m_communities->model(), 0), (QList<int>{2, 3, 4, 5}));

    // Nothing is left open: once allowed, the same run writes.
    Sql::run(db(), QStringLiteral("drop trigger refuseFive"));
    QVERIFY(m_communities->linkCommonQuestions());
    QCOMPARE(TestFolder::rows(m_folder->databasePath(), QStringLiteral("select iCommunity from questions order by 1")),
             (QStringList{"2", "3", "3", "4", "4"}));
}

void TestAutoCommunities::clearing_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("stored");

    QTest::newRow("Yes clears every question identifier") << true << QStringList{"0", "0", "0"};
    QTest::newRow("No leaves them") << false << QStringList{"NULL", "3", "-2"};
}

// Runs with both replies to the confirmation. The groups get identifier 6 beforehand to show that
// clearing touches the questions only.
void TestAutoCommunities::clearing()
{
    QFETCH(bool, yes);
    QFETCH(QStringList, stored);
    addQuestions({"NULL|А||", "3|Б||", "-2|В||"});
    Sql::run(db(), QStringLiteral("update groups set iCommunity = 6"));
    m_communities->fill();

    // The reply has to be queued before the call, which asks for it while it runs.
    m_prompts->confirmations.enqueue(yes);
    QCOMPARE(m_communities->clearCommunities(), yes);

    QCOMPARE(m_prompts->asked, QStringList{QStringLiteral(
                                   "confirm|Подтверждение|Вы точно хотите очистить все идентификаторы общности для вопросов?")});
    QCOMPARE(TestFolder::rows(m_folder->databasePath(), QStringLiteral("select iCommunity from questions order by iQuestionID")),
             stored);
    QCOMPARE(TestFolder::rows(m_folder->databasePath(), QStringLiteral("select distinct iCommunity from groups")),
             QStringList{"6"});
    // After clearing, one node for 0 holds all three questions; otherwise the nodes for -2, 0 and
    // 3 remain. The second busy period is the clearing itself, so declining must not start one.
    QCOMPARE(m_communities->model().rowCount(), yes ? 1 : 3);
    QCOMPARE(m_prompts->busyTimes, yes ? 2 : 1);

    // Clearing made a copy of the identifiers as they were; declining made none.
    const QDir copies(DatabaseBackup::folderOf(m_folder->databasePath()));
    const QStringList made = copies.entryList({QStringLiteral("database-*.abs")}, QDir::Files);
    QCOMPARE(made.size(), yes ? 1 : 0);
    if (yes)
        QCOMPARE(TestFolder::rows(copies.filePath(made.first()),
                                  QStringLiteral("select ifnull(iCommunity, 'NULL') from questions order by iQuestionID")),
                 (QStringList{"NULL", "3", "-2"}));
}

// The first fill succeeds, then the table of answers is dropped so that the second one throws. A
// depth of 0 after two busy periods shows that the exception did not leave the cursor in its busy
// state.
void TestAutoCommunities::failedFillRestoresTheCursor()
{
    addQuestions({"0|А||"});
    m_communities->fill();
    Sql::run(db(), QStringLiteral("drop table answers"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_communities->fill());
    QCOMPARE(m_prompts->busyDepth, 0);
    QCOMPARE(m_prompts->busyTimes, 2);
}

// A main without a GUI application is enough, since the models are tested without any view. The
// include after it brings in the meta-object code that Q_OBJECT needs for a class defined in a
// source file.
QTEST_GUILESS_MAIN(TestAutoCommunities)
#include "tst_autocommunities.moc"
