#pragma once

#include <QByteArray>

// A test document of the interchange format made from a seed: the shapes an author's document
// has (scales, goal groups and lone goals with their interpretations and comparisons, the choice
// groups, content groups with questions, lists and options), filled with awkward values (quotes,
// markup characters, line breaks, letters windows-1251 lacks, long and blank texts, odd element
// names) and now and then a piece left out or a reference to nothing. The same seed gives the
// same document.
QByteArray randomTestDocument(quint32 seed);
