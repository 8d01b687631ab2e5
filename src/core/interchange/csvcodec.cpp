/*
 * Converts between rows of cells and the UTF-8 bytes of a delimited text file. write() separates
 * with commas and quotes through quoteCell(); read() settles the separator from the first row and
 * then goes through the text once, character by character, with two flags for the state of the
 * quotes. A syntax error ends the reading, and the records before it stay in the result, so a
 * caller has to ask ok() before using them.
 */
#include "core/interchange/csvcodec.h"

namespace CsvCodec {

namespace {

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

bool needsQuotes(const QString &cell)
{
    // The semicolon too: a spreadsheet program of a comma-decimal language splits at it.
    for (const QChar c : cell) {
        if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\n')
            || c == QLatin1Char('\r'))
            return true;
    }
    return false;
}

// The separator the first row uses outside quotes.
QChar separatorOf(const QString &text)
{
    // A doubled quote flips the flag twice and so leaves it as it was. A first row "a;b,c" has a
    // comma and is split at commas; "a;b" is split at the semicolon.
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    return semicolons > 0 && commas == 0 ? QLatin1Char(';') : QLatin1Char(',');
}

// An empty line parses as one empty cell. A row of separators alone, such as ",,", has three cells
// and is kept.
bool blank(const QStringList &cells)
{
    return cells.size() == 1 && cells.first().isEmpty();
}

}

// The cell say "hi" becomes "say ""hi""", with the inner quotes doubled before the outer pair is
// added.
QString quoteCell(const QString &cell)
{
    if (!needsQuotes(cell))
        return cell;
    QString quoted = cell;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray write(const QList<QStringList> &rows)
{
    // A large table is tens of megabytes: made in one piece, not grown and copied as it fills.
    qsizetype length = 0;
    // Each cell is counted with a separator and a pair of quotes, each row with its CR LF; only
    // doubled quotes can take more than that.
    for (const QStringList &row : rows) {
        for (const QString &cell : row)
            length += cell.size() + 3;
        length += 2;
    }
    QString text;
    text.reserve(length);
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += QLatin1Char(',');
            text += quoteCell(row.at(i));
        }
        text += QStringLiteral("\r\n");
    }
    return ByteOrderMark + text.toUtf8();
}

Parsed read(const QByteArray &bytes)
{
    Parsed parsed;
    const QString text = QString::fromUtf8(bytes.startsWith(ByteOrderMark) ? bytes.mid(ByteOrderMark.size()) : bytes);
    const QChar separator = separatorOf(text);

    Record record;
    QString cell;
    int line = 1;
    record.line = 1;
    bool quoted = false;     // inside a quoted cell
    bool afterQuote = false; // a quoted cell has closed; only a separator or a row end may follow
    const auto endCell = [&] {
        // Stored as an empty text, not as NULL: the editor never writes NULL into a text it edits.
        record.cells << (cell.isNull() ? QStringLiteral("") : cell);
        cell = QString();
        afterQuote = false;
    };
    // line must already be raised when this runs, because the next record takes its starting line
    // from it.
    const auto endRecord = [&] {
        endCell();
        if (!blank(record.cells))
            parsed.records << record;
        record = Record();
        record.line = line;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A pair of quotes stands for one quote of the cell, and the second is skipped; a
                // lone quote closes the cell.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                // Only LF is counted inside a cell, so that a CR LF there counts as one line.
                if (c == QLatin1Char('\n'))
                    ++line;
                cell += c;
            }
            continue;
        }
        if (c == separator) {
            endCell();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++line;
            endRecord();
        } else if (afterQuote) {
            parsed.error = QStringLiteral("после закрывающей кавычки ожидался разделитель");
            parsed.errorLine = line;
            return parsed;
        } else if (c == QLatin1Char('"') && cell.isEmpty()) {
            // A quote opens a quoted cell only while the cell is still empty; in 5"x it is
            // ordinary text.
            quoted = true;
        } else {
            cell += c;
        }
    }
    if (quoted) {
        parsed.error = QStringLiteral("кавычка не закрыта до конца файла");
        // The line where the row starts is reported, for the counter has by now run on to the end
        // of the text.
        parsed.errorLine = record.line;
        return parsed;
    }
    // The last row may lack a line end. If the text does end with one, this makes a blank record,
    // which endRecord drops.
    endRecord();
    return parsed;
}

}
