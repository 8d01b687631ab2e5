// The publishing plug-in: checks an exported test document against the schema of the test
// document, which it carries inside itself, before the document goes to the server.
//
// The host uses libxml2 as well, in the same process: nothing here changes the library's state
// for longer than one call, and the parser is never cleaned up.

#include "embeddedschema.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <cstdio>
#include <memory>

namespace {

// The first fault met in the document, in document order, whoever reports it: the parser or the
// validator.
struct Findings
{
    bool failed = false;
    int line = 0;

    void note(int at)
    {
        if (failed)
            return;
        failed = true;
        line = at;
    }
};

void noteError(void *context, xmlErrorPtr error)
{
    // A warning (a namespace name that is no absolute URI, say) is no fault of the document.
    if (error == nullptr || error->level < XML_ERR_ERROR)
        return;
    static_cast<Findings *>(context)->note(error->line);
}

// The plain error channel gets the library's leftovers (I/O failures, unfinished parts of the
// validator); they are no business of the host's output.
void ignoreMessage(void *, const char *, ...) {}

// The process-wide channels of this thread point at this call's findings only while it runs.
class ErrorChannels
{
public:
    explicit ErrorChannels(Findings &findings)
        : m_structured(xmlStructuredError)
        , m_structuredContext(xmlStructuredErrorContext)
        , m_generic(xmlGenericError)
        , m_genericContext(xmlGenericErrorContext)
    {
        xmlSetStructuredErrorFunc(&findings, noteError);
        xmlSetGenericErrorFunc(nullptr, ignoreMessage);
    }

    ~ErrorChannels()
    {
        xmlSetStructuredErrorFunc(m_structuredContext, m_structured);
        xmlSetGenericErrorFunc(m_genericContext, m_generic);
    }

    ErrorChannels(const ErrorChannels &) = delete;
    ErrorChannels &operator=(const ErrorChannels &) = delete;

private:
    xmlStructuredErrorFunc m_structured;
    void *m_structuredContext;
    xmlGenericErrorFunc m_generic;
    void *m_genericContext;
};

struct SchemaParserFree
{
    void operator()(xmlSchemaParserCtxtPtr p) const { xmlSchemaFreeParserCtxt(p); }
};
struct SchemaFree
{
    void operator()(xmlSchemaPtr p) const { xmlSchemaFree(p); }
};
struct ValidatorFree
{
    void operator()(xmlSchemaValidCtxtPtr p) const { xmlSchemaFreeValidCtxt(p); }
};
struct ParserFree
{
    void operator()(xmlParserCtxtPtr p) const
    {
        if (p->myDoc != nullptr)
            xmlFreeDoc(p->myDoc);
        p->myDoc = nullptr;
        xmlFreeParserCtxt(p);
    }
};
struct FileClose
{
    void operator()(std::FILE *f) const { std::fclose(f); }
};

int readFile(void *context, char *buffer, int length)
{
    std::FILE *file = static_cast<std::FILE *>(context);
    const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(length), file);
    if (got == 0 && std::ferror(file))
        return -1;
    return static_cast<int>(got);
}

// The file is closed by its owner below, after the parser is gone.
int keepFileOpen(void *)
{
    return 0;
}

// Where the parser stands: the validator sees only events, never a tree with line numbers.
int parserPosition(void *context, const char **file, unsigned long *line)
{
    const auto *parser = static_cast<xmlParserCtxtPtr>(context);
    *file = nullptr;
    *line = parser->input != nullptr && parser->input->line > 0 ? static_cast<unsigned long>(parser->input->line) : 0;
    return 0;
}

// The document has no document type declaration; one would bring entities the schema never sees.
xmlSAXHandler documentEvents()
{
    xmlSAXHandler events{};
    xmlSAXVersion(&events, 2);
    events.internalSubset = [](void *context, const xmlChar *name, const xmlChar *publicId, const xmlChar *systemId) {
        auto *parser = static_cast<xmlParserCtxtPtr>(context);
        auto *findings = static_cast<Findings *>(parser->_private);
        findings->note(parser->input != nullptr ? parser->input->line : 0);
        xmlSAX2InternalSubset(context, name, publicId, systemId);
    };
    return events;
}

int check(const char *xmlPath)
{
    Findings findings;
    ErrorChannels channels(findings);

    std::unique_ptr<std::FILE, FileClose> file(xmlPath != nullptr ? std::fopen(xmlPath, "rb") : nullptr);
    if (!file)
        return 1;

    Findings schemaFindings;
    std::unique_ptr<xmlSchemaParserCtxt, SchemaParserFree> schemaParser(xmlSchemaNewMemParserCtxt(
        reinterpret_cast<const char *>(EmbeddedSchema::bytes), EmbeddedSchema::size));
    if (!schemaParser)
        return 1;
    xmlSchemaSetParserStructuredErrors(schemaParser.get(), noteError, &schemaFindings);
    std::unique_ptr<xmlSchema, SchemaFree> schema(xmlSchemaParse(schemaParser.get()));
    if (!schema || schemaFindings.failed)
        return 1;
    std::unique_ptr<xmlSchemaValidCtxt, ValidatorFree> validator(xmlSchemaNewValidCtxt(schema.get()));
    if (!validator)
        return 1;
    xmlSchemaSetValidStructuredErrors(validator.get(), noteError, &findings);

    xmlSAXHandler events = documentEvents();
    std::unique_ptr<xmlParserCtxt, ParserFree> parser(
        xmlCreateIOParserCtxt(&events, nullptr, readFile, keepFileOpen, file.get(), XML_CHAR_ENCODING_NONE));
    if (!parser)
        return findings.failed && findings.line > 0 ? findings.line : 1;
    parser->_private = &findings;
    // No network, no external subset, entities left as references: the document is read as it
    // stands and reaches out to nothing.
    xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET | XML_PARSE_BIG_LINES);

    xmlSchemaValidateSetLocator(validator.get(), parserPosition, parser.get());
    xmlSchemaSAXPlugPtr plug = xmlSchemaSAXPlug(validator.get(), &parser->sax, &parser->userData);
    if (plug == nullptr)
        return 1;
    xmlParseDocument(parser.get());
    xmlSchemaSAXUnplug(plug);

    const bool valid = !findings.failed && parser->wellFormed != 0 && xmlSchemaIsValid(validator.get()) == 1;
    if (valid)
        return 0;
    return findings.line > 0 ? findings.line : 1;
}

}

// The document at xmlPath, checked against the test document's schema: 0 when it holds, otherwise
// the line of the first fault (1 when no line is known, the file missing, say). The temporary
// folder is the server's side of the contract; the check leaves nothing there.
extern "C" __attribute__((visibility("default"))) int parseXLM(const char *xmlPath, const char *tempFolder)
{
    static_cast<void>(tempFolder);
    xmlInitParser();
    try {
        return check(xmlPath);
    } catch (...) {
        // Nothing may unwind into the host's C call.
        return 1;
    }
}
