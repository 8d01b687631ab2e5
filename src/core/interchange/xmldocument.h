#pragma once

#include <QList>
#include <QString>

#include <libxml/tree.h>

// A test document read into memory, and the few ways the import looks into it. It owns the
// libxml2 tree and frees it with itself; node pointers stay valid for its lifetime.
class XmlDocument
{
public:
    // Reads and parses the file. Never loads anything but the file itself: no network, no
    // external entities, no DTD; entities are not substituted and their expansion stays within
    // libxml2's default limits. A document with a DOCTYPE is refused, since the test format has
    // none and one could only smuggle entities in. Throws OperationError naming the problem
    // (with libxml2's line and message for a parse error).
    static XmlDocument load(const QString &path);

    XmlDocument(XmlDocument &&other) noexcept;
    XmlDocument &operator=(XmlDocument &&other) noexcept;
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;
    ~XmlDocument();

    xmlNodePtr root() const;

    // The nodes a path expression selects, in document order; relative to context when given.
    QList<xmlNodePtr> select(const char *expression, xmlNodePtr context = nullptr) const;
    // The first of them, or nullptr.
    xmlNodePtr selectFirst(const char *expression, xmlNodePtr context = nullptr) const;

    // Child elements; comments, text and processing instructions are no items of the test.
    static QList<xmlNodePtr> childElements(xmlNodePtr node);
    static QString name(xmlNodePtr node);
    // Whether the node's element name is this one, letter case aside.
    static bool isNamed(xmlNodePtr node, const char *name);
    static bool hasAttribute(xmlNodePtr node, const char *name);
    // An absent attribute reads as an empty text.
    static QString attribute(xmlNodePtr node, const char *name);
    // The text content of the element and its descendants. Entity references are left out: the
    // document has none that a reader could trust.
    static QString text(xmlNodePtr node);

private:
    explicit XmlDocument(xmlDocPtr doc) : m_doc(doc) {}
    xmlDocPtr m_doc = nullptr;
};
