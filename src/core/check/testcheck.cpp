/*
 * Looks for faults in a stored test by running one SQL query per rule and turning the returned
 * rows into CheckItems. run() calls the rules in a fixed order and each appends to the same list.
 * The helpers at the top share column positions: a select list and the functions that read its
 * rows by number have to be changed together. The rule on characters also registers an SQL
 * function on the connection before its query. A query that fails throws DatabaseError, which ends
 * the whole check without a partial list.
 */
#include "core/check/testcheck.h"

#include "core/platform/conditionforms.h"
#include "core/platform/windows1251.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <sqlite3.h>

namespace {

using Kind = CheckItem::Kind;
using Level = CheckItem::Level;

// Read once, row after row, without keeping rows behind: some rules walk every text of the test.
QSqlQuery select(const QSqlDatabase &db, const QString &statement, const SqlParams &params = {})
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // SQLite compiles the statement here, so a table or column the database lacks is reported at
    // this point, before anything is bound.
    if (!query.prepare(statement))
        throw DatabaseError(Sql::errorText(query.lastError()));
    // A name may stand more than once in a statement, as :none does in goalNameMissingOrShared();
    // one bind fills each place.
    for (const auto &[name, value] : params)
        query.bindValue(name, value);
    if (!query.exec())
        throw DatabaseError(Sql::errorText(query.lastError()));
    return query;
}

QString column(const QSqlQuery &q, int i)
{
    // NULL reads as an empty string, so the messages need not tell the two apart.
    return q.value(i).toString();
}

int key(const QSqlQuery &q, int i)
{
    // NULL reads as 0. That is how a question whose group row is gone gets the owner key 0.
    return q.value(i).toInt();
}

QString quoted(const QString &text)
{
    return CheckItem::quoted(text);
}

QString firstNotBlank(const QString &a, const QString &b)
{
    // The text comes back untrimmed, and b is returned even if it is blank too, so callers have to
    // test the result again.
    return a.trimmed().isEmpty() ? b : a;
}

QString groupName(const QString &code, const QString &text)
{
    return CheckItem::groupName(code, text);
}

QString questionName(const QString &male, const QString &female, int questionKey)
{
    // The text for men names the question, and the one for women stands in when that is blank.
    // With both blank the key is the only thing left to tell the question by.
    const QString text = firstNotBlank(male, female);
    return text.trimmed().isEmpty() ? QStringLiteral("вопрос без текста (ключ %1)").arg(questionKey)
                                    : QStringLiteral("вопрос ") + quoted(text);
}

QString answerName(const QString &male, const QString &female, int answerKey)
{
    const QString text = firstNotBlank(male, female);
    return text.trimmed().isEmpty() ? QStringLiteral("ответ без текста (ключ %1)").arg(answerKey)
                                    : QStringLiteral("ответ ") + quoted(text);
}

QString capitalized(const QString &text)
{
    return CheckItem::capitalized(text);
}

// The group a question is shown in: a list's member lives in its list's group.
const QString QuestionJoins = QStringLiteral(
    "left join questions l on q.iQListID > 0 and l.iQuestionID = q.iQListID "
    "left join groups g on g.iGroupID = coalesce(l.iGroupID, q.iGroupID) ");

// The joins are left joins, so a question whose list or group is gone still gives a row, with NULL
// in the group columns. For a member of list 7 the group comes from question 7; the member's own
// iGroupID is used only if that gives none.
const QString QuestionPlace = QStringLiteral("from questions q ") + QuestionJoins;
// The join to questions is an inner one: an answer whose question no longer exists gives no row,
// and the rules built on this skip it.
const QString AnswerPlace =
    QStringLiteral("from answers a join questions q on q.iQuestionID = a.iQuestionID ") + QuestionJoins;

// Columns 0..8 of every answer rule: the answer, its question, their group.
const QString AnswerColumns = QStringLiteral(
    "select a.iAnswerID, a.iQuestionID, g.iGroupID, a.vcMale, a.vcFemale, q.vcQuestionMale, q.vcQuestionFemale, "
    "g.vcGroupCaption, g.vcGroupText");

QString answerPlace(const QSqlQuery &q)
{
    // Gives, for example, "ответ «Да» на вопрос «Вы курите?» (группа 2000 «Привычки»)". It starts
    // in lower case; the rules capitalise it when it opens a message.
    return answerName(column(q, 3), column(q, 4), key(q, 0)) + QStringLiteral(" на ")
           + questionName(column(q, 5), column(q, 6), key(q, 1)) + QStringLiteral(" (")
           + groupName(column(q, 7), column(q, 8)) + QLatin1Char(')');
}

CheckItem answerItem(Level level, const QSqlQuery &q, const QString &message)
{
    // The keys go in as answer, group, question, while the columns stand as answer, question,
    // group; hence 0, 2, 1.
    return {level, message, Kind::Answer, key(q, 0), key(q, 2), key(q, 1)};
}

// Rows of text items: 0 kind (0 interpretation, 1 comparison), 1 key, 2 target, 3 name, 4 the
// checked value, 5 the target's text.
QString textItemRows(const QString &value, const QString &condition)
{
    // Both arguments are SQL in which a column is written "$.name". Each is used twice, with "$."
    // turned into "i." for interpretations and "c." for comparisons, so one rule covers both
    // tables. Callers must bind :itemType and :nodeType, which pick the rows of each half. The
    // four strings go into a single arg() call, so a "%" inside one is not taken for a
    // placeholder. Interpretations come first, each half ordered by key.
    return QStringLiteral(
               "select 0, i.iInterpretationID, i.iTargetID, i.vcName, %1, t.vcTargetText from interpretations i "
               "left join targets t on t.iTargetID = i.iTargetID where lower(i.vcType) = :itemType and (%2) "
               "union all "
               "select 1, c.iComparsionID, c.iTargetID, c.vcName, %3, t.vcTargetText from comparsions c "
               "left join targets t on t.iTargetID = c.iTargetID where c.iNodeType = :nodeType and (%4) "
               "order by 1, 2")
        .arg(QString(value).replace(QStringLiteral("$."), QStringLiteral("i.")),
             QString(condition).replace(QStringLiteral("$."), QStringLiteral("i.")),
             QString(value).replace(QStringLiteral("$."), QStringLiteral("c.")),
             QString(condition).replace(QStringLiteral("$."), QStringLiteral("c.")));
}

QString textItemName(const QSqlQuery &q, const QString &what)
{
    // With "текст" as what, an interpretation reads "текст интерпретации цели «Здоровье»
    // («Вывод»)"; the last part is dropped when the item has no name.
    return QStringLiteral("%1 %2 цели %3")
        .arg(what, key(q, 0) == 0 ? QStringLiteral("интерпретации") : QStringLiteral("сравнения"),
             quoted(column(q, 5)))
        + (column(q, 3).trimmed().isEmpty() ? QString() : QStringLiteral(" (") + quoted(column(q, 3)) + QLatin1Char(')'));
}

CheckItem textItem(Level level, const QSqlQuery &q, const QString &message)
{
    // Column 0 tells which half of the union the row came from and so decides the kind. The owner
    // is the target.
    return {level, message, key(q, 0) == 0 ? Kind::Interpretation : Kind::Comparison, key(q, 1), key(q, 2), 0};
}

// The first character of the text the code page cannot hold, or 0.
char32_t firstOutsideCodePage(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (Windows1251::holds(u))
            continue;
        // A proper surrogate pair is returned as one code point: D83D DE00 gives 1F600, not D83D.
        // A surrogate without its partner is returned as it stands.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            return QChar::surrogateToUcs4(u, text.at(i + 1).unicode());
        return u;
    }
    return 0;
}

// firstOutsideCodePage as a function of the engine's, so that the check runs it over every text
// of the test where the rows are, and only the few texts it finds come back. The text is read
// through UTF-16 as any reader of the value would read it.
// The same over the stored UTF-8 when every sequence in it is well formed (then it reads as the same
// characters); false when one is not, and the text must be read the engine's way.
bool firstOutsideCodePageOfUtf8(const unsigned char *bytes, int size, char32_t &outside)
{
    // On a true return, 0 means that the code page holds the whole text.
    outside = 0;
    for (int i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        // ASCII is the same in windows-1251, so these bytes need no lookup. This keeps the scan of
        // plain text short.
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The length follows from the lead byte. 80 to BF only continue a sequence, C0 and C1
        // could only begin an overlong form, and F5 and above would pass U+10FFFF, so all of these
        // get 0 and count as malformed.
        const int length = lead >= 0xC2 && lead < 0xE0   ? 2
                           : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                                                         : 0;
        // The length is compared with what is left first, so a sequence cut off at the end of the
        // text is refused before any byte past it is read.
        if (length == 0 || i + length > size)
            return false;
        // Keeps the payload bits of the lead byte: the mask is 1F for two bytes, 0F for three, 07
        // for four. For "Я", stored as D0 AF, D0 leaves 10, and shifting in the 2F of the second
        // byte gives 42F.
        char32_t c = lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (bytes[i + k] & 0x3F);
        }
        // Indexed by length: the smallest code point that needs so many bytes. A smaller one is an
        // overlong form; E0 80 80, for instance, decodes to 0, which is below 800.
        static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // Surrogates, values past U+10FFFF and code points ending in FFFE or FFFF are left to the
        // UTF-16 reading as well, since the engine may turn them into another character there.
        if (c < least[length] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF || (c & 0xFFFE) == 0xFFFE)
            return false;
        // The size is tested before the cast. Cut to 16 bits, U+10041 would become U+0041 and pass
        // for the letter A.
        if (c > 0xFFFF || !Windows1251::holds(char16_t(c))) {
            // The scan stops at the first such character, so a malformed sequence further on does
            // not matter: the answer would be the same.
            outside = c;
            return true;
        }
        i += length;
    }
    return true;
}

void firstOutsideCodePageOfValue(sqlite3_context *context, int, sqlite3_value **values)
{
    // The text is fetched before its size because sqlite3_value_bytes() reports the size of the
    // form the value was last converted to.
    const auto *bytes = sqlite3_value_text(values[0]);
    const int size = sqlite3_value_bytes(values[0]);
    char32_t outside = 0;
    // A NULL value has no bytes and gives 0, so it is not reported. Otherwise this is the quick
    // way, which needs no conversion.
    if (!bytes || firstOutsideCodePageOfUtf8(bytes, size, outside)) {
        sqlite3_result_int64(context, sqlite3_int64(outside));
        return;
    }
    // The conversion may move the value's storage, so bytes must not be used after this. The size
    // is again asked for after the text; it comes in bytes and is halved to count UTF-16 units.
    const auto *units = static_cast<const char16_t *>(sqlite3_value_text16(values[0]));
    const qsizetype length = sqlite3_value_bytes16(values[0]) / qsizetype(sizeof(char16_t));
    sqlite3_result_int64(context, units ? sqlite3_int64(firstOutsideCodePage(QStringView(units, length))) : 0);
}

void addCodePageFunction(const QSqlDatabase &db)
{
    // The function belongs to this one connection. Registering the same name and argument count
    // again replaces the earlier entry, so repeated checks on one connection do no harm.
    sqlite3 *handle = Sql::sqliteHandle(db);
    // The handle is tested first and again when the message is chosen, because sqlite3_errmsg()
    // can only explain a failure on a connection that exists. The deterministic flag states that
    // equal texts give equal results, which lets the engine reuse one.
    if (!handle
        || sqlite3_create_function_v2(handle, "firstOutsideCodePage", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      firstOutsideCodePageOfValue, nullptr, nullptr, nullptr)
               != SQLITE_OK)
        throw DatabaseError(handle ? QString::fromUtf8(sqlite3_errmsg(handle))
                                   : QStringLiteral("Проверка текстов возможна только в базе SQLite"));
}


// Every text the export writes, with what names it in a message.
struct TextColumn
{
    // Written without the alias; the query puts "t." before it.
    const char *column;
    // Cyrillic in UTF-8, to be read with fromUtf8(), unlike the column and select texts, which are
    // plain ASCII and read as Latin-1.
    const char *label;
};

struct TextTable
{
    Kind kind;
    // key, owner, question key, then " from ..." with the alias t for the row itself.
    const char *select;
    // A column's position here goes into the query as a number and comes back with the row to find
    // the label again.
    QList<TextColumn> columns;
};

const QList<TextTable> &textTables()
{
    // A table's position in this list likewise serves as its number in the query. Each select text
    // must give exactly three values and then " from ", because the query is cut at the first "
    // from " and the union needs equal column counts. For questions and answers the owner is the
    // group of the list, if there is one, as in the other rules.
    static const QList<TextTable> tables = {
        {Kind::Motivation, "t.iMotivationID, 0, 0 from motivations t",
         {{"vcMotivationText", "текст"}, {"vcMotivationName", "имя"},
          {"vcIfChecked", "условие"}}},
        {Kind::Target, "t.iTargetID, t.iMotivationID, 0 from targets t",
         {{"vcTargetText", "текст"}, {"vcTargetName", "имя"}}},
        {Kind::Group, "t.iGroupID, t.iTargetID, 0 from groups t",
         {{"vcGroupName", "текст"}, {"vcGroupCaption", "код"},
          {"vcGroupText", "название"}}},
        {Kind::Question,
         "t.iQuestionID, coalesce(l.iGroupID, t.iGroupID), 0 from questions t "
         "left join questions l on t.iQListID > 0 and l.iQuestionID = t.iQListID",
         {{"vcQuestionMale", "текст для мужчин"},
          {"vcQuestionFemale", "текст для женщин"},
          {"vcQuestionType", "тип"}}},
        {Kind::Answer,
         "t.iAnswerID, coalesce(l.iGroupID, q.iGroupID), t.iQuestionID from answers t "
         "left join questions q on q.iQuestionID = t.iQuestionID "
         "left join questions l on q.iQListID > 0 and l.iQuestionID = q.iQListID",
         {{"vcMale", "текст для мужчин"}, {"vcFemale", "текст для женщин"},
          {"vcIfChecked", "условие"}, {"vcGoto", "переход"}}},
        {Kind::Scale, "t.iScaleID, t.iMotivationID, 0 from scales t",
         {{"vcScaleName", "имя"}, {"vcScaleCaption", "заголовок"},
          {"vcScaleType", "тип"}, {"vcScaleGroup", "группа шкал"},
          {"vcHighRangeMin", "диапазон"}, {"vcHighRangeMax", "диапазон"},
          {"vcAvgRangeMin", "диапазон"}, {"vcAvgRangeMax", "диапазон"},
          {"vcLowRangeMin", "диапазон"}, {"vcLowRangeMax", "диапазон"},
          {"vcScaleValuesList", "значения"}}},
        {Kind::Interpretation, "t.iInterpretationID, t.iTargetID, 0 from interpretations t",
         {{"vcType", "тип"}, {"vcText", "текст"},
          {"vcName", "название"}, {"vcMarkScale", "шкала"},
          {"vcVisible", "условие отображения"}, {"vcFunc", "функция"},
          {"vcArgs", "аргументы"}}},
        {Kind::Comparison, "t.iComparsionID, t.iTargetID, 0 from comparsions t",
         {{"vcName", "название"}, {"vcText", "текст"},
          {"vcMarkScale", "шкала"}, {"vcVisible", "условие отображения"},
          {"vcFunc", "функция"}, {"vcArgs", "аргументы"},
          {"vcEvaluate", "выражение"}, {"vcYes", "условие выполнения"},
          {"vcNo", "условие невыполнения"}}},
    };
    return tables;
}

QString kindName(Kind kind)
{
    // There is no default branch, so a compiler can warn when a new kind is left out here.
    switch (kind) {
    case Kind::Motivation: return QStringLiteral("Мотивация");
    case Kind::Target: return QStringLiteral("Цель");
    case Kind::Group: return QStringLiteral("Группа");
    case Kind::Question: return QStringLiteral("Вопрос");
    case Kind::Answer: return QStringLiteral("Ответ");
    case Kind::Scale: return QStringLiteral("Шкала");
    case Kind::Interpretation: return QStringLiteral("Интерпретация");
    case Kind::Comparison: return QStringLiteral("Сравнение");
    }
    return {};
}

}

TestCheck::TestCheck(const QSqlDatabase &database)
    : m_database(database)
{
}

bool TestCheck::hasErrors(const QList<CheckItem> &items)
{
    // Warnings alone leave this false, and so does an empty list.
    return std::any_of(items.begin(), items.end(), [](const CheckItem &i) { return i.level == Level::Error; });
}

QString TestCheck::summary(const QList<CheckItem> &items)
{
    const auto errors = std::count_if(items.begin(), items.end(),
                                      [](const CheckItem &i) { return i.level == Level::Error; });
    // Level has just two values, so whatever is not an error is a warning.
    return QStringLiteral("Проверка: ошибок %1, предупреждений %2").arg(errors).arg(items.size() - errors);
}

QList<CheckItem> TestCheck::run() const
{
    // The order of the calls below is the order of the list, and within one rule the rows are
    // sorted by the query. One item may appear several times, for example an answer that has both
    // a missing jump target and a missing scale.
    QList<CheckItem> items;
    gotoWithoutGroup(items);
    sharedGroupCode(items);
    answerScaleMissing(items);
    textScaleMissing(items);
    visibleScaleMissing(items);
    visibleMalformed(items);
    unknownFunction(items);
    unknownQuestionType(items);
    choiceWithoutAnswers(items);
    targetWithoutGroups(items);
    motivationWithoutTargets(items);
    goalNameMissingOrShared(items);
    sharedScaleName(items);
    textOutsideCodePage(items);
    return items;
}

// The runner cannot go on from an option that leads nowhere. Besides content groups, the ids the
// export makes itself are there to go to: "1" and one goal choice group per motivation.
void TestCheck::gotoWithoutGroup(QList<CheckItem> &items) const
{
    // With two motivations the goal groups run from 1101 to 1101 + 2 - 1 = 1102, so "1102" passes
    // and "1103" is reported; with none the range is empty. The glob is needed beside the cast
    // because the cast reads "1101abc" as 1101. NULL codes are kept out of the subselect: a single
    // NULL in it would make "not in" unable to be true, and the rule would report nothing.
    QSqlQuery q = select(
        m_database,
        AnswerColumns + QStringLiteral(", trim(a.vcGoto) ") + AnswerPlace
            + QStringLiteral(
                "where trim(coalesce(a.vcGoto, '')) <> '' "
                "and trim(a.vcGoto) not in (select trim(vcGroupCaption) from groups where vcGroupCaption is not null) "
                "and trim(a.vcGoto) <> :choice "
                "and not (trim(a.vcGoto) glob :goalPattern "
                "and cast(trim(a.vcGoto) as integer) between :firstGoal and :firstGoal + "
                "(select count(*) from motivations) - 1) "
                "order by a.iAnswerID"),
        {{QStringLiteral(":choice"), QStringLiteral("1")},
         {QStringLiteral(":goalPattern"), QStringLiteral("11[0-9][0-9]")},
         {QStringLiteral(":firstGoal"), 1101}});
    // Column 9 is the first after the nine of AnswerColumns: the trimmed jump.
    while (q.next())
        items << answerItem(Level::Error, q,
                            capitalized(answerPlace(q))
                                + QStringLiteral(": \"Переход\" ведёт в группу %1, которой нет").arg(column(q, 9)));
}

// Options name groups by code: of two groups with one code, one can never be reached.
void TestCheck::sharedGroupCode(QList<CheckItem> &items) const
{
    // The inner query counts the groups per trimmed code, and the join brings back each group that
    // shares one. Three groups with the code 2000 give three errors, each naming the total of 3.
    // Blank codes are left out, or all groups without a code would count as sharing one.
    QSqlQuery q = select(m_database,
                         QStringLiteral("select g.iGroupID, g.iTargetID, g.vcGroupCaption, g.vcGroupText, d.n "
                                        "from groups g join (select trim(vcGroupCaption) as code, count(*) as n "
                                        "from groups where trim(coalesce(vcGroupCaption, '')) <> '' "
                                        "group by trim(vcGroupCaption) having count(*) > 1) d "
                                        "on d.code = trim(g.vcGroupCaption) order by g.iGroupID"),
                         {{QStringLiteral("''"), QString()}});
    while (q.next())
        items << CheckItem{Level::Error,
                           capitalized(groupName(column(q, 2), column(q, 3)))
                               + QStringLiteral(": этот код есть ещё у других групп (всего групп с ним: %1)")
                                     .arg(key(q, 4)),
                           Kind::Group, key(q, 0), key(q, 1), 0};
}

// A scale key that no longer exists is dropped by the export: the option scores nothing.
void TestCheck::answerScaleMissing(QList<CheckItem> &items) const
{
    // Only positive keys are looked up; an answer with NULL, 0 or a negative scale key is passed
    // over.
    QSqlQuery q = select(m_database,
                         AnswerColumns + QStringLiteral(", a.iScaleID ") + AnswerPlace
                             + QStringLiteral("where a.iScaleID > :none and a.iScaleID not in (select iScaleID from scales) "
                                              "order by a.iAnswerID"),
                         {{QStringLiteral(":none"), 0}});
    while (q.next())
        items << answerItem(Level::Error, q,
                            capitalized(answerPlace(q))
                                + QStringLiteral(": баллы идут в шкалу, которой нет (ключ %1)").arg(key(q, 9)));
}

// The runner shows such a text under an empty heading; the test itself still runs.
void TestCheck::textScaleMissing(QList<CheckItem> &items) const
{
    // Trimming serves only to skip blank values. The name itself is compared as stored, so blanks
    // around it count as part of it.
    QSqlQuery q = select(m_database,
                         textItemRows(QStringLiteral("$.vcMarkScale"),
                                      QStringLiteral("trim(coalesce($.vcMarkScale, '')) <> '' and $.vcMarkScale not in "
                                                     "(select vcScaleName from scales where vcScaleName is not null)")),
                         {{QStringLiteral(":itemType"), QStringLiteral("text")}, {QStringLiteral(":nodeType"), 6}});
    while (q.next())
        items << textItem(Level::Warning, q,
                          capitalized(textItemName(q, QStringLiteral("текст")))
                              + QStringLiteral(": шкалы %1 нет").arg(quoted(column(q, 4))));
}

// A condition with brackets is read by the runner as a range over what stands before them,
// "name[low..high]" with either bound left out or "name[n]", unless it is an equality of an
// expression ("$x=1"). Anything else becomes broken code or a range that never holds.
void TestCheck::visibleMalformed(QList<CheckItem> &items) const
{
    // Takes "stress[3..7]", "stress[..7]", "stress[3..]", "stress[5]" and "stress[-1.5..2]". It
    // refuses "stress[3-7]", a range with nothing before the bracket, and a second pair of
    // brackets.
    static const QRegularExpression range(QStringLiteral(
        "^[^\\[\\]]+\\[\\s*(-?\\d+(\\.\\d+)?)?\\s*(\\.\\.\\s*(-?\\d+(\\.\\d+)?)?\\s*)?\\]$"));
    // Finds a single "=" that is not part of "==", "!=", "<=" or ">=". So "$x[1]=2" is accepted as
    // an equality while "$x[1]==2" is reported.
    static const QRegularExpression equality(QStringLiteral("(^|[^=!<>])=($|[^=])"));
    // Only conditions with a bracket are fetched; one without any is no matter for this rule.
    QSqlQuery q = select(m_database,
                         textItemRows(QStringLiteral("$.vcVisible"),
                                      QStringLiteral("instr($.vcVisible, '[') > 0 or instr($.vcVisible, ']') > 0")),
                         {{QStringLiteral(":itemType"), QStringLiteral("text")}, {QStringLiteral(":nodeType"), 6}});
    while (q.next()) {
        // The pattern for a range is anchored at both ends, so outer blanks have to go before it
        // is matched.
        const QString condition = column(q, 4).trimmed();
        if (range.match(condition).hasMatch()
            || (condition.contains(QLatin1Char('$')) && equality.match(condition).hasMatch()))
            continue;
        items << textItem(Level::Warning, q,
                          capitalized(textItemName(q, QStringLiteral("текст")))
                              + QStringLiteral(": условие отображения %1 записано не по форме; ожидается %2")
                                    .arg(quoted(condition), ConditionForms::visible()));
    }
}

// A condition without "$" names a scale (before an optional range "[low..high]"); an unknown
// one makes the text show or hide by a value that is never scored.
void TestCheck::visibleScaleMissing(QList<CheckItem> &items) const
{
    // Takes what stands before the first bracket: in "stress[3..7]" the bracket is at position 7,
    // so the first 6 characters remain, "stress". Without a bracket the whole condition is the
    // name.
    const QString name = QStringLiteral(
        "(case when instr($.vcVisible, '[') > 0 then substr($.vcVisible, 1, instr($.vcVisible, '[') - 1) "
        "else $.vcVisible end)");
    // The same expression serves as the value and in the condition, so the message shows exactly
    // the name that was looked up. In the search for '$' the sign is followed by a quote and not
    // by a dot, so textItemRows() leaves it alone.
    QSqlQuery q = select(m_database,
                         textItemRows(name, QStringLiteral("trim(coalesce($.vcVisible, '')) <> '' and "
                                                           "instr($.vcVisible, '$') = 0 and %1 not in "
                                                           "(select vcScaleName from scales where vcScaleName is not null)")
                                                .arg(name)),
                         {{QStringLiteral(":itemType"), QStringLiteral("text")}, {QStringLiteral(":nodeType"), 6}});
    while (q.next())
        items << textItem(Level::Warning, q,
                          capitalized(textItemName(q, QStringLiteral("текст")))
                              + QStringLiteral(": условие отображения называет шкалу %1, которой нет")
                                    .arg(quoted(column(q, 4))));
}

// The runner would call a function it does not have and stop the test.
void TestCheck::unknownFunction(QList<CheckItem> &items) const
{
    // The function names are compared without regard to case, which in SQLite's nocase holds for
    // ASCII letters only. An item with a blank function is passed over.
    QSqlQuery q = select(m_database,
                         textItemRows(QStringLiteral("$.vcFunc"),
                                      QStringLiteral("trim(coalesce($.vcFunc, '')) <> '' and $.vcFunc collate nocase "
                                                     "not in (select vcFunctionName from functions "
                                                     "where vcFunctionName is not null)")),
                         {{QStringLiteral(":itemType"), QStringLiteral("calc")}, {QStringLiteral(":nodeType"), 5}});
    while (q.next())
        items << textItem(Level::Error, q,
                          capitalized(textItemName(q, QStringLiteral("расчёт")))
                              + QStringLiteral(": функции %1 нет в словаре функций").arg(quoted(column(q, 4))));
}

// The editor reads type codes trimmed and without regard to case; so does this rule.
void TestCheck::unknownQuestionType(QList<CheckItem> &items) const
{
    // A missing type is turned into an empty text, so it is looked up and reported rather than
    // lost in a comparison with NULL. A row is exempt only if bList is set and it belongs to no
    // list itself; a member of a list is checked even when its own bList is set.
    QSqlQuery q = select(m_database,
                         QStringLiteral("select q.iQuestionID, g.iGroupID, q.vcQuestionMale, q.vcQuestionFemale, "
                                        "g.vcGroupCaption, g.vcGroupText, q.vcQuestionType ")
                             + QuestionPlace
                             + QStringLiteral("where trim(coalesce(q.vcQuestionType, '')) collate nocase not in "
                                              "(select trim(vcType) from questiontypes where vcType is not null) "
                                              // A list row is stored without a type; its members have theirs.
                                              "and not (coalesce(q.bList, 0) <> 0 and coalesce(q.iQListID, -1) <= 0) "
                                              "order by q.iQuestionID"),
                         {{QStringLiteral("''"), QString()}});
    while (q.next()) {
        // The query returns the type as stored, so it is trimmed here to tell a blank one from an
        // unknown one.
        const QString type = column(q, 6).trimmed();
        items << CheckItem{Level::Error,
                           capitalized(questionName(column(q, 2), column(q, 3), key(q, 0))) + QStringLiteral(" (")
                               + groupName(column(q, 4), column(q, 5)) + QStringLiteral("): ")
                               + (type.isEmpty() ? QStringLiteral("тип вопроса не задан")
                                                 : QStringLiteral("типа %1 нет в словаре типов вопросов").arg(quoted(type))),
                           Kind::Question, key(q, 0), key(q, 1), 0};
    }
}

// A list holds questions, not answers; its members are checked as questions of their own.
void TestCheck::choiceWithoutAnswers(QList<CheckItem> &items) const
{
    // A question with no type fails the comparison with the six choice types and gives no row
    // here; unknownQuestionType() reports it instead. Types are compared trimmed and in lower
    // case, while the message shows the type in its stored case.
    QSqlQuery q = select(m_database,
                         QStringLiteral("select q.iQuestionID, g.iGroupID, q.vcQuestionMale, q.vcQuestionFemale, "
                                        "g.vcGroupCaption, g.vcGroupText, trim(q.vcQuestionType) ")
                             + QuestionPlace
                             + QStringLiteral("where lower(trim(q.vcQuestionType)) in (:t1, :t2, :t3, :t4, :t5, :t6) "
                                              "and not (coalesce(q.bList, 0) <> 0 and coalesce(q.iQListID, -1) <= 0) "
                                              "and not exists (select 1 from answers a where a.iQuestionID = q.iQuestionID) "
                                              "order by q.iQuestionID"),
                         {{QStringLiteral(":t1"), QStringLiteral("single")},
                          {QStringLiteral(":t2"), QStringLiteral("multiple")},
                          {QStringLiteral(":t3"), QStringLiteral("enum")},
                          {QStringLiteral(":t4"), QStringLiteral("enum-multiple")},
                          {QStringLiteral(":t5"), QStringLiteral("click-range")},
                          {QStringLiteral(":t6"), QStringLiteral("value-bar[1..10]")}});
    while (q.next())
        items << CheckItem{Level::Error,
                           capitalized(questionName(column(q, 2), column(q, 3), key(q, 0))) + QStringLiteral(" (")
                               + groupName(column(q, 4), column(q, 5))
                               + QStringLiteral("): у вопроса с выбором (%1) нет ответов").arg(column(q, 6)),
                           Kind::Question, key(q, 0), key(q, 1), 0};
}

// The export gives such a target an option that leads nowhere; it is allowed, so only a warning.
void TestCheck::targetWithoutGroups(QList<CheckItem> &items) const
{
    // The left join keeps a target whose motivation is gone; its message then shows empty quotes
    // for the motivation. Rows with a key of 0 or less are left out.
    QSqlQuery q = select(m_database,
                         QStringLiteral("select t.iTargetID, t.iMotivationID, t.vcTargetText, m.vcMotivationText "
                                        "from targets t left join motivations m on m.iMotivationID = t.iMotivationID "
                                        "where not exists (select 1 from groups g where g.iTargetID = t.iTargetID) "
                                        "and t.iTargetID > :none order by t.iTargetID"),
                         {{QStringLiteral(":none"), 0}});
    while (q.next())
        items << CheckItem{Level::Warning,
                           QStringLiteral("Цель %1 мотивации %2: нет групп")
                               .arg(quoted(column(q, 2)), quoted(column(q, 3))),
                           Kind::Target, key(q, 0), key(q, 1), 0};
}

// The goal choice finds motivations and targets by name ("current_goal:<name>"): one without a
// name, or sharing it with another of its kind, cannot be chosen.
void TestCheck::goalNameMissingOrShared(QList<CheckItem> &items) const
{
    // The count includes the row itself, so 1 means a unique name and 2 or more a shared one.
    // Motivations are counted among motivations and targets among all targets of the test,
    // whatever their motivation: a motivation and a target may bear one name, two targets may not.
    // Each holder of a shared name gets its own error.
    QSqlQuery q = select(
        m_database,
        QStringLiteral(
            "select 0, m.iMotivationID, 0, m.vcMotivationText, trim(coalesce(m.vcMotivationName, '')), "
            "(select count(*) from motivations o where trim(o.vcMotivationName) = trim(m.vcMotivationName)) "
            "from motivations m where m.iMotivationID > :none "
            "union all "
            "select 1, t.iTargetID, t.iMotivationID, t.vcTargetText, trim(coalesce(t.vcTargetName, '')), "
            "(select count(*) from targets o where trim(o.vcTargetName) = trim(t.vcTargetName)) "
            "from targets t where t.iTargetID > :none "
            "order by 1, 2"),
        {{QStringLiteral(":none"), 0}});
    while (q.next()) {
        const bool motivation = key(q, 0) == 0;
        const QString name = column(q, 4);
        // A blank name goes on whatever its count, because a NULL name equals nothing, not even
        // itself, and so counts 0.
        if (!name.isEmpty() && key(q, 5) < 2)
            continue;
        const QString what = (motivation ? QStringLiteral("Мотивация ") : QStringLiteral("Цель "))
                             + quoted(column(q, 3));
        // Blank is tested first, so that several items with empty names are told they have none
        // and not that they share one.
        const QString problem = name.isEmpty()
                                    ? QStringLiteral(": нет имени, выбор цели не сможет её найти")
                                    : QStringLiteral(": имя %1 есть и у другой, выбор цели не отличит их").arg(quoted(name));
        // Column 2 is a constant 0 for a motivation, which is the owner key a motivation is meant
        // to have.
        items << CheckItem{Level::Error, what + problem, motivation ? Kind::Motivation : Kind::Target, key(q, 1),
                           key(q, 2), 0};
    }
}

void TestCheck::motivationWithoutTargets(QList<CheckItem> &items) const
{
    // As with targets, rows with a key of 0 or less are left out.
    QSqlQuery q = select(m_database,
                         QStringLiteral("select m.iMotivationID, m.vcMotivationText from motivations m "
                                        "where not exists (select 1 from targets t where t.iMotivationID = m.iMotivationID) "
                                        "and m.iMotivationID > :none order by m.iMotivationID"),
                         {{QStringLiteral(":none"), 0}});
    while (q.next())
        items << CheckItem{Level::Warning,
                           QStringLiteral("Мотивация %1: нет целей").arg(quoted(column(q, 1))),
                           Kind::Motivation, key(q, 0), 0, 0};
}

// Answers score by key but texts and the runner find scales by name: the first one wins.
void TestCheck::sharedScaleName(QList<CheckItem> &items) const
{
    // Names are counted over the whole test, so scales of different motivations clash too. They
    // are grouped as stored; trimming only keeps blank names out. Every scale that bears the name
    // is reported, with the total including itself.
    QSqlQuery q = select(m_database,
                         QStringLiteral("select s.iScaleID, s.iMotivationID, s.vcScaleName, d.n from scales s "
                                        "join (select vcScaleName as name, count(*) as n from scales "
                                        "where trim(coalesce(vcScaleName, '')) <> '' "
                                        "group by vcScaleName having count(*) > 1) d on d.name = s.vcScaleName "
                                        "order by s.iScaleID"),
                         {{QStringLiteral("''"), QString()}});
    while (q.next())
        items << CheckItem{Level::Error,
                           QStringLiteral("Шкала %1: это имя есть ещё у других шкал (всего шкал с ним: %2)")
                               .arg(quoted(column(q, 2)))
                               .arg(key(q, 3)),
                           Kind::Scale, key(q, 0), key(q, 1), 0};
}

// The export does not lose such a character, it writes it as a character reference; the
// runner's pages show it, but anything that reads the file as plain text does not.
void TestCheck::textOutsideCodePage(QList<CheckItem> &items) const
{
    // Rows: 0 table, 1 column, 2 key, 3 owner, 4 question key, 5 text. Only texts with a character
    // the code page lacks come back.
    addCodePageFunction(m_database);
    // One select per column of each table, all joined into a single query. SQLite limits the
    // number of selects in such a union, by default to 500, which matters if many columns are
    // added.
    QStringList parts;
    const QList<TextTable> &tables = textTables();
    for (qsizetype t = 0; t < tables.size(); ++t) {
        for (qsizetype c = 0; c < tables[t].columns.size(); ++c) {
            const QString name = QLatin1String(tables[t].columns[c].column);
            const QString keys = QLatin1String(tables[t].select);
            // Splits the keys from the source, since the text column has to go between them. For
            // the target's text the part becomes "select 1, 0, t.iTargetID, t.iMotivationID, 0,
            // t.vcTargetText from targets t where ...".
            const qsizetype from = keys.indexOf(QStringLiteral(" from "));
            parts << QStringLiteral("select %1, %2, %3, t.%4%5 where firstOutsideCodePage(t.%4) <> 0")
                         .arg(t)
                         .arg(c)
                         .arg(keys.left(from), name, keys.mid(from));
        }
    }
    // Sorted by table, then key, then column, so that the findings of one item stand together.
    QSqlQuery q = select(m_database, parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1, 3, 2"));
    while (q.next()) {
        const QString text = column(q, 5);
        // The SQL function only filtered the rows, so the character is worked out again here. It
        // is the first one in the text; others after it are not named, and the author meets them
        // at the next check.
        const char32_t outside = firstOutsideCodePage(text);
        // The numbers from columns 0 and 1 are positions in textTables(), which is built once and
        // so is the same list the query was made from.
        const TextTable &table = tables.at(key(q, 0));
        const TextColumn &textColumn = table.columns.at(key(q, 1));
        // A code point above U+FFFF becomes two UTF-16 units here, which a plain QChar could not
        // hold.
        const QString character = QString::fromUcs4(&outside, 1);
        // The code is given twice, in hexadecimal with at least four digits and in decimal as the
        // export writes it: for "≤" the message says U+2264 and "&#8804;".
        items << CheckItem{Level::Warning,
                           QStringLiteral("%1, %2 %3: символа %4 (U+%5) нет в windows-1251, экспорт запишет его как "
                                          "&#%6;")
                               .arg(kindName(table.kind), QString::fromUtf8(textColumn.label), quoted(text),
                                    QChar(0x00AB) + character + QChar(0x00BB),
                                    QStringLiteral("%1").arg(static_cast<uint>(outside), 4, 16, QLatin1Char('0')).toUpper())
                               .arg(static_cast<uint>(outside)),
                           table.kind, key(q, 2), key(q, 3), key(q, 4)};
    }
}
