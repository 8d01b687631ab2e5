#pragma once

#include <QString>

struct _xsltStylesheet;

// One compiled style sheet of the program's resources, turning test documents into text: the
// web runner's classes and the report. The sheet is read from the resource in memory and compiled
// once, so nothing is written beside the executable, which may be read-only once installed.
class TPresentationConverter
{
public:
    // The style sheet stored under that resource name ("TRANSFORMCOMPARER_XSL", "REPORT_XSL").
    // Throws OperationError when there is no such resource or it does not compile.
    explicit TPresentationConverter(const QString &resourceName);
    ~TPresentationConverter();
    TPresentationConverter(const TPresentationConverter &) = delete;
    TPresentationConverter &operator=(const TPresentationConverter &) = delete;

    // Transforms one document given as text; its encoding declaration is not looked at, as the
    // text has been decoded already. The first and the last line of the result are blanked, the
    // lines joined with CR LF and the whole trimmed of blanks and control characters: the sheets
    // open and close their output with lines that the files must not carry. Throws OperationError
    // with libxml2's or libxslt's own message when the document cannot be read or transformed.
    QString Convert(const QString &xml);
    // The same for a document file, read in the encoding it declares. Throws OperationError also
    // when the file cannot be read.
    QString convertFile(const QString &path);

    // ConvertFile saved as the runner and the browser read it: windows-1251, CR LF, replacing an
    // older file only once the new one is complete. The result never becomes a QString on the way:
    // a report runs to many times its document's size. Throws OperationError.
    void convertFileTo(const QString &xmlPath, const QString &outPath);

    // The blanking and trimming above, on a transformation's raw output.
    static QString trimmedOutput(const QString &output);

private:
    // text[from, to) with each CR LF, lone CR and lone LF written as CR LF.
    static QString withCrLf(const QString &text, qsizetype from, qsizetype to);
    // The transformation's output as UTF-8, the trees already freed. A view on libxml2's own
    // buffer, which it keeps alive: a report's text is not copied once more to be held.
    struct Output;
    Output transform(const QByteArray &bytes, const char *encoding, const QString &url);
    static QByteArray readFile(const QString &path);

    _xsltStylesheet *m_sheet = nullptr;
};
