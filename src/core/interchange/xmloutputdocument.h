#pragma once

#include "core/interchange/xmldocument.h"

#include <QSaveFile>
#include <QString>

#include <vector>

struct _xmlTextWriter;

// An XML document written straight to its file as it is built, windows-1251, one element per
// line indented by depth, CR LF line ends. Nothing of it is held in memory: elements are closed
// as soon as one is added to an ancestor, so a parent's attributes and children must come in
// document order. The file appears at its path only on commit(); until then it is a temporary
// file beside it, dropped if the document is abandoned.
class XmlOutputDocument
{
public:
    // An element, valid while it is open.
    using Node = int;

    // Starts the temporary file and writes the declaration. Throws OperationError.
    explicit XmlOutputDocument(const QString &path);
    ~XmlOutputDocument();
    XmlOutputDocument(const XmlOutputDocument &) = delete;
    XmlOutputDocument &operator=(const XmlOutputDocument &) = delete;

    Node addRoot(const QString &name);
    // Closes every open element below parent, then opens a child of it. The name must be a valid
    // element name (see isElementName); it is not checked here.
    Node addElement(Node parent, const QString &name);
    // On the element opened last, before any child or text of it. Attribute values and texts are
    // taken literally: no entity is interpreted. Control characters that XML 1.0 cannot carry
    // (all below 32 but TAB, LF and CR) are left out.
    void setAttribute(Node element, const QString &name, const QString &value);
    void addText(Node element, const QString &text);

    // True when name can stand as an element name in the saved file: a valid XML name without a
    // colon, every character of it representable in windows-1251 (a character reference is not
    // allowed inside a name).
    static bool isElementName(const QString &name);

    // Closes every element and puts the finished file at its path. Throws OperationError.
    void commit();

    static const char *const Declaration;

private:
    void closeDownTo(Node element);
    void check(int result);
    [[noreturn]] void fail(const QString &why);
    static int writeOut(void *context, const char *bytes, int length);

    QString m_path;
    QSaveFile m_file;
    LibxmlGenericErrorsMuted m_quiet;
    _xmlTextWriter *m_writer = nullptr;
    std::vector<Node> m_open;
    Node m_next = 1;
};
