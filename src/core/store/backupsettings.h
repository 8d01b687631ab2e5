#pragma once

#include <QString>
#include <QVariant>

// "Хранить копий": how many copies of the database are kept. It is stored with the export
// settings (group "Export", value "KeptCopies"), and read here as well, because the operations
// that make a copy stand below the settings window.
namespace BackupSettings {

constexpr int DefaultKept = 10;

// The name of the value within the group "Export".
QString keptKey();

// A stored value as a count: nothing stored, or no number, is the default; fewer than one is one,
// since a copy that is removed as soon as it is made protects nothing.
int parseKept(const QVariant &stored);

// The user's own setting; with a path, that settings file's.
int keptCopies(const QString &settingsFile = QString());

}
