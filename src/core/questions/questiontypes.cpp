/*
 * Translates question type codes to captions and icon indexes, and captions back to codes, by
 * scanning one constant table. The same table seeds a new dictionary, so what the database offers
 * and what the lookups recognise cannot drift apart.
 */
#include "core/questions/questiontypes.h"

#include "core/store/sql.h"

namespace QuestionTypes {

namespace {

struct Known
{
    const char *code;
    const char *caption;
    int icon;
};

// The icon index is written out and is not the row's position: "single" stands first but has icon
// 5. Rows can be reordered without changing icons; only the insert order of fillNewDictionary
// follows.
const Known Table[] = {
    {"single", "Один выбор", 5},
    {"multiple", "Несколько выборов", 3},
    {"value", "Значение", 6},
    {"value-bar[1..10]", "Несколько значений от 1 до 10", 0},
    {"enum", "Выбор из списка", 1},
    {"enum-multiple", "Множественный выбор из списка", 2},
    {"click-range", "Диапазон значений", 4},
};

const Known *byCode(const QString &code)
{
    const QString wanted = code.trimmed();
    for (const Known &k : Table) {
        if (wanted.compare(QString::fromUtf8(k.code), Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

}

QString QuestionTypeCaption(const QString &code)
{
    const Known *k = byCode(code);
    // An unknown code comes back exactly as given, spaces included; trimming serves the comparison
    // only.
    return k ? QString::fromUtf8(k->caption) : code;
}

QString QuestionTypeCode(const QString &caption)
{
    const QString wanted = caption.trimmed();
    for (const Known &k : Table) {
        if (wanted.compare(QString::fromUtf8(k.caption), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(k.code);
    }
    return caption;
}

int questionTypeIcon(const QString &code)
{
    const Known *k = byCode(code);
    return k ? k->icon : -1;
}

void fillNewDictionary(const QSqlDatabase &db)
{
    Sql::Transaction transaction(db);
    for (const Known &k : Table)
        Sql::exec(db, QStringLiteral("insert into questiontypes (vcType, vcDescr) values (:1, :2)"),
                  Sql::args(QString::fromUtf8(k.code), QString::fromUtf8(k.caption)));
    transaction.commit();
}

}
