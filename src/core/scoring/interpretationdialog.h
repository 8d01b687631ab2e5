#pragma once

#include "core/scoring/interpretationstore.h"
#include "core/search/tsearchcontroller.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// An open interpretation dialog: the kind, and one value per edit of the window whatever the kind,
// so an item keeps the fields of another kind it was loaded with. The scale is shown by its
// caption and kept by the key of the scale with the item's scale name; the item stores the name
// again. The window shows it and forwards the person's edits to it.
class InterpretationDialog
{
public:
    explicit InterpretationDialog(const QSqlDatabase &db);

    // The kinds in the order of the drop-down list: "text", "calc", "script".
    static const QStringList &kindNames();
    // The first kind equal to the text without regard to case; "text" (0) when none is.
    static int kindIndexOf(const QString &type);
    // The object names of the labels and edits shown for a kind; the others of
    // toggledControls() are hidden.
    static QStringList shownControls(int kindIndex);
    // Every label and edit whose visibility follows the kind.
    static const QStringList &toggledControls();

    // A new item (InterpretationID -1) opens empty on "text"; an existing one shows its values,
    // the text without backspaces, tabs and line feeds.
    void open(const RInterpretationData &item, const QString &caption, int motivationKey);
    // The values of the dialog written into the item; fields the dialog does not show are left.
    void takeResults(RInterpretationData &item) const;

    const QString &Caption() const { return m_caption; }
    // Kept for whoever opens pickers in the motivation's context; the dialog does not use it.
    int motivationKey() const { return m_motivationKey; }

    int kindIndex() const { return m_kindIndex; }
    // An index outside the list leaves the kind as it is.
    void setKindIndex(int index);
    QString Kind() const { return kindNames().at(m_kindIndex); }

    const QString &Name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    const QString &Visible() const { return m_visible; }
    void setVisible(const QString &visible) { m_visible = visible; }
    const QString &Func() const { return m_func; }
    void setFunc(const QString &func) { m_func = func; }
    const QString &Args() const { return m_args; }
    void setArgs(const QString &args) { m_args = args; }
    const QString &Text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // The caption shown for the scale, and the key of the scale kept (0 none).
    const QString &scaleCaption() const { return m_scaleCaption; }
    int scaleKey() const { return m_scaleKey; }

    // The person picks one of the scales of all motivations, or one function of the dictionary;
    // nothing changes when none is picked.
    void chooseScale(const SearchPicker &picker);
    void chooseFunction(const SearchPicker &picker);

private:
    void showScale(const QString &scaleName);

    QSqlDatabase m_db;
    QString m_caption;
    int m_motivationKey = -1;
    int m_kindIndex = 0;
    QString m_name;
    QString m_scaleCaption;
    int m_scaleKey = 0;
    QString m_visible;
    QString m_func;
    QString m_args;
    QString m_text;
};

// The text without any backspace or tab character. Line breaks are the author's and stay: a text
// opened without them would be stored without them when only another field was changed.
QString StripControlChars(const QString &text);

// Shows an open interpretation dialog for editing; true when the person confirmed.
using InterpretationDialogEditor = std::function<bool(InterpretationDialog &)>;

// Opens the dialog on the item under the caption and lets the person edit it. However it closes,
// the item holds the dialog's values. Database errors throw DatabaseError.
bool ExecuteInterpretationDialog(const QSqlDatabase &db, RInterpretationData &item, const QString &caption,
                                 int motivationKey, const InterpretationDialogEditor &editor);
