#pragma once

#include <QList>
#include <QString>

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

// While one lives, libxml2 prints nothing of its own to standard error ("I/O error : write
// error"): every failure reaches the person once, in the program's own words.
class LibxmlGenericErrorsMuted
{
public:
    LibxmlGenericErrorsMuted();
    ~LibxmlGenericErrorsMuted();
    LibxmlGenericErrorsMuted(const LibxmlGenericErrorsMuted &) = delete;
    LibxmlGenericErrorsMuted &operator=(const LibxmlGenericErrorsMuted &) = delete;

private:
    xmlGenericErrorFunc m_handler;
    void *m_context;
};

// The few ways the import looks into a part of a test document: element names, attributes,
// children and text of libxml2 nodes.
namespace XmlDocument {

// An ASCII name or value as libxml2 takes it; its own BAD_CAST is a C cast.
inline const xmlChar *xmlText(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

// Child elements; comments, text and processing instructions are no items of the test.
QList<xmlNodePtr> childElements(xmlNodePtr node);
// Child elements with exactly this name, and the first of them (or nullptr).
QList<xmlNodePtr> childrenNamed(xmlNodePtr node, const char *name);
xmlNodePtr firstChildNamed(xmlNodePtr node, const char *name);
QString name(xmlNodePtr node);
// Whether the node's element name is this one, letter case aside.
bool isNamed(xmlNodePtr node, const char *name);
bool hasAttribute(xmlNodePtr node, const char *name);
// An absent attribute reads as an empty text.
QString attribute(xmlNodePtr node, const char *name);
// The text content of the element and its descendants. Entity references are left out: the
// document has none that a reader could trust.
QString text(xmlNodePtr node);

}
