#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace UserSettings {

// The per-user settings of organisation "Questara"; with a path, that file instead (tests, tools).
std::unique_ptr<QSettings> open(const QString &file = QString());

}
