#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <string>
#include <vector>

// An XML document written straight to its file as it is built, windows-1251, one element per
// line indented by depth, CR LF line ends. Nothing of it is held in memory: elements are closed
// as soon as one is added to an ancestor, so a parent's attributes and children must come in
// document order. Names, values and texts come as UTF-8. The file appears at its path only on
// commit(); until then it is a temporary file beside it, dropped if the document is abandoned.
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

    Node addRoot(QByteArrayView name);
    // Closes every open element below parent, then opens a child of it. The name must be a valid
    // element name (see isElementName); it is not checked here.
    Node addElement(Node parent, QByteArrayView name);
    // On the element opened last, before any child or text of it. Attribute values and texts are
    // taken literally: no entity is interpreted. Control characters that XML 1.0 cannot carry
    // (all below 32 but TAB, LF and CR) are left out.
    void setAttribute(Node element, QByteArrayView name, QByteArrayView value);
    void addText(Node element, QByteArrayView text);

    // True when name can stand as an element name in the saved file: a valid XML name without a
    // colon, every character of it representable in windows-1251 (a character reference is not
    // allowed inside a name).
    static bool isElementName(const QString &name);

    // Closes every element and puts the finished file at its path. Throws OperationError.
    void commit();

    static const char *const Declaration;

private:
    struct OpenElement
    {
        Node node;
        std::string name;
        // The start tag is finished: no attribute may follow.
        bool hasContent;
    };

    void closeDownTo(Node element);
    void endElement();
    void finishStartTag();
    void indent(std::size_t depth);
    void writeOut(bool all);
    [[noreturn]] void fail(const QString &why);
    [[noreturn]] void failWrite();

    QString m_path;
    QSaveFile m_file;
    // UTF-8 not yet encoded, each line ended by LF alone.
    QByteArray m_pending;
    std::vector<OpenElement> m_open;
    // Whether a closing tag goes on a line of its own: not right after a text.
    bool m_closeOnOwnLine = true;
    Node m_next = 1;
};
