#pragma once

#include <QSqlDatabase>
#include <QString>

// Scales are referred to by name in the exported test and by key in answers.
namespace ScaleLookup {

// The name of the scale with that key; empty when there is none (-1 and 0 included).
QString ScaleNameByKey(const QSqlDatabase &db, int key);
// The key of the first scale with that name; 0 when there is none.
int ScaleKeyByName(const QSqlDatabase &db, const QString &name);
// The caption of the first scale with that name; empty when there is none.
QString ScaleCaptionByName(const QSqlDatabase &db, const QString &name);

}
