#include "core/publish/tpresentationconverter.h"

#include "core/platform/windows1251.h"
#include "core/store/databaseerror.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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

struct DocFree
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

}

TPresentationConverter::TPresentationConverter(const QString &resourceName)
{
    registerExtensions();
    QFile resource(QStringLiteral(":/") + resourceName);
    if (!resource.open(QIODevice::ReadOnly))
        throw OperationError(QStringLiteral("Ресурс \"%1\" не найден").arg(resourceName));
    const QByteArray sheet = resource.readAll();

    LibraryMessages messages;
    xmlDoc *doc = xmlReadMemory(sheet.constData(), static_cast<int>(sheet.size()), "resource.xsl", nullptr, ReadOptions);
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
    return convertBytes(xml.toUtf8(), "UTF-8", QStringLiteral("test.xml"));
}

QString TPresentationConverter::ConvertFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw OperationError(QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(path, file.errorString()));
    return convertBytes(file.readAll(), nullptr, QFileInfo(path).fileName());
}

void TPresentationConverter::saveText(const QString &path, const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QString error;
    if (!Windows1251::writeLines(path, text.split(lineEnd), &error))
        throw OperationError(error);
}

QString TPresentationConverter::convertBytes(const QByteArray &bytes, const char *encoding, const QString &url)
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

    xmlChar *text = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&text, &length, result.get(), m_sheet) != 0)
        throw OperationError(messages.text(QStringLiteral("Не удалось получить результат преобразования")));
    const QString output = QString::fromUtf8(reinterpret_cast<const char *>(text), length);
    xmlFree(text);
    return trimmedOutput(output);
}

QString TPresentationConverter::trimmedOutput(const QString &output)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = output.split(lineEnd);
    lines.first().clear();
    lines.last().clear();
    QString joined = lines.join(QStringLiteral("\r\n"));
    // Blanks and control characters alike: everything up to the space character.
    qsizetype from = 0;
    while (from < joined.size() && joined.at(from).unicode() <= ' ')
        ++from;
    qsizetype to = joined.size();
    while (to > from && joined.at(to - 1).unicode() <= ' ')
        --to;
    return joined.mid(from, to - from);
}
