#pragma once

#include <QByteArray>
#include <QString>

struct _xmlDoc;
struct _xmlNode;

// An XML document built in memory and written once, as a windows-1251 file laid out one element
// per line. Owns the libxml2 document; names and texts go in as QString and are escaped by
// libxml2 on output, so values may hold markup characters, line breaks and characters that
// windows-1251 lacks (those come out as numeric character references).
class XmlOutputDocument
{
public:
    using Node = _xmlNode *;

    XmlOutputDocument();
    ~XmlOutputDocument();
    XmlOutputDocument(const XmlOutputDocument &) = delete;
    XmlOutputDocument &operator=(const XmlOutputDocument &) = delete;

    Node addRoot(const QString &name);
    // The name must be a valid element name (see isElementName); it is not checked here.
    Node addElement(Node parent, const QString &name);
    // Attribute values and texts are taken literally: no entity is interpreted. Control
    // characters that XML 1.0 cannot carry (all below 32 but TAB, LF and CR) are left out.
    void setAttribute(Node element, const QString &name, const QString &value);
    void addText(Node element, const QString &text);

    // True when name can stand as an element name in the saved file: a valid XML name without a
    // colon, every character of it representable in windows-1251 (a character reference is not
    // allowed inside a name).
    static bool isElementName(const QString &name);

    // The file's bytes: the declaration line, then the elements one per line indented by depth,
    // CR LF line ends throughout, windows-1251.
    QByteArray layout() const;

    // Writes layout() under a temporary name beside path and renames it to path only when all
    // of it is written; on failure neither a new nor a partial file is left at path. Throws
    // OperationError.
    void save(const QString &path) const;

    static const char *const Declaration;

private:
    _xmlDoc *m_doc;
};
