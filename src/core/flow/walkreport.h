#pragma once

#include <QString>
#include <QStringList>

class Walk;

// The walk in lines of text, as the command line prints it and the window shows its end.
namespace WalkReport {

// "группа 2000: Title": the group's title, or its instruction, or its first question.
QString groupLine(const Walk &walk, int group);
// "присвоено: cats = 2", with the value it replaced.
QStringList assignmentLines(const Walk &walk);
// Per target walked: its scale values, the texts shown under each scale caption, and what the
// server works out.
QStringList resultLines(const Walk &walk);

// What an item that only the server can work out is called.
inline QString serverMark()
{
    return QStringLiteral("вычисляется на сервере");
}

}
