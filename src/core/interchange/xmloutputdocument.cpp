#include "xmloutputdocument.h"

#include "store/databaseerror.h"

#include <QSaveFile>

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <iconv.h>
#include <memory>

namespace {

const char *const Encoding = "windows-1251";

const xmlChar *utf8(const QByteArray &bytes)
{
    return reinterpret_cast<const xmlChar *>(bytes.constData());
}

XmlOutputDocument::Node checked(XmlOutputDocument::Node node)
{
    if (!node)
        throw OperationError(QStringLiteral("Недостаточно памяти для построения документа XML"));
    return node;
}

// XML 1.0 has no way to write the other control characters, not even as references; the
// library would put them out raw and leave a file no reader accepts. They carry nothing an author
// can see, so they are left out.
QByteArray xmlText(const QString &text)
{
    const auto allowed = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x20 || u == 0x09 || u == 0x0A || u == 0x0D) && u != 0xFFFE && u != 0xFFFF;
    };
    if (std::all_of(text.cbegin(), text.cend(), allowed))
        return text.toUtf8();
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (allowed(c))
            kept += c;
    return kept.toUtf8();
}

bool encodableInWindows1251(const QString &text)
{
    const iconv_t cd = iconv_open("WINDOWS-1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    QByteArray in = text.toUtf8();
    QByteArray out(in.size() + 1, '\0');
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    // Without //TRANSLIT a character the code page lacks stops the conversion.
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    return result != size_t(-1) && inLeft == 0;
}

}

const char *const XmlOutputDocument::Declaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

XmlOutputDocument::XmlOutputDocument()
    : m_doc(xmlNewDoc(BAD_CAST "1.0"))
{
    if (!m_doc)
        throw OperationError(QStringLiteral("Недостаточно памяти для построения документа XML"));
    m_doc->encoding = xmlStrdup(BAD_CAST Encoding);
}

XmlOutputDocument::~XmlOutputDocument()
{
    xmlFreeDoc(m_doc);
}

XmlOutputDocument::Node XmlOutputDocument::addRoot(const QString &name)
{
    Node root = checked(xmlNewDocNode(m_doc, nullptr, utf8(name.toUtf8()), nullptr));
    xmlDocSetRootElement(m_doc, root);
    return root;
}

XmlOutputDocument::Node XmlOutputDocument::addElement(Node parent, const QString &name)
{
    // No content here: xmlNewChild would read entity references in it.
    return checked(xmlNewChild(parent, nullptr, utf8(name.toUtf8()), nullptr));
}

void XmlOutputDocument::setAttribute(Node element, const QString &name, const QString &value)
{
    if (!xmlSetProp(element, utf8(name.toUtf8()), utf8(xmlText(value))))
        throw OperationError(QStringLiteral("Недостаточно памяти для построения документа XML"));
}

void XmlOutputDocument::addText(Node element, const QString &text)
{
    const QByteArray bytes = xmlText(text);
    xmlNodeAddContentLen(element, utf8(bytes), bytes.size());
}

bool XmlOutputDocument::isElementName(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QByteArray bytes = name.toUtf8();
    return xmlValidateNCName(utf8(bytes), 0) == 0 && encodableInWindows1251(name);
}

QByteArray XmlOutputDocument::layout() const
{
    xmlChar *buffer = nullptr;
    int size = 0;
    // Format mode puts each element on its own line indented by depth, but leaves elements with
    // text alone, so no layout whitespace gets into a value.
    xmlDocDumpFormatMemoryEnc(m_doc, &buffer, &size, Encoding, 1);
    if (!buffer)
        throw OperationError(QStringLiteral("Не удалось сформировать документ XML в кодировке windows-1251"));
    const std::unique_ptr<xmlChar, decltype(xmlFree)> owner(buffer, xmlFree);
    QByteArray text(reinterpret_cast<const char *>(buffer), size);

    // The declaration is ours, whatever spelling the library gives it.
    const qsizetype firstBreak = text.indexOf('\n');
    text = QByteArray(Declaration) + (firstBreak < 0 ? QByteArray("\n") : text.mid(firstBreak));

    // Every LF in the output is a line break of its own: the library writes a CR of a value as
    // "&#13;", and a reader turns CR LF back into the LF the value held, so this loses nothing.
    text.replace("\n", "\r\n");
    return text;
}

void XmlOutputDocument::save(const QString &path) const
{
    const QByteArray bytes = layout();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw OperationError(QStringLiteral("Не удалось сохранить файл \"%1\": %2").arg(path, file.errorString()));
}
