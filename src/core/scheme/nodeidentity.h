#pragma once

#include <QString>

// The identity text of an org chart node, "nt=<kind>id=<key>text=<drawn text>": the only link
// between a chart node and its tree node and row.
namespace NodeIdentity {

QString make(int kind, int key, const QString &text);

enum Part { Text = 1, Kind = 2, Key = 3 };

// Part 1: everything after the first "text="; part 2: between the leading "nt=" and the first
// "id="; part 3: between the first "id=" and the first "text=". The kind is one digit and the key
// decimal, so the first occurrences always belong to them, whatever the drawn text holds.
QString ParseNodeIdentity(int part, const QString &identity);

// The first 44 characters followed by "..." when the text is longer.
QString ShortenCaption(const QString &text);

}
