/*
 * Gives a test a temporary folder and lets it read and write SQLite files there through
 * short-lived connections. The static helpers pass a body to one function, which opens the file
 * under a fresh connection name and unregisters that name afterwards. A database is first built
 * through ContentDatabase, whose connection is closed before the script runs on one of the test's
 * own. A failed open or statement surfaces as std::runtime_error.
 */
#include "testfolder.h"

#include "core/store/contentdatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <stdexcept>

namespace {

template <typename F>
auto withConnection(const QString &dbFile, F &&body)
{
    const QString name = QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Declared before db, so destroyed after it: Qt wants no QSqlDatabase copy alive when its
    // connection is removed, also when body throws.
    struct Remover
    {
        QString name;
        ~Remover() { QSqlDatabase::removeDatabase(name); }
    } remover{name};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(dbFile);
    if (!db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    return body(db);
}

}

TestFolder::TestFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
}

QStringList TestFolder::rows(const QString &dbFile, const QString &statement)
{
    return withConnection(dbFile, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        if (!q.exec(statement))
            throw std::runtime_error(q.lastError().text().toStdString());
        QStringList result;
        while (q.next()) {
            QStringList cols;
            // A NULL column becomes the text NULL, so the row (1, NULL) reads "1|NULL".
            for (int i = 0; i < q.record().count(); ++i)
                cols << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            result << cols.join(QLatin1Char('|'));
        }
        return result;
    });
}

void TestFolder::exec(const QString &dbFile, const QString &script)
{
    withConnection(dbFile, [&](QSqlDatabase &db) {
        // One write to the disk for the whole fixture.
        db.transaction();
        // The split knows no SQL: a ';' inside a literal or a trigger body would cut the statement
        // in two.
        for (const QString &statement : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (statement.trimmed().isEmpty())
                continue;
            QSqlQuery q(db);
            if (!q.exec(statement)) {
                const QString error = q.lastError().text();
                db.rollback();
                throw std::runtime_error((statement + QStringLiteral(": ") + error).toStdString());
            }
        }
        db.commit();
        return 0;
    });
}

void TestFolder::makeDatabase(const QString &script) const
{
    ContentDatabase::openOrCreate(databasePath());
    ContentDatabase::close();
    if (!script.isEmpty())
        exec(databasePath(), script);
}

ExportSettingsStore TestFolder::settingsStore() const
{
    return ExportSettingsStore(file(QStringLiteral("settings.ini")), PasswordProtector(file(QStringLiteral("k"))));
}
