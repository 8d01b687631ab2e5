/*
 * Holds the state of one interpretation dialog apart from its window and moves it between an item
 * and the edits. ExecuteInterpretationDialog drives the order: open() fills the fields from the
 * item, the editor callback changes them through the setters and the two pickers, and
 * takeResults() writes them back. The scale takes a detour: the item's scale name is looked up as
 * caption and key on the way in, and the key is turned into a name again on the way out, so both
 * ends read the database.
 */
#include "core/scoring/interpretationdialog.h"

#include "core/scoring/scalelookup.h"
#include "core/store/sql.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The value of a field in the row of the data set whose key field holds the key; empty when no
// row does.
QString valueOfKey(QSqlQuery &rows, const QString &keyField, int key, const QString &field)
{
    // Goes back to the first row, since a picker that worked on the same query may have left it
    // elsewhere; this needs a query that can move backwards. No rows at all ends here.
    if (!rows.first())
        return QString();
    const QSqlRecord fields = rows.record();
    const int keyColumn = fields.indexOf(keyField);
    const int valueColumn = fields.indexOf(field);
    do {
        if (rows.value(keyColumn).toInt() == key)
            return rows.value(valueColumn).toString();
    } while (rows.next());
    return QString();
}

// An empty edit stores an empty text, not NULL, whichever way the value got empty.
QString edited(const QString &value)
{
    // QString::clear() leaves a null string, which Qt binds as NULL, so the fields of a new item
    // that were never typed in depend on this conversion.
    return value.isNull() ? QString(QLatin1String("")) : value;
}

}

InterpretationDialog::InterpretationDialog(const QSqlDatabase &db)
    : m_db(db)
{
}

const QStringList &InterpretationDialog::kindNames()
{
    static const QStringList kinds{QStringLiteral("text"), QStringLiteral("calc"), QStringLiteral("script")};
    return kinds;
}

// "CALC" gives 1, while an empty or unknown type gives 0. As takeResults() writes the name from
// the list, such an item is stored with "calc" or "text" after an edit, not with its former
// spelling.
int InterpretationDialog::kindIndexOf(const QString &type)
{
    const QStringList &kinds = kindNames();
    for (int i = 0; i < kinds.size(); ++i) {
        if (kinds.at(i).compare(type, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

const QStringList &InterpretationDialog::toggledControls()
{
    static const QStringList controls{
        QStringLiteral("Label2"),        QStringLiteral("edtName"),   QStringLiteral("lblMark_scale"),
        QStringLiteral("edtScale"),      QStringLiteral("lblVisible"), QStringLiteral("edtVisible"),
        QStringLiteral("lblFunc"),       QStringLiteral("edtFunc"),   QStringLiteral("lblArgs"),
        QStringLiteral("edtArgs"),       QStringLiteral("Label3"),    QStringLiteral("mText")};
    return controls;
}

// Picks the names by position in kindNames(), so a change of order there has to be made here too:
// 1 is "calc", 2 is "script", and 0 or any other number gets the controls of "text".
QStringList InterpretationDialog::shownControls(int kindIndex)
{
    switch (kindIndex) {
    case 1:
        return {QStringLiteral("Label2"), QStringLiteral("edtName"), QStringLiteral("lblFunc"),
                QStringLiteral("edtFunc"), QStringLiteral("lblArgs"), QStringLiteral("edtArgs")};
    case 2:
        return {QStringLiteral("mText")};
    default:
        return {QStringLiteral("Label2"),     QStringLiteral("edtName"),    QStringLiteral("lblMark_scale"),
                QStringLiteral("edtScale"),   QStringLiteral("lblVisible"), QStringLiteral("edtVisible"),
                QStringLiteral("Label3"),     QStringLiteral("mText")};
    }
}

void InterpretationDialog::open(const RInterpretationData &item, const QString &caption, int motivationKey)
{
    m_caption = caption;
    m_motivationKey = motivationKey;
    // Each edit is reset by hand and the database is not asked; a field added to the dialog needs
    // a line here as well as below and in takeResults().
    if (item.InterpretationID == -1) {
        m_kindIndex = 0;
        m_name.clear();
        m_scaleCaption.clear();
        m_scaleKey = 0;
        m_visible.clear();
        m_func.clear();
        m_args.clear();
        m_text.clear();
        return;
    }
    m_kindIndex = kindIndexOf(item.TypeText);
    m_func = item.Func;
    m_name = item.Name;
    showScale(item.MarkScale);
    m_visible = item.Visible;
    m_args = item.Args;
    m_text = StripControlChars(item.Text);
}

// Overwrites the fields of all kinds, not just those shown for the current one. InterpretationID
// is left alone, and an update later relies on it to find the row.
void InterpretationDialog::takeResults(RInterpretationData &item) const
{
    item.TypeText = Kind();
    item.Name = edited(m_name);
    // A scale name that no scale has any more was shown empty with key 0, and is stored empty.
    item.MarkScale = edited(ScaleLookup::ScaleNameByKey(m_db, m_scaleKey));
    item.Visible = edited(m_visible);
    item.Func = edited(m_func);
    item.Args = edited(m_args);
    item.Text = edited(m_text);
}

void InterpretationDialog::setKindIndex(int index)
{
    // Kind() indexes the list with this value unchecked, so an index such as -1 from an empty
    // selection must not get in.
    if (index >= 0 && index < kindNames().size())
        m_kindIndex = index;
}

// Sets caption and key together from one name, so the scale shown and the scale stored by
// takeResults() stay the same one.
void InterpretationDialog::showScale(const QString &scaleName)
{
    m_scaleCaption = ScaleLookup::ScaleCaptionByName(m_db, scaleName);
    m_scaleKey = ScaleLookup::ScaleKeyByName(m_db, scaleName);
}

void InterpretationDialog::chooseScale(const SearchPicker &picker)
{
    // A caption or name never written is NULL, which would blank the whole text.
    QSqlQuery scales = Sql::run(m_db, QStringLiteral("select ifnull(vcScaleCaption, '') || ' ' || ifnull(vcScaleName, '') "
                                                     "as vcFullScaleName, * from scales order by vcScaleName"));
    TSearchController controller;
    // The controller gets the address of the local query, which is read again after the pick to
    // turn the chosen key into a name; the query therefore has to live until the end of the
    // method.
    controller.DataSet = &scales;
    controller.KeyFieldName = QStringLiteral("iScaleID");
    controller.DisplayFieldName = QStringLiteral("vcFullScaleName");
    if (!controller.Execute(picker))
        return;
    // The item keeps the scale by name: of two scales with one name, the first stands for both.
    showScale(valueOfKey(scales, controller.KeyFieldName, controller.ResultKey, QStringLiteral("vcScaleName")));
}

// Works like chooseScale(), but a function is kept by its name alone: the key serves only to find
// the picked row, and the name replaces whatever was in the edit.
void InterpretationDialog::chooseFunction(const SearchPicker &picker)
{
    QSqlQuery functions = Sql::run(m_db, QStringLiteral("select ifnull(vcFunctionName, '') || ' ' || "
                                                        "ifnull(vcFunctionCaption, '') as vcFullFunctionName, * "
                                                        "from functions order by vcFunctionName"));
    TSearchController controller;
    controller.DataSet = &functions;
    controller.KeyFieldName = QStringLiteral("iFunctionID");
    controller.DisplayFieldName = QStringLiteral("vcFullFunctionName");
    if (!controller.Execute(picker))
        return;
    m_func = valueOfKey(functions, controller.KeyFieldName, controller.ResultKey, QStringLiteral("vcFunctionName"));
}

// Characters are dropped, not replaced by a space: "a\tb\n" becomes "ab\n".
QString StripControlChars(const QString &text)
{
    QString stripped;
    stripped.reserve(text.size());
    for (const QChar c : text) {
        if (c != u'\b' && c != u'\t')
            stripped.append(c);
    }
    return stripped;
}

// An empty editor counts as not confirmed. The results are taken either way, so a caller that gets
// false must discard the item if it wants the old values.
bool ExecuteInterpretationDialog(const QSqlDatabase &db, RInterpretationData &item, const QString &caption,
                                 int motivationKey, const InterpretationDialogEditor &editor)
{
    InterpretationDialog dialog(db);
    dialog.open(item, caption, motivationKey);
    const bool confirmed = editor && editor(dialog);
    dialog.takeResults(item);
    return confirmed;
}
