/*
 * Turns a folder of copies into a sorted list. Names are filtered and ordered first, without
 * opening anything; then describe opens each copy in turn to check and count it.
 */
#include "core/store/backuplist.h"

#include "core/store/backupname.h"
#include "core/store/databasebackup.h"
#include "core/store/databaseerror.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace BackupList {

BackupCopy describe(const QString &path)
{
    const QFileInfo file(path);
    BackupCopy copy;
    copy.fileName = file.fileName();
    copy.path = file.absoluteFilePath();
    // Any path may be described; a name that does not parse leaves the stamp null.
    if (const std::optional<BackupName> name = BackupName::parse(copy.fileName))
        copy.stamp = name->stamp();
    copy.size = file.size();
    const BackupFile opened(copy.path);
    copy.problem = opened.problem();
    try {
        copy.counts = opened.counts();
    } catch (const DatabaseError &error) {
        // Counting can fail even after the check passed; the copy is then listed as damaged, with
        // its counts still zero.
        copy.problem = error.text();
    }
    return copy;
}

QList<BackupCopy> read(const QString &folder)
{
    const QDir copies(folder);
    QList<BackupName> names;
    // The wildcard is only a coarse filter: database-old.abs passes it and is dropped by parse.
    for (const QString &fileName : copies.entryList({QStringLiteral("database-*.abs")}, QDir::Files)) {
        if (const std::optional<BackupName> name = BackupName::parse(fileName))
            names.append(*name);
    }
    // The swapped operands sort downwards: within one second, number 3 comes before 2, and the
    // unnumbered copy, counted as 1, comes last.
    std::sort(names.begin(), names.end(), [](const BackupName &a, const BackupName &b) { return b < a; });
    QList<BackupCopy> result;
    result.reserve(names.size());
    for (const BackupName &name : std::as_const(names))
        result.append(describe(copies.filePath(name.fileName())));
    return result;
}

QList<BackupCopy> ofDatabase(const QString &databaseFile)
{
    return read(DatabaseBackup::folderOf(databaseFile));
}

}
