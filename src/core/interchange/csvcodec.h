#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated text the way spreadsheet programs write and read it: a cell that holds a
// separator, a quote or a line break goes between double quotes with its quotes doubled, and
// rows end with CR LF. The file is UTF-8 and starts with a byte-order mark, so that a
// spreadsheet program opening it by a double click takes it for UTF-8 rather than the
// system's code page. Reading takes LF or CR LF, with or without the mark, and also the
// semicolon that a spreadsheet program set to a comma-decimal language saves with.
namespace CsvCodec {

// One row read back, with the line of the file it starts on (from 1): a cell with line breaks
// makes a row take more than one line.
struct Record
{
    int line = 0;
    QStringList cells;
};

struct Parsed
{
    QList<Record> records;
    // The first problem, with the line it is on; empty when the text was read whole.
    QString error;
    int errorLine = 0;
    bool ok() const { return error.isEmpty(); }
};

// The rows as the bytes of a file.
QByteArray write(const QList<QStringList> &rows);
// One cell as it stands between the separators.
QString quoteCell(const QString &cell);

// The rows of a file. Lines that hold nothing are skipped. The separator is the one the first
// row uses outside quotes: a semicolon when it has semicolons and no commas, else a comma.
Parsed read(const QByteArray &bytes);

}
