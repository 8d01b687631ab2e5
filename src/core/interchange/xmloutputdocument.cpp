#include "core/interchange/xmloutputdocument.h"

#include "core/interchange/xmldocument.h"

#include "core/store/databaseerror.h"

#include <QSaveFile>

#include <libxml/encoding.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <algorithm>
#include <iconv.h>
#include <memory>

namespace {

const char *const Encoding = "windows-1251";

const xmlChar *utf8(const QByteArray &bytes)
{
    return reinterpret_cast<const xmlChar *>(bytes.constData());
}

// Text content escaped as an XML serializer of a tree writes it: the markup characters, and CR
// as a reference so that a reader gives it back instead of folding it into a line break.
QByteArray escapedText(const QByteArray &utf8Text)
{
    QByteArray out;
    out.reserve(utf8Text.size() + 16);
    for (const char c : utf8Text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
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

XmlOutputDocument::XmlOutputDocument(const QString &path)
    : m_path(path), m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw OperationError(QStringLiteral("Не удалось сохранить файл \"%1\": %2").arg(path, m_file.errorString()));
    // No encoder here: starting the document installs its own for the declared encoding, and
    // one given here as well would be replaced without being freed, once per export.
    xmlOutputBufferPtr out = xmlOutputBufferCreateIO(&XmlOutputDocument::writeOut, nullptr, this, nullptr);
    if (!out)
        fail(QStringLiteral("Не удалось сформировать документ XML в кодировке windows-1251"));
    m_writer = xmlNewTextWriter(out);
    if (!m_writer) {
        xmlOutputBufferClose(out);
        fail(QStringLiteral("Недостаточно памяти для построения документа XML"));
    }
    xmlTextWriterSetIndent(m_writer, 1);
    xmlTextWriterSetIndentString(m_writer, XmlDocument::xmlText("  "));
    check(xmlTextWriterStartDocument(m_writer, "1.0", Encoding, nullptr));
}

XmlOutputDocument::~XmlOutputDocument()
{
    if (m_writer)
        xmlFreeTextWriter(m_writer);
    // Not committed: the temporary file goes, and whatever was at the path stays.
    m_file.cancelWriting();
}

int XmlOutputDocument::writeOut(void *context, const char *bytes, int length)
{
    auto *self = static_cast<XmlOutputDocument *>(context);
    // Every LF the library writes is a line break of its own: a CR of a value goes out as
    // "&#13;", and a reader turns CR LF back into the LF the value held, so this loses nothing.
    QByteArray chunk;
    chunk.reserve(length + length / 16 + 2);
    for (int i = 0; i < length; ++i) {
        if (bytes[i] == '\n')
            chunk += '\r';
        chunk += bytes[i];
    }
    return self->m_file.write(chunk) == chunk.size() ? length : -1;
}

void XmlOutputDocument::check(int result)
{
    if (result < 0)
        fail(m_file.error() != QFileDevice::NoError
                 ? QStringLiteral("Не удалось сохранить файл \"%1\": %2").arg(m_path, m_file.errorString())
                 : QStringLiteral("Не удалось записать документ XML"));
}

void XmlOutputDocument::fail(const QString &why)
{
    throw OperationError(why);
}

void XmlOutputDocument::closeDownTo(Node element)
{
    while (!m_open.empty() && m_open.back() != element) {
        check(xmlTextWriterEndElement(m_writer));
        m_open.pop_back();
    }
    if (m_open.empty())
        fail(QStringLiteral("Элемент документа XML дописывается после того, как закрыт"));
}

XmlOutputDocument::Node XmlOutputDocument::addRoot(const QString &name)
{
    if (!m_open.empty())
        fail(QStringLiteral("У документа XML может быть только один корневой элемент"));
    check(xmlTextWriterStartElement(m_writer, utf8(name.toUtf8())));
    m_open.push_back(m_next);
    return m_next++;
}

XmlOutputDocument::Node XmlOutputDocument::addElement(Node parent, const QString &name)
{
    closeDownTo(parent);
    check(xmlTextWriterStartElement(m_writer, utf8(name.toUtf8())));
    m_open.push_back(m_next);
    return m_next++;
}

void XmlOutputDocument::setAttribute(Node element, const QString &name, const QString &value)
{
    if (m_open.empty() || m_open.back() != element)
        fail(QStringLiteral("Атрибут элемента документа XML пишется после его содержимого"));
    check(xmlTextWriterWriteAttribute(m_writer, utf8(name.toUtf8()), utf8(xmlText(value))));
}

void XmlOutputDocument::addText(Node element, const QString &text)
{
    closeDownTo(element);
    const QByteArray escaped = escapedText(xmlText(text));
    check(xmlTextWriterWriteRawLen(m_writer, utf8(escaped), int(escaped.size())));
}

bool XmlOutputDocument::isElementName(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QByteArray bytes = name.toUtf8();
    return xmlValidateNCName(utf8(bytes), 0) == 0 && encodableInWindows1251(name);
}

void XmlOutputDocument::commit()
{
    check(xmlTextWriterEndDocument(m_writer));
    m_open.clear();
    check(xmlTextWriterFlush(m_writer));
    xmlFreeTextWriter(m_writer);
    m_writer = nullptr;
    // The last buffered bytes reach the disk only now, and a failure of that last write (a full
    // disk) does not make the commit fail: the file would appear, empty or cut short.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError || !m_file.commit())
        fail(QStringLiteral("Не удалось сохранить файл \"%1\": %2").arg(m_path, m_file.errorString()));
}
