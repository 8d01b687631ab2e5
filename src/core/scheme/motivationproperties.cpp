/*
 * Runs the editing of one motivation or target from loading to announcing. One shared routine does
 * the work for both, guided by a Table that holds the statements and column names of each. The
 * order matters: load, edit, check the name, store, announce.
 */
#include "core/scheme/motivationproperties.h"

#include "core/scheme/schemestore.h"

#include "core/store/sql.h"

namespace MotivationPropertiesFlow {

namespace {

// The statements of one table; the update of targets has no condition, and names its key :4.
struct Table
{
    // Passed on when the change is announced: 1 for motivations, 2 for targets.
    int kind;
    QString select;
    QString captionColumn;
    QString nameColumn;
    // Gives the key of a row that holds the name, or nothing when the name is free.
    QString nameCheck;
    QString update;
    // Decides both whether the condition is read and whether :3 is bound.
    bool hasCondition;
};

const Table &motivations()
{
    static const Table t{1,
                         QStringLiteral("select * from motivations where iMotivationID = :1"),
                         QStringLiteral("vcMotivationText"),
                         QStringLiteral("vcMotivationName"),
                         QStringLiteral("select iMotivationID from motivations where vcMotivationName = :1"),
                         QStringLiteral("update motivations set vcMotivationName = :1, vcMotivationText = :2, "
                                        "vcIfchecked = :3 where iMotivationID = :4"),
                         true};
    return t;
}

const Table &targets()
{
    static const Table t{2,
                         QStringLiteral("select * from targets where iTargetID = :1"),
                         QStringLiteral("vcTargetText"),
                         QStringLiteral("vcTargetName"),
                         QStringLiteral("select iTargetID from targets where vcTargetName = :1"),
                         QStringLiteral("update targets set vcTargetName = :1, vcTargetText = :2 where iTargetID = :4"),
                         false};
    return t;
}

void edit(const Table &table, const QSqlDatabase &db, SchemeStore &scheme, int key, const PropertiesEditor &editor)
{
    MotivationProperties values;
    {
        // The inner block ends the query's life before the editor runs, so no read stays open
        // while the person edits.
        QSqlQuery row = Sql::run(db, table.select, Sql::args(key));
        if (row.next()) {
            values.caption = row.value(table.captionColumn).toString();
            values.name = row.value(table.nameColumn).toString();
            if (table.hasCondition)
                values.ifChecked = row.value(QStringLiteral("vcIfChecked")).toString();
        }
    }
    // Kept aside because the editor writes into values, and a refused name has to be put back.
    const QString loadedName = values.name;
    if (!editor(values))
        return;

    // Names identify items in the exported test: the first row holding the name wins.
    const QVariant owner = Sql::scalar(db, table.nameCheck, Sql::args(values.name));
    // A row may keep its own name. If item 7, "A", is renamed to "B" and item 3 holds "B", the
    // name goes back to "A" while the new caption is still stored.
    if (owner.isValid() && owner.toInt() != key)
        values.name = loadedName;

    SqlParams params = {{QStringLiteral(":1"), values.name}, {QStringLiteral(":2"), values.caption},
                        {QStringLiteral(":4"), key}};
    // The update of targets has no :3, so it is bound only for a table whose statement names it.
    if (table.hasCondition)
        params.append({QStringLiteral(":3"), values.ifChecked});
    Sql::exec(db, table.update, params);

    // Comes after the update, so followers hear only of what is stored; an update that throws
    // announces nothing.
    scheme.announceChanged(table.kind, key);
}

}

void EditMotivationProperties(const QSqlDatabase &db, SchemeStore &scheme, int key, const PropertiesEditor &editor)
{
    edit(motivations(), db, scheme, key, editor);
}

void EditTargetProperties(const QSqlDatabase &db, SchemeStore &scheme, int key, const PropertiesEditor &editor)
{
    edit(targets(), db, scheme, key, editor);
}

}
