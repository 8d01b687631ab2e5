#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

class SchemeStore;

// The two texts of a motivation or target (caption shown in the tree, name shown under it in
// the chart and naming it in the exported test), plus a motivation's condition, which the
// person never sees and which is written back as it was loaded.
struct MotivationProperties
{
    QString caption;
    QString name;
    QString ifChecked;
};

// Shows the values for editing; true when the person confirmed (the values then hold the edits).
using PropertiesEditor = std::function<bool(MotivationProperties &)>;

namespace MotivationPropertiesFlow {

// Load the row, let the person edit, refuse a name another row of the same table already has
// (the old name is kept, without a word, and the other values are still saved), store the row
// and announce it, so the tree and the chart show the new caption and name.
// Database errors throw DatabaseError.
void EditMotivationProperties(const QSqlDatabase &db, SchemeStore &scheme, int key, const PropertiesEditor &editor);
void EditTargetProperties(const QSqlDatabase &db, SchemeStore &scheme, int key, const PropertiesEditor &editor);

}
