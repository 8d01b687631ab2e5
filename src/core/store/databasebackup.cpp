#include "core/store/databasebackup.h"

#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

const QString Prefix = QStringLiteral("database-");
const QString Suffix = QStringLiteral(".abs");
const QString StampFormat = QStringLiteral("ddMMyyyy_HHmmss");


struct CloseDatabase
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};

}

DatabaseBackup::DatabaseBackup(const QSqlDatabase &database, Clock clock)
    : m_database(database), m_clock(std::move(clock))
{
}

QString DatabaseBackup::folder() const
{
    return QFileInfo(m_database.databaseName()).absoluteDir().filePath(QStringLiteral("backups"));
}

QDateTime DatabaseBackup::stampOf(const QString &fileName)
{
    if (!fileName.startsWith(Prefix) || !fileName.endsWith(Suffix))
        return QDateTime();
    const QString stamp = fileName.mid(Prefix.size(), fileName.size() - Prefix.size() - Suffix.size());
    if (stamp.size() != StampFormat.size())
        return QDateTime();
    return QDateTime::fromString(stamp, StampFormat);
}

QString DatabaseBackup::make()
{
    sqlite3 *source = Sql::sqliteHandle(m_database);
    if (!source)
        throw OperationError(QStringLiteral("Резервная копия базы данных не создана: база данных не открыта"));
    const QString copies = folder();
    if (!QDir().mkpath(copies))
        throw OperationError(QStringLiteral("Резервная копия базы данных не создана: не удалось создать папку \"%1\"")
                                 .arg(QDir::toNativeSeparators(copies)));
    const QString path = QDir(copies).filePath(Prefix + m_clock().toString(StampFormat) + Suffix);
    // Written under a temporary name and renamed once complete, so that no half copy ever
    // carries a copy's name.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);

    QString failure;
    {
        sqlite3 *opened = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(partial).constData(), &opened,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::unique_ptr<sqlite3, CloseDatabase> target(opened);
        if (rc != SQLITE_OK) {
            failure = opened ? QString::fromUtf8(sqlite3_errmsg(opened)) : QString::fromUtf8(sqlite3_errstr(rc));
        } else if (sqlite3_backup *backup = sqlite3_backup_init(target.get(), "main", source, "main")) {
            const int step = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (step != SQLITE_DONE)
                failure = QString::fromUtf8(sqlite3_errmsg(target.get()));
        } else {
            failure = QString::fromUtf8(sqlite3_errmsg(target.get()));
        }
    }
    if (failure.isEmpty()) {
        QFile::remove(path);
        if (!QFile::rename(partial, path))
            failure = QStringLiteral("не удалось переименовать \"%1\"").arg(QDir::toNativeSeparators(partial));
    }
    if (!failure.isEmpty()) {
        QFile::remove(partial);
        throw OperationError(QStringLiteral("Резервная копия базы данных не создана: %1").arg(failure));
    }
    removeOldest();
    return path;
}

void DatabaseBackup::removeOldest()
{
    const QDir copies(folder());
    QList<std::pair<QDateTime, QString>> dated;
    for (const QString &name : copies.entryList({Prefix + QStringLiteral("*") + Suffix}, QDir::Files)) {
        if (const QDateTime when = stampOf(name); when.isValid())
            dated.append({when, name});
    }
    std::sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qsizetype i = Kept; i < dated.size(); ++i)
        QFile::remove(copies.filePath(dated.at(i).second));
}
