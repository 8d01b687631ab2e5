#include "core/store/databasebackup.h"

#include "core/store/backupname.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

const QString Partial = QStringLiteral(".part");

// A half copy this old cannot be one this process is still writing.
const QDateTime ProcessStart = QDateTime::currentDateTimeUtc();

// Enough to step past copies that another process names at the same moment.
constexpr int RenameAttempts = 100;

struct CloseDatabase
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};

OperationError notMade(const QString &why)
{
    return OperationError(QStringLiteral("Резервная копия базы данных не создана: %1").arg(why));
}

// A name after every copy of the same second, finished or being written, so that the new copy
// sorts as the newest of its second even when older numbers were pruned meanwhile.
BackupName nameAfterCopiesOf(const QDir &copies, const BackupName &wanted)
{
    int last = 0;
    for (QString fileName : copies.entryList({QStringLiteral("database-*.abs"), QStringLiteral("database-*.abs") + Partial},
                                             QDir::Files)) {
        if (fileName.endsWith(Partial))
            fileName.chop(Partial.size());
        if (const std::optional<BackupName> name = BackupName::parse(fileName); name && name->sameSecond(wanted))
            last = std::max(last, name->number());
    }
    return BackupName(wanted.stamp(), std::max(last + 1, wanted.number()));
}

}

DatabaseBackup::DatabaseBackup(const QSqlDatabase &database, Clock clock, int kept)
    : m_database(database), m_clock(std::move(clock)), m_kept(std::max(kept, 1))
{
}

QString DatabaseBackup::beforeWholesaleChange(const QSqlDatabase &database)
{
    return DatabaseBackup(database, &QDateTime::currentDateTime, BackupSettings::keptCopies()).make();
}

QString DatabaseBackup::folderOf(const QString &databaseFile)
{
    return QFileInfo(databaseFile).absoluteDir().filePath(QStringLiteral("backups"));
}

QString DatabaseBackup::folder() const
{
    return folderOf(m_database.databaseName());
}

QDateTime DatabaseBackup::stampOf(const QString &fileName)
{
    const std::optional<BackupName> name = BackupName::parse(fileName);
    return name ? name->stamp() : QDateTime();
}

QString DatabaseBackup::make()
{
    const QString path = copy();
    prune();
    return path;
}

QString DatabaseBackup::copy()
{
    if (!Sql::sqliteHandle(m_database))
        throw notMade(QStringLiteral("база данных не открыта"));
    const QString folderPath = folder();
    if (!QDir().mkpath(folderPath))
        throw notMade(QStringLiteral("не удалось создать папку \"%1\"").arg(QDir::toNativeSeparators(folderPath)));
    const QDir copies(folderPath);
    removeLeftovers();

    // Written under a temporary name and renamed once complete, so that no half copy ever
    // carries a copy's name.
    BackupName name = nameAfterCopiesOf(copies, BackupName(m_clock()));
    const QString partial = copies.filePath(name.fileName() + Partial);
    try {
        write(partial);
    } catch (const OperationError &) {
        QFile::remove(partial);
        throw;
    }
    // A rename never replaces an existing file: a copy that took the name meanwhile is stepped past.
    for (int attempt = 0; attempt < RenameAttempts; ++attempt) {
        const QString path = copies.filePath(name.fileName());
        if (QFile::rename(partial, path)) {
            m_made = path;
            return path;
        }
        name = nameAfterCopiesOf(copies, name.next());
    }
    QFile::remove(partial);
    throw notMade(QStringLiteral("не удалось переименовать \"%1\"").arg(QDir::toNativeSeparators(partial)));
}

void DatabaseBackup::write(const QString &partial) const
{
    sqlite3 *opened = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(partial).constData(), &opened,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<sqlite3, CloseDatabase> target(opened);
    if (rc != SQLITE_OK)
        throw notMade(opened ? QString::fromUtf8(sqlite3_errmsg(opened)) : QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_backup *backup = sqlite3_backup_init(target.get(), "main", Sql::sqliteHandle(m_database), "main");
    if (!backup)
        throw notMade(QString::fromUtf8(sqlite3_errmsg(target.get())));
    const int step = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE)
        throw notMade(QString::fromUtf8(sqlite3_errmsg(target.get())));
}

void DatabaseBackup::removeLeftovers() const
{
    const QDir copies(folder());
    for (const QFileInfo &file : copies.entryInfoList({QStringLiteral("database-*.abs") + Partial}, QDir::Files)) {
        const QString copyName = file.fileName().chopped(Partial.size());
        if (BackupName::parse(copyName) && file.lastModified().toUTC() < ProcessStart)
            QFile::remove(file.filePath());
    }
}

void DatabaseBackup::prune()
{
    const QDir copies(folder());
    QList<BackupName> names;
    for (const QString &fileName : copies.entryList({QStringLiteral("database-*.abs")}, QDir::Files)) {
        if (const std::optional<BackupName> name = BackupName::parse(fileName))
            names.append(*name);
    }
    std::sort(names.begin(), names.end());
    // The copy just made stays whatever its name says (a clock set back makes it look old): it
    // holds the content that is about to be replaced.
    const QString made = QFileInfo(m_made).fileName();
    if (names.removeIf([&](const BackupName &name) { return name.fileName() == made; }) > 0)
        names.append(BackupName::parse(made).value());
    for (qsizetype i = 0; i + m_kept < names.size(); ++i)
        QFile::remove(copies.filePath(names.at(i).fileName()));
}
