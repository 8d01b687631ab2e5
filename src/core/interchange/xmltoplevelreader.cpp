#include "core/interchange/xmltoplevelreader.h"

#include "core/interchange/xmldocument.h"

#include "core/store/databaseerror.h"

#include <QStringDecoder>
#include <QVector>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <initializer_list>
#include <memory>
#include <optional>

namespace {

// The first error libxml2 reports while one document is read; nothing reaches stderr.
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

// Nothing outside the document is ever read, whatever the document asks for.
xmlParserInputPtr refuseExternal(const char *, const char *, xmlParserCtxtPtr)
{
    return nullptr;
}

// Swaps libxml2's process-wide handlers for the length of one reading and puts the old ones back.
class ParseHandlers
{
public:
    explicit ParseHandlers(ParseErrors &errors)
        : m_structured(xmlStructuredError), m_structuredContext(xmlStructuredErrorContext),
          m_loader(xmlGetExternalEntityLoader())
    {
        xmlSetStructuredErrorFunc(&errors, collectError);
        xmlSetExternalEntityLoader(refuseExternal);
    }
    ~ParseHandlers()
    {
        xmlSetExternalEntityLoader(m_loader);
        xmlSetStructuredErrorFunc(m_structuredContext, m_structured);
    }
    ParseHandlers(const ParseHandlers &) = delete;
    ParseHandlers &operator=(const ParseHandlers &) = delete;

private:
    xmlStructuredErrorFunc m_structured;
    void *m_structuredContext;
    LibxmlGenericErrorsMuted m_quiet;
    xmlExternalEntityLoader m_loader;
};

struct ReaderFree
{
    void operator()(xmlTextReaderPtr reader) const { xmlFreeTextReader(reader); }
};
using Reader = std::unique_ptr<xmlTextReader, ReaderFree>;

QString fromXml(const xmlChar *text)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

QString attribute(xmlTextReaderPtr reader, const char *name)
{
    xmlChar *value = xmlTextReaderGetAttribute(reader, XmlDocument::xmlText(name));
    if (!value)
        return QStringLiteral("");
    const QString text = fromXml(value);
    xmlFree(value);
    return text;
}

// libxml2 reports a document that stops early, one with something after its end, a file that
// holds no element at all and one that is no XML in the first place alike ("Extra content at the
// end of the document", "Document is empty", "Start tag expected"). The bytes tell them apart.
enum class Shape { Whole, NotXml, Empty, TrailingContent, CutShort };

// Markup starts with '<' after blanks (and a UTF-8 byte order mark); a text of XML holds no NUL
// byte. UTF-16 is left to the parser, which reads it.
bool looksLikeXml(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    if (bytes.contains('\0'))
        return false;
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    const QByteArrayView blanks(" \t\r\n");
    qsizetype at = 0;
    while (at < text.size() && blanks.contains(text.at(at)))
        ++at;
    return at == text.size() || text.at(at) == '<';
}

// Where the root element ends ("</root>" or "<root/>"), just past its '>'; -1 when it never does.
qsizetype endOfRoot(const QByteArray &bytes, qsizetype rootStart, const QByteArray &root)
{
    const qsizetype tagEnd = bytes.indexOf('>', rootStart);
    if (tagEnd > 0 && bytes.at(tagEnd - 1) == '/')
        return tagEnd + 1;
    const QByteArray closing = "</" + root;
    for (qsizetype at = bytes.indexOf(closing, rootStart); at >= 0; at = bytes.indexOf(closing, at + 1)) {
        qsizetype end = at + closing.size();
        while (end < bytes.size() && QByteArrayView(" \t\r\n").contains(bytes.at(end)))
            ++end;
        if (end < bytes.size() && bytes.at(end) == '>')
            return end + 1;
    }
    return -1;
}

Shape shapeOf(const QByteArray &bytes)
{
    if (!looksLikeXml(bytes))
        return Shape::NotXml;
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    QByteArray root;
    while (at < size) {
        const qsizetype open = bytes.indexOf('<', at);
        if (open < 0 || open + 1 >= size)
            break;
        const char next = bytes.at(open + 1);
        if (bytes.mid(open, 4) == "<!--") {
            const qsizetype end = bytes.indexOf("-->", open + 4);
            if (end < 0)
                break;
            at = end + 3;
        } else if (next == '?' || next == '!') {
            const qsizetype end = bytes.indexOf('>', open + 2);
            if (end < 0)
                break;
            at = end + 1;
        } else {
            qsizetype end = open + 1;
            while (end < size && !QByteArrayView(" \t\r\n/>").contains(bytes.at(end)))
                ++end;
            root = bytes.mid(open + 1, end - open - 1);
            at = open;
            break;
        }
    }
    if (root.isEmpty())
        return Shape::Empty;
    const qsizetype end = endOfRoot(bytes, at, root);
    if (end < 0)
        return Shape::CutShort;
    return bytes.mid(end).trimmed().isEmpty() ? Shape::Whole : Shape::TrailingContent;
}

// One reading of the bytes, with the handlers in place for all of it.
class Reading
{
public:
    Reading(const QByteArray &bytes, const QString &path) : m_handlers(m_errors), m_path(path), m_bytes(bytes)
    {
        xmlInitParser();
        // Never XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_HUGE: each would let the document
        // reach files or grow without bound.
        m_reader.reset(xmlReaderForMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                          XML_PARSE_NONET | XML_PARSE_NOBLANKS));
        if (!m_reader)
            throw OperationError(QStringLiteral("Не удалось подготовить разбор документа XML"));
    }

    xmlTextReaderPtr get() const { return m_reader.get(); }

    // Steps on; false at the end. A document that is not well formed, or that carries a DOCTYPE,
    // throws.
    bool step(int result)
    {
        if (result < 0)
            fail();
        if (result > 0 && xmlTextReaderNodeType(m_reader.get()) == XML_READER_TYPE_DOCUMENT_TYPE)
            throw OperationError(QStringLiteral("Документ XML %1 содержит объявление DOCTYPE, которого в документе "
                                                "теста быть не может; сущности и DTD не читаются")
                                     .arg(m_path));
        return result > 0;
    }

    [[noreturn]] void fail() const
    {
        switch (shapeOf(m_bytes)) {
        case Shape::NotXml:
            throw OperationError(QStringLiteral("Файл %1 не является документом XML теста").arg(m_path));
        case Shape::Empty:
            throw OperationError(QStringLiteral("Документ XML %1 пуст: в нём нет ни одного элемента").arg(m_path));
        case Shape::CutShort:
            throw OperationError(QStringLiteral("Документ XML %1 обрывается раньше конца (строка %2): файл, похоже, "
                                                "записан не полностью")
                                     .arg(m_path)
                                     .arg(m_errors.line));
        case Shape::TrailingContent:
            throw OperationError(QStringLiteral("В файле %1 после конца документа XML следует ещё содержимое (строка %2)")
                                     .arg(m_path)
                                     .arg(m_errors.line));
        case Shape::Whole:
            break;
        }
        if (m_errors.seen)
            throw OperationError(QStringLiteral("Ошибка в документе XML %1, строка %2: %3")
                                     .arg(m_path)
                                     .arg(m_errors.line)
                                     .arg(m_errors.message));
        throw OperationError(QStringLiteral("Документ XML %1 не удалось прочитать").arg(m_path));
    }

private:
    ParseErrors m_errors;
    ParseHandlers m_handlers;
    QString m_path;
    QByteArray m_bytes;
    Reader m_reader;
};

bool countsForProgress(const QString &name)
{
    return name == QLatin1String("question") || name == QLatin1String("scale") || name == QLatin1String("goal")
           || name == QLatin1String("goalgroup");
}

// No element of a test carries more than a dozen attributes; libxml2 checks each attribute of an
// element against every earlier one, so an element with a great many of them would hold the
// import for minutes before any other check.
constexpr int MostAttributes = 64;

// The line of the first start tag with more than MostAttributes attributes, or 0. One pass over
// the text: comments, CDATA sections, processing instructions, declarations and quoted values
// are stepped over, and within a start tag every '=' outside quotes begins an attribute value.
// Only the ASCII characters of the markup matter, so the units may be bytes of any encoding that
// keeps ASCII as it is, or UTF-16 units.
template<typename Unit>
int crowdedTagLine(const Unit *text, qsizetype size)
{
    int line = 1;
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < size ? static_cast<char32_t>(text[k]) : U'\0'; };
    auto startsWith = [&](const char *part) {
        for (qsizetype k = 0; part[k]; ++k) {
            if (at(i + k) != static_cast<unsigned char>(part[k]))
                return false;
        }
        return true;
    };
    auto advance = [&] {
        // CR LF and a lone CR both end one line, as the parser counts them.
        const char32_t c = at(i);
        if (c == U'\n' || (c == U'\r' && at(i + 1) != U'\n'))
            ++line;
        ++i;
    };
    auto skipPast = [&](const char *end) {
        while (i < size && !startsWith(end))
            advance();
        for (qsizetype k = 0; end[k] && i < size; ++k)
            advance();
    };
    auto skipQuoted = [&] {
        const char32_t quote = at(i);
        advance();
        while (i < size && at(i) != quote)
            advance();
        if (i < size)
            advance();
    };
    while (i < size) {
        if (at(i) != U'<') {
            advance();
            continue;
        }
        if (startsWith("<!--")) {
            skipPast("-->");
        } else if (startsWith("<![CDATA[")) {
            skipPast("]]>");
        } else if (startsWith("<?")) {
            skipPast("?>");
        } else if (startsWith("<!")) {
            // A declaration, with its internal subset in brackets if it has one.
            int depth = 0;
            advance();
            while (i < size && !(at(i) == U'>' && depth == 0)) {
                const char32_t c = at(i);
                if (c == U'"' || c == U'\'') {
                    skipQuoted();
                    continue;
                }
                if (c == U'[')
                    ++depth;
                else if (c == U']' && depth > 0)
                    --depth;
                advance();
            }
            if (i < size)
                advance();
        } else {
            // A start or end tag.
            const int tagLine = line;
            int attributes = 0;
            advance();
            while (i < size && at(i) != U'>') {
                const char32_t c = at(i);
                if (c == U'"' || c == U'\'') {
                    skipQuoted();
                    continue;
                }
                if (c == U'=' && ++attributes > MostAttributes)
                    return tagLine;
                advance();
            }
            if (i < size)
                advance();
        }
    }
    return 0;
}

// Refuses a document with an element that carries more than MostAttributes attributes, before
// the parser sees it.
void refuseCrowdedElements(const QByteArray &bytes)
{
    // UTF-16 and UTF-32, with or without a byte order mark, are read as text first; anything else
    // keeps the markup's characters as single ASCII bytes.
    const auto begins = [&bytes](std::initializer_list<unsigned char> head) {
        qsizetype k = 0;
        for (const unsigned char b : head) {
            if (k >= bytes.size() || static_cast<unsigned char>(bytes.at(k)) != b)
                return false;
            ++k;
        }
        return true;
    };
    std::optional<QStringConverter::Encoding> wide;
    if (begins({0x00, 0x00, 0xFE, 0xFF}) || begins({0x00, 0x00, 0x00, 0x3C}))
        wide = QStringConverter::Utf32BE;
    else if (begins({0xFF, 0xFE, 0x00, 0x00}) || begins({0x3C, 0x00, 0x00, 0x00}))
        wide = QStringConverter::Utf32LE;
    else if (begins({0xFE, 0xFF}) || begins({0x00, 0x3C, 0x00, 0x3F}))
        wide = QStringConverter::Utf16BE;
    else if (begins({0xFF, 0xFE}) || begins({0x3C, 0x00, 0x3F, 0x00}))
        wide = QStringConverter::Utf16LE;
    int line = 0;
    if (wide) {
        QStringDecoder decode(*wide);
        const QString text = decode(bytes);
        line = crowdedTagLine(text.utf16(), text.size());
    } else {
        line = crowdedTagLine(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
    }
    if (line > 0)
        throw OperationError(QStringLiteral("Элемент в строке %1 несёт слишком много атрибутов (больше %2): "
                                            "такой документ не является тестом")
                                 .arg(line)
                                 .arg(MostAttributes));
}

}

XmlTopLevelReader::XmlTopLevelReader(const QByteArray &bytes, const QString &path)
    : m_bytes(bytes), m_path(path)
{
}

XmlTopLevelReader::Survey XmlTopLevelReader::survey() const
{
    refuseCrowdedElements(m_bytes);
    Survey survey;
    Reading reading(m_bytes, m_path);
    xmlTextReaderPtr reader = reading.get();

    // Per open element: is it a group "1", and is it the first question of one.
    QVector<bool> groupOne, choiceQuestion;
    bool rootSeen = false;
    while (reading.step(xmlTextReaderRead(reader))) {
        const int type = xmlTextReaderNodeType(reader);
        const int depth = xmlTextReaderDepth(reader);
        if (type == XML_READER_TYPE_END_ELEMENT) {
            groupOne.resize(depth);
            choiceQuestion.resize(depth);
            continue;
        }
        if (type != XML_READER_TYPE_ELEMENT)
            continue;
        const QString name = fromXml(xmlTextReaderConstName(reader));
        if (!rootSeen) {
            rootSeen = true;
            survey.rootName = name;
        }
        if (countsForProgress(name))
            ++survey.elementsToImport;

        groupOne.resize(depth + 1);
        choiceQuestion.resize(depth + 1);
        groupOne[depth] = name == QLatin1String("group") && attribute(reader, "id") == QLatin1String("1");
        choiceQuestion[depth] = false;
        if (depth > 0 && groupOne[depth - 1] && name == QLatin1String("question") && !survey.hasGroupOneQuestion) {
            survey.hasGroupOneQuestion = true;
            choiceQuestion[depth] = true;
        }
        if (depth > 0 && choiceQuestion[depth - 1] && name.compare(QLatin1String("option"), Qt::CaseInsensitive) == 0)
            survey.groupOneOptions << ChoiceOption{attribute(reader, "goto"), attribute(reader, "male"),
                                                   attribute(reader, "ifchecked")};
        // An element written <x/> has no end of its own.
        if (xmlTextReaderIsEmptyElement(reader)) {
            groupOne.resize(depth);
            choiceQuestion.resize(depth);
        }
    }
    if (!rootSeen)
        reading.fail();
    return survey;
}

void XmlTopLevelReader::forEachTopLevel(const std::function<void(xmlNodePtr)> &visit) const
{
    Reading reading(m_bytes, m_path);
    xmlTextReaderPtr reader = reading.get();
    // Down to the root element, then into its children.
    bool more = reading.step(xmlTextReaderRead(reader));
    while (more && xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT)
        more = reading.step(xmlTextReaderRead(reader));
    if (!more || xmlTextReaderIsEmptyElement(reader))
        return;
    more = reading.step(xmlTextReaderRead(reader));
    while (more && xmlTextReaderDepth(reader) >= 1) {
        if (xmlTextReaderDepth(reader) == 1 && xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT) {
            xmlNodePtr node = xmlTextReaderExpand(reader);
            if (!node)
                reading.fail();
            visit(node);
            // Past the subtree, which the reader then frees.
            more = reading.step(xmlTextReaderNext(reader));
        } else {
            more = reading.step(xmlTextReaderRead(reader));
        }
    }
}
