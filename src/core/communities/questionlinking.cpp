#include "core/communities/questionlinking.h"

#include "core/platform/textrules.h"
#include "core/store/sql.h"

#include <QChar>
#include <QHash>
#include <algorithm>

namespace {

// Only U+0020 counts as the blank that is removed. The trim that follows is there to take tabs,
// line breaks and control characters off the ends, and would find nothing to do if every kind of
// white space were removed first; so a tab or line break inside a text stays part of it, and so
// does a no-break space, which the editor's trimming also keeps.
constexpr QChar Blank = QLatin1Char(' ');

// About this many status updates per run, however many questions there are.
constexpr size_t ProgressUpdates = 256;

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// FNV-1a over code points folded the way a case-insensitive comparison folds them, so that texts
// equal without regard to case always hash alike.
class FoldedHash
{
public:
    void add(const QString &text)
    {
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            char32_t c = text.at(i).unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < size && text.at(i + 1).isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
            mix(QChar::toCaseFolded(c));
        }
        mix(Separator);
    }
    void add(quint64 value)
    {
        mix(char32_t(value));
        mix(char32_t(value >> 32));
        mix(Separator);
    }
    quint64 value() const { return m_value; }

private:
    static constexpr char32_t Separator = 0xFFFFFFFFu; // no code point

    void mix(char32_t c)
    {
        for (int shift = 0; shift < 32; shift += 8) {
            m_value ^= (c >> shift) & 0xFFu;
            m_value *= 0x100000001b3ull;
        }
    }

    quint64 m_value = 0xcbf29ce484222325ull;
};

quint64 hashOf(const QString &comparisonKey, const QStringList &answerKeys)
{
    FoldedHash hash;
    hash.add(comparisonKey);
    hash.add(quint64(answerKeys.size()));
    for (const QString &answer : answerKeys)
        hash.add(answer);
    return hash.value();
}

// Questions found equal so far, by their first member.
struct EqualSet
{
    size_t first = 0; // the first member's place in tree order
    size_t size = 0;
    // Every answer is compared, however many there are: a cap would call questions equal that
    // differ only after it.
    QStringList answerKeys;
    static constexpr size_t None = size_t(-1);
    size_t sameHash = None; // the set made before this one with the same hash

    bool equals(const AutoCommunityNode &firstMember, const QString &comparisonKey, const QStringList &keys) const
    {
        if (!sameText(firstMember.comparisonKey, comparisonKey) || answerKeys.size() != keys.size())
            return false;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (!sameText(answerKeys.at(i), keys.at(i)))
                return false;
        }
        return true;
    }
};

}

QString QuestionLinking::questionKey(const QString &maleText)
{
    return TextRules::trimmed(QString(maleText).remove(Blank).toLower());
}

QString QuestionLinking::answerKey(const QString &maleText)
{
    return TextRules::trimmed(QString(maleText).remove(Blank)).toLower();
}

std::vector<QuestionLinking::Assignment> QuestionLinking::identifiers(const std::vector<AutoCommunityNode> &questions,
                                                                      int largest, const Progress &progress)
{
    const size_t count = questions.size();
    const size_t progressStep = std::max<size_t>(1, count / ProgressUpdates);

    // Sets of equal questions, in the order of their first member; the sets of one hash are
    // chained from the latest made.
    std::vector<EqualSet> sets;
    std::vector<size_t> setOf(count);
    QHash<quint64, size_t> latestSetOfHash;
    latestSetOfHash.reserve(qsizetype(count));
    QStringList keys;

    for (size_t i = 0; i < count; ++i) {
        const AutoCommunityNode &question = questions[i];
        if (progress && i % progressStep == 0)
            progress(question.text + QStringLiteral("..."));
        keys.clear();
        for (const QString &answer : question.answersMale)
            keys << answerKey(answer);

        const quint64 hash = hashOf(question.comparisonKey, keys);
        auto latestOfHash = latestSetOfHash.find(hash);
        if (latestOfHash == latestSetOfHash.end())
            latestOfHash = latestSetOfHash.insert(hash, EqualSet::None);
        size_t &latest = latestOfHash.value();
        size_t set = latest;
        while (set != EqualSet::None && !sets[set].equals(questions[sets[set].first], question.comparisonKey, keys))
            set = sets[set].sameHash;
        if (set == EqualSet::None) {
            set = sets.size();
            sets.push_back({i, 0, keys, latest});
            latest = set;
        }
        setOf[i] = set;
        ++sets[set].size;
    }

    // Each set of two or more takes the next number. Numbers are counted on from the largest in
    // use even when that is negative (only unset identifiers besides negative ones); when the
    // count comes to 0 that way, the first two members are given 0 before the set is numbered
    // again: a pair keeps 0, a larger set takes 1. This is what comparing the questions pair by
    // pair in tree order gives, and what the result must be.
    std::vector<int> numberOfSet(sets.size(), 0);
    int next = largest;
    for (size_t set = 0; set < sets.size(); ++set) {
        if (sets[set].size < 2)
            continue;
        ++next;
        if (next == 0 && sets[set].size > 2)
            ++next;
        numberOfSet[set] = next;
    }

    std::vector<Assignment> result;
    for (size_t i = 0; i < count; ++i) {
        const size_t set = setOf[i];
        if (sets[set].size >= 2)
            result.push_back({questions[i].key, numberOfSet[set]});
    }
    return result;
}

int QuestionLinking::link(const std::vector<AutoCommunityNode> &questions, const Progress &progress)
{
    const int largest = Sql::scalar(m_db, QStringLiteral("select max( iCommunity) as im from questions")).toInt();
    std::vector<Assignment> assignments = identifiers(questions, largest, progress);
    if (assignments.empty())
        return 0;
    // In key order the updates walk the table's pages once, front to back, instead of jumping
    // about the file in the order the tree happens to have.
    std::sort(assignments.begin(), assignments.end(),
              [](const Assignment &a, const Assignment &b) { return a.key < b.key; });
    Sql::Transaction transaction(m_db);
    for (const Assignment &assignment : assignments) {
        Sql::exec(m_db, QStringLiteral("update questions set iCommunity = :1 where iQuestionID = :2"),
                  Sql::args(assignment.community, assignment.key));
    }
    transaction.commit();
    return int(assignments.size());
}
