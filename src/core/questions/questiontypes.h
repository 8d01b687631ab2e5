#pragma once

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

}
