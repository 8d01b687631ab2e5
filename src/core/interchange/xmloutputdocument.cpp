#include "core/interchange/xmloutputdocument.h"

#include "core/platform/windows1251.h"
#include "core/store/databaseerror.h"

#include <libxml/tree.h>

#include <array>

namespace {

// Encoded and written in pieces of about this size: large enough that a write costs little, small
// enough that a piece and its encoded bytes stay in the processor's cache.
constexpr qsizetype PieceSize = 32 * 1024;

enum class Context { Attribute, Text };

// What a byte of a value is written as, or nullptr to write it as it is. In a text the markup
// characters are escaped, and CR is a reference so that a reader gives it back instead of folding
// it into a line break; in an attribute the quote and every line-layout character are references
// too, or a reader would fold them into spaces. XML 1.0 has no way to write the other control
// characters, not even as references; they carry nothing an author can see, so they are left out
// (an empty replacement). U+FFFE and U+FFFF, which XML lacks too, the engine never gives out: it
// reads them as U+FFFD.
using Replacements = std::array<const char *, 256>;

Replacements replacementsFor(Context context)
{
    Replacements table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = "";
    table['&'] = "&amp;";
    table['<'] = "&lt;";
    table['>'] = "&gt;";
    table['\r'] = "&#13;";
    if (context == Context::Attribute) {
        table['"'] = "&quot;";
        table['\n'] = "&#10;";
        table['\t'] = "&#9;";
    } else {
        table['\n'] = nullptr;
        table['\t'] = nullptr;
    }
    return table;
}

const Replacements &replacements(Context context)
{
    static const Replacements attribute = replacementsFor(Context::Attribute);
    static const Replacements text = replacementsFor(Context::Text);
    return context == Context::Attribute ? attribute : text;
}

// The character a UTF-8 sequence at p stands for, read the way the database engine reads its
// text, so that a value comes out as the engine gives it to any other reader: a lead byte takes
// every continuation byte after it, a stray continuation byte stands for itself, and an overlong
// form, a surrogate, U+FFFE and U+FFFF stand for U+FFFD. Moves p past the sequence; wellFormed
// tells whether its bytes are that character's own UTF-8.
char32_t engineCharacter(const char *&p, const char *end, bool &wellFormed)
{
    const char *const start = p;
    char32_t c = static_cast<unsigned char>(*p++);
    wellFormed = false;
    if (c < 0xC0)
        return c;
    const int length = c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF8 ? 4 : 0;
    static constexpr unsigned char leadBits[] = {
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
        0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
    };
    c = leadBits[c - 0xC0];
    while (p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80)
        c = (c << 6) + (static_cast<unsigned char>(*p++) & 0x3F);
    if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE)
        return 0xFFFD;
    // Beyond the last plane the engine keeps only what a surrogate pair can carry.
    if (c > 0x10FFFF)
        return 0x10000 + (((c - 0x10000) >> 10 & 0x3FF) << 10) + (c & 0x3FF);
    const int shortest = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    wellFormed = p - start == length && length == shortest;
    return c;
}

void appendUtf8(QByteArray &out, char32_t c)
{
    const QString text = QString::fromUcs4(&c, 1);
    out.append(text.toUtf8());
}

void appendEscaped(QByteArray &out, QByteArrayView value, Context context)
{
    const Replacements &table = replacements(context);
    const char *p = value.data();
    const char *const end = p + value.size();
    const char *run = p;
    while (p < end) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x80) {
            const char *start = p;
            bool wellFormed = false;
            const char32_t character = engineCharacter(p, end, wellFormed);
            // A well-formed sequence stays in the run as it is.
            if (wellFormed)
                continue;
            out.append(run, start - run);
            appendUtf8(out, character);
            run = p;
        } else if (const char *replacement = table[c]) {
            out.append(run, p - run);
            out.append(replacement);
            run = ++p;
        } else {
            ++p;
        }
    }
    out.append(run, p - run);
}

}

const char *const XmlOutputDocument::Declaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

XmlOutputDocument::XmlOutputDocument(const QString &path)
    : m_path(path), m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw OperationError(QStringLiteral("Не удалось сохранить файл \"%1\": %2").arg(path, m_file.errorString()));
    m_pending.reserve(PieceSize + PieceSize / 4);
    m_pending.append(Declaration).append('\n');
}

XmlOutputDocument::~XmlOutputDocument()
{
    // Not committed: the temporary file goes, and whatever was at the path stays.
    m_file.cancelWriting();
}

void XmlOutputDocument::writeOut(bool all)
{
    if (!all && m_pending.size() < PieceSize)
        return;
    // Every LF here is a line break of the document's own: a CR of a value went out as "&#13;",
    // and a reader turns CR LF back into the LF the value held, so this loses nothing.
    const QByteArray bytes = Windows1251::encodeUtf8Lines(m_pending.constData(), m_pending.size());
    m_pending.clear();
    if (m_file.write(bytes) != bytes.size())
        failWrite();
}

void XmlOutputDocument::failWrite()
{
    fail(QStringLiteral("Не удалось сохранить файл \"%1\": %2").arg(m_path, m_file.errorString()));
}

void XmlOutputDocument::fail(const QString &why)
{
    throw OperationError(why);
}

void XmlOutputDocument::indent(std::size_t depth)
{
    for (std::size_t i = 0; i < depth; ++i)
        m_pending.append("  ", 2);
}

void XmlOutputDocument::finishStartTag()
{
    OpenElement &top = m_open.back();
    if (!top.hasContent) {
        m_pending.append('>');
        top.hasContent = true;
    }
}

void XmlOutputDocument::endElement()
{
    const OpenElement &top = m_open.back();
    if (!top.hasContent) {
        m_pending.append("/>", 2);
    } else {
        if (m_closeOnOwnLine)
            indent(m_open.size() - 1);
        m_pending.append("</", 2).append(top.name.data(), qsizetype(top.name.size())).append('>');
    }
    m_pending.append('\n');
    m_closeOnOwnLine = true;
    m_open.pop_back();
    writeOut(false);
}

void XmlOutputDocument::closeDownTo(Node element)
{
    while (!m_open.empty() && m_open.back().node != element)
        endElement();
    if (m_open.empty())
        fail(QStringLiteral("Элемент документа XML дописывается после того, как закрыт"));
}

XmlOutputDocument::Node XmlOutputDocument::addRoot(QByteArrayView name)
{
    if (!m_open.empty() || m_next != 1)
        fail(QStringLiteral("У документа XML может быть только один корневой элемент"));
    m_open.push_back({m_next, std::string(name.data(), std::size_t(name.size())), false});
    m_pending.append('<').append(name);
    return m_next++;
}

XmlOutputDocument::Node XmlOutputDocument::addElement(Node parent, QByteArrayView name)
{
    closeDownTo(parent);
    // A start tag right after its parent's ends the parent's line.
    if (!m_open.back().hasContent) {
        finishStartTag();
        m_pending.append('\n');
    }
    m_open.push_back({m_next, std::string(name.data(), std::size_t(name.size())), false});
    indent(m_open.size() - 1);
    m_pending.append('<').append(name);
    return m_next++;
}

void XmlOutputDocument::setAttribute(Node element, QByteArrayView name, QByteArrayView value)
{
    if (m_open.empty() || m_open.back().node != element || m_open.back().hasContent)
        fail(QStringLiteral("Атрибут элемента документа XML пишется после его содержимого"));
    m_pending.append(' ').append(name).append("=\"", 2);
    appendEscaped(m_pending, value, Context::Attribute);
    m_pending.append('"');
}

void XmlOutputDocument::addText(Node element, QByteArrayView text)
{
    closeDownTo(element);
    finishStartTag();
    m_closeOnOwnLine = false;
    appendEscaped(m_pending, text, Context::Text);
}

bool XmlOutputDocument::isElementName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (!Windows1251::holds(c.unicode()))
            return false;
    const QByteArray bytes = name.toUtf8();
    return xmlValidateNCName(reinterpret_cast<const xmlChar *>(bytes.constData()), 0) == 0;
}

void XmlOutputDocument::commit()
{
    while (!m_open.empty())
        endElement();
    writeOut(true);
    // The last buffered bytes reach the disk only now, and a failure of that last write (a full
    // disk) does not make the commit fail: the file would appear, empty or cut short.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError || !m_file.commit())
        failWrite();
}
