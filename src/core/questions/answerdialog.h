#pragma once

#include "core/questions/genderedtexts.h"
#include "core/questions/questiondialogs.h"
#include "core/search/tsearchcontroller.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

// An open answer dialog: the two texts, the jump target, the calculation, the scale (its key and
// the full name shown for it) and the answer's code, which the person never sees and which is
// handed back as it came. The window shows it and forwards the person's edits to it.
class AnswerDialog
{
public:
    explicit AnswerDialog(const QSqlDatabase &db);

    // Scale key -1 shows no scale and asks the database nothing; any other key shows its full
    // name, empty for 0 or a scale that no longer exists, and is kept as it is until the person
    // chooses or clears a scale.
    void open(const QString &code, const QString &male, const QString &female, int scaleKey,
              const QString &calculation, const QString &gotoCode);

    GenderedTexts &texts() { return m_texts; }
    const GenderedTexts &texts() const { return m_texts; }

    const QString &code() const { return m_code; }
    void setCode(const QString &code) { m_code = code; }
    const QString &gotoCode() const { return m_goto; }
    void setGotoCode(const QString &gotoCode) { m_goto = gotoCode; }
    const QString &calculation() const { return m_calculation; }
    void setCalculation(const QString &calculation) { m_calculation = calculation; }

    // -1 for none.
    int scaleKey() const { return m_scaleKey; }
    const QString &scaleName() const { return m_scaleName; }

    // The person picks one of the test's scales; nothing changes when none is picked.
    void chooseScale(const SearchPicker &picker);
    // "C": no scale.
    void clearScale();

private:
    QSqlDatabase m_db;
    GenderedTexts m_texts;
    QString m_code;
    QString m_goto;
    QString m_calculation;
    int m_scaleKey = -1;
    QString m_scaleName;
};

// Caption and name of a scale as one text; empty when there is no such scale.
QString FullScaleName(const QSqlDatabase &db, int key);

// The select-list expression of a scale's full name: caption, a blank, name. A part never
// written is NULL, which would blank the whole name.
inline const QString FullScaleNameColumn = QStringLiteral("ifnull(vcScaleCaption, '') || ' ' || ifnull(vcScaleName, '')");

// Shows an open answer dialog for editing; true when the person confirmed.
using AnswerDialogEditor = std::function<bool(AnswerDialog &)>;

// Opens the dialog on the answer's values and lets the person edit them. However it closes, every
// value holds the dialog's. Database errors throw DatabaseError.
bool ExecuteAnswerDialog(const QSqlDatabase &db, AnswerValues &values, const AnswerDialogEditor &editor);
