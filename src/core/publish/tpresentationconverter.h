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
    QString ConvertFile(const QString &path);

    // Saves a conversion's result as the runner and the browser read it: windows-1251, CR LF,
    // replacing an older file only once the new one is complete. Throws OperationError.
    static void saveText(const QString &path, const QString &text);

    // The blanking and trimming above, on a transformation's raw output.
    static QString trimmedOutput(const QString &output);

private:
    // text[from, to) with each CR LF, lone CR and lone LF written as CR LF.
    static QString withCrLf(const QString &text, qsizetype from, qsizetype to);
    QString convertBytes(const QByteArray &bytes, const char *encoding, const QString &url);

    _xsltStylesheet *m_sheet = nullptr;
};
