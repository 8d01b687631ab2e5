#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Single-byte Cyrillic text files as the web runner and older tools read them. Nothing is lost
// on the way out: a character the code page cannot hold is written as "&#N;" (N its Unicode code
// point in decimal), which XML and the runner's HTML both show as the character itself.
namespace Windows1251 {

QByteArray encode(const QString &text);
// Whether the code page has a byte for this character; a surrogate never has one.
bool holds(char16_t character);
// UTF-8 text encoded the same way, each line end (CR LF, a lone CR, a lone LF) written as CR LF.
// A byte that is no UTF-8 stands for U+FFFD.
QByteArray encodeUtf8Lines(const char *utf8, qsizetype size);

// Bytes the code page leaves undefined become U+FFFD. Numeric character references are left as
// they stand: only an XML or HTML reader may read them as characters.
QString decode(const QByteArray &bytes);

// Each line followed by CR LF, replacing the file. The text goes to a temporary file beside the
// target first, so a failed write leaves whatever was there before. On failure, *error (when
// given) says why, naming the file.
bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);
// The bytes as the whole file, in the same way.
bool writeBytes(const QString &path, const QByteArray &content, QString *error = nullptr);

}
