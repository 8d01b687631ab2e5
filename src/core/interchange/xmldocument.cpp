#include "xmldocument.h"

#include "store/databaseerror.h"

#include <QFile>
#include <QFileInfo>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>

#include <memory>

namespace {

// The first error libxml2 reports while one document is parsed; nothing reaches stderr.
struct ParseErrors
{
    bool seen = false;
    int line = 0;
    QString message;
};

void collectError(void *context, xmlErrorPtr error)
{
    auto *errors = static_cast<ParseErrors *>(context);
    if (error == nullptr || error->level < XML_ERR_ERROR || errors->seen)
        return;
    errors->seen = true;
    errors->line = error->line;
    errors->message = QString::fromUtf8(error->message ? error->message : "").trimmed();
}

void ignoreGenericError(void *, const char *, ...) {}

// Nothing outside the document is ever read, whatever the document asks for.
xmlParserInputPtr refuseExternal(const char *, const char *, xmlParserCtxtPtr)
{
    return nullptr;
}

// Swaps libxml2's process-wide handlers for the length of one parse and puts the old ones back.
class ParseHandlers
{
public:
    explicit ParseHandlers(ParseErrors &errors)
        : m_structured(xmlStructuredError), m_structuredContext(xmlStructuredErrorContext),
          m_generic(xmlGenericError), m_genericContext(xmlGenericErrorContext),
          m_loader(xmlGetExternalEntityLoader())
    {
        xmlSetStructuredErrorFunc(&errors, collectError);
        xmlSetGenericErrorFunc(nullptr, ignoreGenericError);
        xmlSetExternalEntityLoader(refuseExternal);
    }
    ~ParseHandlers()
    {
        xmlSetExternalEntityLoader(m_loader);
        xmlSetGenericErrorFunc(m_genericContext, m_generic);
        xmlSetStructuredErrorFunc(m_structuredContext, m_structured);
    }
    ParseHandlers(const ParseHandlers &) = delete;
    ParseHandlers &operator=(const ParseHandlers &) = delete;

private:
    xmlStructuredErrorFunc m_structured;
    void *m_structuredContext;
    xmlGenericErrorFunc m_generic;
    void *m_genericContext;
    xmlExternalEntityLoader m_loader;
};

struct ContextFree
{
    void operator()(xmlParserCtxtPtr p) const { xmlFreeParserCtxt(p); }
    void operator()(xmlXPathContextPtr p) const { xmlXPathFreeContext(p); }
    void operator()(xmlXPathObjectPtr p) const { xmlXPathFreeObject(p); }
};

QString fromXml(const xmlChar *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

void appendText(xmlNodePtr node, QString &out)
{
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            out += fromXml(child->content);
        else if (child->type == XML_ELEMENT_NODE)
            appendText(child, out);
    }
}

}

XmlDocument XmlDocument::load(const QString &path)
{
    QFile file(path);
    if (!QFileInfo::exists(path))
        throw OperationError(QStringLiteral("Файл не найден: %1").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw OperationError(QStringLiteral("Не удалось открыть файл %1: %2").arg(path, file.errorString()));
    // Read here rather than by libxml2, so that the parser has no file of its own to open.
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        throw OperationError(QStringLiteral("Файл пуст: %1").arg(path));

    xmlInitParser();
    ParseErrors errors;
    xmlDocPtr doc = nullptr;
    {
        ParseHandlers handlers(errors);
        std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
        if (!context)
            throw OperationError(QStringLiteral("Не удалось подготовить разбор документа XML"));
        // Never XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_HUGE: each would let the
        // document reach files or grow without bound.
        doc = xmlCtxtReadMemory(context.get(), bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    }
    if (doc == nullptr) {
        if (errors.seen)
            throw OperationError(QStringLiteral("Ошибка в документе XML %1, строка %2: %3")
                                     .arg(path)
                                     .arg(errors.line)
                                     .arg(errors.message));
        throw OperationError(QStringLiteral("Документ XML %1 не удалось прочитать").arg(path));
    }
    XmlDocument document(doc);
    if (doc->intSubset != nullptr || doc->extSubset != nullptr)
        throw OperationError(
            QStringLiteral("Документ XML %1 содержит объявление DOCTYPE, которого в документе теста быть не может; "
                           "сущности и DTD не читаются")
                .arg(path));
    return document;
}

XmlDocument::XmlDocument(XmlDocument &&other) noexcept : m_doc(other.m_doc)
{
    other.m_doc = nullptr;
}

XmlDocument &XmlDocument::operator=(XmlDocument &&other) noexcept
{
    std::swap(m_doc, other.m_doc);
    return *this;
}

XmlDocument::~XmlDocument()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
}

xmlNodePtr XmlDocument::root() const
{
    return xmlDocGetRootElement(m_doc);
}

QList<xmlNodePtr> XmlDocument::select(const char *expression, xmlNodePtr context) const
{
    std::unique_ptr<xmlXPathContext, ContextFree> xpath(xmlXPathNewContext(m_doc));
    if (!xpath)
        throw OperationError(QStringLiteral("Не удалось подготовить выборку из документа XML"));
    if (context)
        xpath->node = context;
    std::unique_ptr<xmlXPathObject, ContextFree> result(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(expression), xpath.get()));
    if (!result)
        throw OperationError(QStringLiteral("Ошибка выборки \"%1\" из документа XML").arg(QLatin1String(expression)));
    QList<xmlNodePtr> nodes;
    if (result->type == XPATH_NODESET && result->nodesetval) {
        nodes.reserve(result->nodesetval->nodeNr);
        for (int i = 0; i < result->nodesetval->nodeNr; ++i)
            nodes << result->nodesetval->nodeTab[i];
    }
    return nodes;
}

xmlNodePtr XmlDocument::selectFirst(const char *expression, xmlNodePtr context) const
{
    const QList<xmlNodePtr> nodes = select(expression, context);
    return nodes.isEmpty() ? nullptr : nodes.first();
}

QList<xmlNodePtr> XmlDocument::childElements(xmlNodePtr node)
{
    QList<xmlNodePtr> children;
    for (xmlNodePtr child = node ? node->children : nullptr; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            children << child;
    }
    return children;
}

QString XmlDocument::name(xmlNodePtr node)
{
    return fromXml(node->name);
}

bool XmlDocument::isNamed(xmlNodePtr node, const char *wanted)
{
    return name(node).compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

bool XmlDocument::hasAttribute(xmlNodePtr node, const char *attributeName)
{
    return xmlHasProp(node, reinterpret_cast<const xmlChar *>(attributeName)) != nullptr;
}

QString XmlDocument::attribute(xmlNodePtr node, const char *attributeName)
{
    xmlChar *value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar *>(attributeName));
    if (value == nullptr)
        return QStringLiteral("");
    const QString result = fromXml(value);
    xmlFree(value);
    return result;
}

QString XmlDocument::text(xmlNodePtr node)
{
    QString out = QStringLiteral("");
    appendText(node, out);
    return out;
}
