/*
 * Holds an answer's values while they are edited and copies them back to the caller whether or not
 * the edit is confirmed. ExecuteAnswerDialog opens the dialog, hands it to the editor callback and
 * then reads every value back; the returned flag alone tells confirming from cancelling. The
 * scale's key and its shown name change together, the name being read from the database by that
 * key.
 */
#include "core/questions/answerdialog.h"

#include "core/store/sql.h"

AnswerDialog::AnswerDialog(const QSqlDatabase &db)
    : m_db(db)
{
}

void AnswerDialog::open(const QString &code, const QString &male, const QString &female, int scaleKey,
                        const QString &calculation, const QString &gotoCode)
{
    m_texts.open(male, female);
    m_code = code;
    m_goto = gotoCode;
    m_calculation = calculation;
    m_scaleKey = scaleKey;
    // A key with no row gives an empty name but stays in m_scaleKey, so it goes back to the caller
    // unchanged.
    m_scaleName = scaleKey == -1 ? QString() : FullScaleName(m_db, scaleKey);
}

void AnswerDialog::chooseScale(const SearchPicker &picker)
{
    QSqlQuery scales = Sql::run(m_db, QStringLiteral("select %1 as vcFullScaleName, * from scales order by vcScaleCaption")
                                                     .arg(FullScaleNameColumn));
    // The controller gets a pointer to the local query, which must therefore stay alive until
    // Execute returns.
    TSearchController controller;
    controller.DataSet = &scales;
    controller.KeyFieldName = QStringLiteral("iScaleID");
    controller.DisplayFieldName = QStringLiteral("vcFullScaleName");
    if (!controller.Execute(picker))
        return;
    m_scaleKey = controller.ResultKey;
    m_scaleName = FullScaleName(m_db, m_scaleKey);
}

void AnswerDialog::clearScale()
{
    m_scaleKey = -1;
    m_scaleName.clear();
}

QString FullScaleName(const QSqlDatabase &db, int key)
{
    QSqlQuery scale = Sql::run(db, QStringLiteral("select %1 as vcFullScaleName, * from scales where iScaleID = :1")
                                   .arg(FullScaleNameColumn),
                               Sql::args(key));
    return scale.next() ? scale.value(QStringLiteral("vcFullScaleName")).toString() : QString();
}

bool ExecuteAnswerDialog(const QSqlDatabase &db, AnswerValues &values, const AnswerDialogEditor &editor)
{
    AnswerDialog dialog(db);
    dialog.open(values.code, values.male, values.female, values.scaleKey, values.calculation, values.gotoCode);
    // An empty editor counts as not confirmed, and the values then come back as open took them.
    const bool confirmed = editor && editor(dialog);
    values.male = dialog.texts().MaleText();
    values.female = dialog.texts().FemaleText();
    values.code = dialog.code();
    values.gotoCode = dialog.gotoCode();
    values.calculation = dialog.calculation();
    values.scaleKey = dialog.scaleKey();
    return confirmed;
}
