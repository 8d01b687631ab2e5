#include "questionlinkingbench.h"

#include "core/communities/autocommunities.h"
#include "core/prompts/consoleprompts.h"
#include "core/store/contentdatabase.h"
#include "core/store/sql.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// n questions in 50 groups, each with three or four answers. Of every nine questions three are
// equal (the copies differ in letter case and spaces, in the question and in the answers), so
// about a third end in sets of three; the others differ from all.
void makeQuestions(const QSqlDatabase &db, int count)
{
    Sql::Transaction transaction(db);
    Sql::run(db, QStringLiteral("insert into motivations (iMotivationID, vcMotivationName) values (1, 'm')"));
    Sql::run(db, QStringLiteral("insert into targets (iTargetID, iMotivationID, vcTargetName, vcTargetText) "
                                "values (1, 1, 't', 'Цель')"));
    for (int group = 1; group <= 50; ++group) {
        Sql::exec(db, QStringLiteral("insert into groups (iGroupID, iTargetID, vcGroupName, vcGroupCaption) "
                                     "values (:1, 1, :2, :2)"),
                  Sql::args(group, QStringLiteral("Группа %1").arg(group)));
    }
    for (int key = 1; key <= count; ++key) {
        const int block = (key - 1) / 9;
        const int place = (key - 1) % 9;
        const bool copy = place < 3;
        const QString subject = copy ? QStringLiteral("общий вопрос %1").arg(block)
                                     : QStringLiteral("вопрос %1 о своём").arg(key);
        const QString text = place == 1 ? subject.toUpper() : place == 2 ? QStringLiteral(" ") + subject + QStringLiteral("  ") : subject;
        Sql::exec(db, QStringLiteral("insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionType, "
                                     "vcQuestionMale, vcQuestionFemale) values (:1, :2, 0, 't', :3, :3)"),
                  Sql::args(key, 1 + key % 50, text));
        const int answers = copy ? 3 : 3 + key % 2;
        for (int order = 1; order <= answers; ++order) {
            const QString answer = QStringLiteral("Вариант ответа %1.%2").arg(copy ? block : key).arg(order);
            Sql::exec(db, QStringLiteral("insert into answers (iQuestionID, iOrder, vcMale, vcFemale) values (:1, :2, :3, :3)"),
                      Sql::args(key, order, place == 1 ? answer.toLower() : answer));
        }
    }
    transaction.commit();
}

// One database file of count questions, on a connection of its own, with its tree read once: the
// linking never changes the tree it is given, so each run starts again by clearing the
// identifiers it wrote.
class Sample
{
public:
    Sample(int count, const QString &connection) : m_count(count), m_connection(connection)
    {
        const QString file = m_folder.filePath(QStringLiteral("database.abs"));
        ContentDatabase::openOrCreate(file);
        makeQuestions(ContentDatabase::connection(), count);
        ContentDatabase::close();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        db.open();
        m_communities = std::make_unique<AutoCommunities>(db, m_prompts);
        m_communities->fill();
    }

    ~Sample()
    {
        m_communities.reset();
        Sql::forgetPrepared(m_connection);
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }

    // Links once, from no identifiers, and keeps the best times.
    void timeOnce()
    {
        const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        Sql::exec(db, QStringLiteral("update questions set iCommunity = 0"));
        const auto &questions = m_communities->model().identifiers().front().questions;

        QElapsedTimer timer;
        timer.start();
        QuestionLinking::identifiers(questions, 0);
        m_bestFinding = std::min(m_bestFinding, timer.nsecsElapsed());

        timer.restart();
        m_linked = QuestionLinking(db).link(questions, [](const QString &) {});
        m_best = std::min(m_best, timer.nsecsElapsed());
    }

    void print(QTextStream &out) const
    {
        out << "linking " << m_count << " questions: " << QString::number(double(m_best) / 1e6, 'f', 1)
            << " ms (finding the sets alone " << QString::number(double(m_bestFinding) / 1e6, 'f', 1) << " ms), "
            << m_linked << " linked\n";
    }

    qint64 best() const { return m_best; }

private:
    int m_count;
    QString m_connection;
    QTemporaryDir m_folder;
    ConsolePrompts m_prompts;
    std::unique_ptr<AutoCommunities> m_communities;
    qint64 m_best = std::numeric_limits<qint64>::max();
    qint64 m_bestFinding = std::numeric_limits<qint64>::max(); // the identifiers alone, nothing written
    int m_linked = 0;
};

}

double questionLinkingRatio()
{
    QTextStream out(stdout);
    Sample one(25000, QStringLiteral("bench-n"));
    Sample two(50000, QStringLiteral("bench-2n"));
    // Best of nine, the sizes taking turns so that a busy moment of the machine does not fall on
    // one size only.
    for (int run = 0; run < 9; ++run) {
        one.timeOnce();
        two.timeOnce();
    }
    one.print(out);
    two.print(out);
    out.flush();
    return double(two.best()) / double(one.best());
}
