#include "core/publish/tpresentationconverter.h"

#include "core/platform/windows1251.h"
#include "core/store/databaseerror.h"

#include <QFile>
#include <QFileInfo>

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <memory>
#include <mutex>

namespace {

// Collects what libxml2 and libxslt report while one lives, instead of their printing it to
// standard error, so the person sees the libraries' own words in the error box.
class LibraryMessages
{
public:
    LibraryMessages()
        : m_xml(xmlGenericError), m_xmlContext(xmlGenericErrorContext), m_xslt(xsltGenericError),
          m_xsltContext(xsltGenericErrorContext)
    {
        xmlSetGenericErrorFunc(this, &LibraryMessages::collect);
        xsltSetGenericErrorFunc(this, &LibraryMessages::collect);
    }
    ~LibraryMessages()
    {
        xmlSetGenericErrorFunc(m_xmlContext, m_xml);
        xsltSetGenericErrorFunc(m_xsltContext, m_xslt);
    }
    LibraryMessages(const LibraryMessages &) = delete;
    LibraryMessages &operator=(const LibraryMessages &) = delete;

    // The collected messages, or fallback when the libraries said nothing.
    QString text(const QString &fallback) const
    {
        const QString said = m_text.trimmed();
        return said.isEmpty() ? fallback : said;
    }

private:
    static void collect(void *context, const char *format, ...)
    {
        char buffer[2048];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        static_cast<LibraryMessages *>(context)->m_text += QString::fromUtf8(buffer);
    }

    xmlGenericErrorFunc m_xml;
    void *m_xmlContext;
    xmlGenericErrorFunc m_xslt;
    void *m_xsltContext;
    QString m_text;
};

void registerExtensions()
{
    static std::once_flag once;
    std::call_once(once, [] { exsltRegisterAll(); });
}

// Our sheets need none of this; a sheet or a document must not reach the disk or the network
// through document() or extension elements.
struct SecurityPrefs
{
    SecurityPrefs() : prefs(xsltNewSecurityPrefs())
    {
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_FILE, xsltSecurityForbid);
    }
    ~SecurityPrefs() { xsltFreeSecurityPrefs(prefs); }
    SecurityPrefs(const SecurityPrefs &) = delete;
    SecurityPrefs &operator=(const SecurityPrefs &) = delete;
    xsltSecurityPrefsPtr prefs;
};

// No external entities, no DTD, nothing from the network.
constexpr int ReadOptions = XML_PARSE_NONET;
// A sheet's CDATA sections read as plain text, as libxslt reads a sheet from a file. Kept as
// sections, each one an xsl:text writes lands in the result as a node of its own that is then
// merged into the text before it by copying that whole text, which makes text output quadratic.
constexpr int SheetReadOptions = ReadOptions | XML_PARSE_NOCDATA;

// Blanking the first and the last line leaves what lies between the first line end and the start
// of the last line. Trimming then takes every line end and blank at its edges, so it can come
// before the line ends are made CR LF. The same on UTF-16 and on UTF-8, whose multi-byte
// characters never hold a byte up to the space character.
unsigned codeOf(QChar c)
{
    return c.unicode();
}

unsigned codeOf(char c)
{
    return static_cast<unsigned char>(c);
}

template <typename Char>
std::pair<qsizetype, qsizetype> trimmedRange(const Char *chars, qsizetype size)
{
    auto code = [](Char c) { return codeOf(c); };
    auto isLineEnd = [&](Char c) { return code(c) == '\r' || code(c) == '\n'; };
    qsizetype from = 0;
    while (from < size && !isLineEnd(chars[from]))
        ++from;
    qsizetype to = size;
    while (to > from && !isLineEnd(chars[to - 1]))
        --to;
    // Blanks and control characters alike: everything up to the space character.
    while (from < to && code(chars[from]) <= ' ')
        ++from;
    while (to > from && code(chars[to - 1]) <= ' ')
        --to;
    return {from, to};
}

struct DocFree
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

}

struct TPresentationConverter::Output
{
    std::unique_ptr<xmlChar, void (*)(void *)> buffer{nullptr, xmlFree};
    int length = 0;

    const char *data() const { return reinterpret_cast<const char *>(buffer.get()); }
    QString text() const { return QString::fromUtf8(data(), length); }
};

TPresentationConverter::TPresentationConverter(const QString &resourceName)
{
    registerExtensions();
    QFile resource(QStringLiteral(":/") + resourceName);
    if (!resource.open(QIODevice::ReadOnly))
        throw OperationError(QStringLiteral("Ресурс \"%1\" не найден").arg(resourceName));
    const QByteArray sheet = resource.readAll();

    LibraryMessages messages;
    xmlDoc *doc = xmlReadMemory(sheet.constData(), static_cast<int>(sheet.size()), "resource.xsl", nullptr, SheetReadOptions);
    if (!doc)
        throw OperationError(messages.text(QStringLiteral("Ресурс \"%1\" не читается как XML").arg(resourceName)));
    m_sheet = xsltParseStylesheetDoc(doc); // takes the document, also on failure
    if (!m_sheet || m_sheet->errors > 0) {
        if (m_sheet)
            xsltFreeStylesheet(m_sheet);
        else
            xmlFreeDoc(doc);
        m_sheet = nullptr;
        throw OperationError(messages.text(QStringLiteral("Ресурс \"%1\" не компилируется").arg(resourceName)));
    }
}

TPresentationConverter::~TPresentationConverter()
{
    if (m_sheet)
        xsltFreeStylesheet(m_sheet);
}

QString TPresentationConverter::Convert(const QString &xml)
{
    // The text is decoded already: its declaration (windows-1251) must not decode it again.
    return trimmedOutput(transform(xml.toUtf8(), "UTF-8", QStringLiteral("test.xml")).text());
}

QByteArray TPresentationConverter::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw OperationError(QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(path, file.errorString()));
    return file.readAll();
}

QString TPresentationConverter::convertFile(const QString &path)
{
    return trimmedOutput(transform(readFile(path), nullptr, QFileInfo(path).fileName()).text());
}

void TPresentationConverter::convertFileTo(const QString &xmlPath, const QString &outPath)
{
    const Output output = transform(readFile(xmlPath), nullptr, QFileInfo(xmlPath).fileName());
    const auto [from, to] = trimmedRange(output.data(), output.length);
    // Saved as lines: each one, the last too, followed by CR LF.
    QByteArray content = Windows1251::encodeUtf8Lines(output.data() + from, to - from);
    content.append("\r\n");
    QString error;
    if (!Windows1251::writeBytes(outPath, content, &error))
        throw OperationError(error);
}

TPresentationConverter::Output TPresentationConverter::transform(const QByteArray &bytes, const char *encoding, const QString &url)
{
    LibraryMessages messages;
    const QByteArray name = url.toUtf8();
    DocPtr input(xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), name.constData(), encoding, ReadOptions));
    if (!input)
        throw OperationError(messages.text(QStringLiteral("Документ не читается как XML")));

    SecurityPrefs security;
    std::unique_ptr<xsltTransformContext, void (*)(xsltTransformContextPtr)> context(
        xsltNewTransformContext(m_sheet, input.get()), &xsltFreeTransformContext);
    if (!context)
        throw OperationError(messages.text(QStringLiteral("Не удалось начать преобразование")));
    xsltSetCtxtSecurityPrefs(security.prefs, context.get());
    DocPtr result(xsltApplyStylesheetUser(m_sheet, input.get(), nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state != XSLT_STATE_OK)
        throw OperationError(messages.text(QStringLiteral("Преобразование не удалось")));

    Output output;
    xmlChar *text = nullptr;
    const int failed = xsltSaveResultToString(&text, &output.length, result.get(), m_sheet);
    output.buffer.reset(text);
    if (failed != 0)
        throw OperationError(messages.text(QStringLiteral("Не удалось получить результат преобразования")));
    // A report is many times the size of its document: the trees go before its text is encoded.
    result.reset();
    context.reset();
    input.reset();
    return output;
}

QString TPresentationConverter::trimmedOutput(const QString &output)
{
    const auto [from, to] = trimmedRange(output.constData(), output.size());
    return withCrLf(output, from, to);
}

QString TPresentationConverter::withCrLf(const QString &text, qsizetype from, qsizetype to)
{
    // Counted first, so that a text whose line ends are CR LF already is not copied, and any
    // other is written once into a string of its final size.
    const QChar *chars = text.constData();
    qsizetype lone = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (chars[i] == QLatin1Char('\r') && i + 1 < to && chars[i + 1] == QLatin1Char('\n'))
            ++i;
        else if (chars[i] == QLatin1Char('\r') || chars[i] == QLatin1Char('\n'))
            ++lone;
    }
    if (lone == 0)
        return text.mid(from, to - from);

    QString out(to - from + lone, Qt::Uninitialized);
    QChar *write = out.data();
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = chars[i];
        if (c == QLatin1Char('\r') && i + 1 < to && chars[i + 1] == QLatin1Char('\n')) {
            *write++ = c;
            *write++ = chars[++i];
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            *write++ = QLatin1Char('\r');
            *write++ = QLatin1Char('\n');
        } else {
            *write++ = c;
        }
    }
    return out;
}
