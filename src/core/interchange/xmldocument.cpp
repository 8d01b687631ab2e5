/*
 * Silences libxml2's generic error output for a scope and turns its nodes into Qt lists and
 * strings. The lookups by name filter what childElements returns, so they share its document order
 * and its tolerance of a null node. The node pointers handed out still belong to the libxml2 tree
 * and die with it.
 */
#include "core/interchange/xmldocument.h"

namespace {

void ignoreGenericError(void *, const char *, ...) {}

}

LibxmlGenericErrorsMuted::LibxmlGenericErrorsMuted()
    : m_handler(xmlGenericError), m_context(xmlGenericErrorContext)
{
    // A null handler would bring back libxml2's default printing, so a function that does nothing
    // is installed.
    xmlSetGenericErrorFunc(nullptr, ignoreGenericError);
}

LibxmlGenericErrorsMuted::~LibxmlGenericErrorsMuted()
{
    // Puts back the saved pair, so nested objects must be destroyed in reverse order.
    xmlSetGenericErrorFunc(m_context, m_handler);
}

namespace XmlDocument {

namespace {

QString fromXml(const xmlChar *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

// Recurses depth first, keeping document order: x, then a child element holding y, then z gives
// "xyz".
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

QList<xmlNodePtr> childElements(xmlNodePtr node)
{
    QList<xmlNodePtr> children;
    for (xmlNodePtr child = node ? node->children : nullptr; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            children << child;
    }
    return children;
}

QList<xmlNodePtr> childrenNamed(xmlNodePtr node, const char *wanted)
{
    QList<xmlNodePtr> children;
    for (const xmlNodePtr child : childElements(node)) {
        if (name(child) == QLatin1String(wanted))
            children << child;
    }
    return children;
}

xmlNodePtr firstChildNamed(xmlNodePtr node, const char *wanted)
{
    for (const xmlNodePtr child : childElements(node)) {
        if (name(child) == QLatin1String(wanted))
            return child;
    }
    return nullptr;
}

QString name(xmlNodePtr node)
{
    return fromXml(node->name);
}

bool isNamed(xmlNodePtr node, const char *wanted)
{
    return name(node).compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

bool hasAttribute(xmlNodePtr node, const char *attributeName)
{
    return xmlHasProp(node, xmlText(attributeName)) != nullptr;
}

QString attribute(xmlNodePtr node, const char *attributeName)
{
    xmlChar *value = xmlGetNoNsProp(node, xmlText(attributeName));
    if (value == nullptr)
        return QStringLiteral("");
    const QString result = fromXml(value);
    // libxml2 allocated this copy, so its own xmlFree releases it, after the conversion.
    xmlFree(value);
    return result;
}

QString text(xmlNodePtr node)
{
    QString out = QStringLiteral("");
    appendText(node, out);
    return out;
}

}
