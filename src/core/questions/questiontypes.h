#pragma once

#include <QSqlDatabase>
#include <QString>

// The seven known question type codes, their Russian captions and the index of their icon.
// Dictionary codes outside these pass through unchanged.
namespace QuestionTypes {

// Caption of a code (trimmed, compared without regard to case); an unknown code unchanged.
QString QuestionTypeCaption(const QString &code);
// Code of a caption, the same way round; an unknown caption unchanged.
QString QuestionTypeCode(const QString &caption);
// Icon index of a code (trimmed, without regard to case); -1 for an unknown code.
int questionTypeIcon(const QString &code);

constexpr int IconCount = 7;

// Fills the question-types dictionary of a database made just now with the seven known codes and
// their captions, so the question dialog has types to offer on a first run. Throws DatabaseError.
void fillNewDictionary(const QSqlDatabase &db);

}
