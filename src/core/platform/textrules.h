#pragma once

#include <QString>
#include <QStringList>

// Rules of plain text shared by the scheme and the test document.
namespace TextRules {

// The line break of every text the editor composes and every file it writes.
inline const QString Crlf = QStringLiteral("\r\n");

// Trimming and blankness as the test document means them: every character from 0 to 32,
// control characters included, and nothing else (a no-break space stays part of the text),
// unlike QString::trimmed().
QString trimmed(const QString &text);
bool isBlank(const QString &text);

// The lines of a text as a reader sees them: CR LF, a lone CR or LF, and the Unicode line and
// paragraph separators each end a line.
QStringList lines(const QString &text);
// The text on one line, each line break drawn as " ⏎ ", for a place that has room for one line
// only and must not look like two items.
QString oneLine(const QString &text);

}
