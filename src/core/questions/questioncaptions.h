#pragma once

#include <QString>

// The texts the question editor makes from a question's texts for other places: the caption of
// its scheme node and the name a deletion asks about.
namespace QuestionCaptions {

// The caption of a node added for a new question or list: the male text when it is not blank,
// else the female text; past 15 characters, its first 15 followed by "...".
QString newNodeCaption(const QString &male, const QString &female);
// The caption of the node of an edited question or list: the first 55 characters of the male
// text when it is not blank, else of the female text when that is not blank, else "[без названия]".
QString editedNodeCaption(const QString &male, const QString &female);
// A text as a deletion prompt names it: up to 144 characters as it is, a longer one cut to its
// first 144 followed by "...".
QString promptName(const QString &text);

}
