/*
 * Carries a Fragment to XML bytes and back. On the way out, Writer builds the document in a file
 * of a temporary directory and the bytes are read from that file. On the way in, libxml parses the
 * bytes into a tree, and the read functions walk it from the root down to the answers. Content
 * they cannot take goes to refuse(), which throws, so the caller gets a whole Fragment or none.
 * Writer and the read functions share element and attribute names as plain literals, so a name
 * changed on one side has to change on the other.
 */
#include "core/reuse/fragmentxml.h"

#include "core/interchange/xmldocument.h"
#include "core/interchange/xmloutputdocument.h"
#include "core/store/databaseerror.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <libxml/parser.h>

#include <memory>

namespace {

using Node = XmlOutputDocument::Node;

// readRoot() compares the attribute with these same words. A value outside the enum would give an
// empty word, which readRoot() refuses.
const char *fragmentAttribute(Fragment::Kind kind)
{
    switch (kind) {
    case Fragment::Groups: return "groups";
    case Fragment::Questions: return "questions";
    case Fragment::Answers: return "answers";
    }
    return "";
}

// Good for one fragment: write() adds the root to the document made in the constructor and commits
// it, so a second write needs a new Writer.
class Writer
{
public:
    explicit Writer(const QString &path) : doc(path) {}

    // `path` has to be the one the constructor got, as the bytes come from that file. All three
    // item lists are written whatever the kind, yet readRoot() refuses items of another kind, so a
    // fragment should carry items of its own kind alone.
    QByteArray write(const Fragment &fragment, const QString &path)
    {
        const Node root = doc.addRoot("test");
        doc.setAttribute(root, "fragment", fragmentAttribute(fragment.kind));
        for (const RScaleData &scale : fragment.scales)
            writeScale(root, scale);
        for (const AnswerSet &set : fragment.answerSets) {
            const Node node = doc.addElement(root, "answerset");
            attribute(node, "name", set.name);
            for (const FragmentAnswer &answer : set.answers)
                writeAnswer(node, answer);
        }
        for (const FragmentGroup &group : fragment.groups)
            writeGroup(root, group);
        for (const FragmentQuestion &question : fragment.questions)
            writeQuestion(root, question);
        for (const FragmentAnswer &answer : fragment.answers)
            writeAnswer(root, answer);
        // The commit comes before the file is opened, since the result is what the file holds at
        // that moment.
        doc.commit();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw OperationError(file.errorString());
        return file.readAll();
    }

private:
    // Empty values are left out, as the document leaves them out.
    void attribute(Node node, const char *name, const QString &value)
    {
        if (!value.isEmpty())
            doc.setAttribute(node, name, value.toUtf8());
    }

    void writeScale(Node root, const RScaleData &scale)
    {
        const Node node = doc.addElement(root, "scale");
        attribute(node, "name", scale.Name);
        attribute(node, "caption", scale.Caption);
        attribute(node, "type", scale.ScaleType);
        attribute(node, "scale-group", scale.Group);
        // A range with neither bound gets no element. With one bound it gets an element with that
        // attribute alone: min "5" and an empty max give "high" with just min="5".
        const auto range = [&](const char *name, const QString &min, const QString &max) {
            if (min.isEmpty() && max.isEmpty())
                return;
            const Node r = doc.addElement(node, name);
            attribute(r, "min", min);
            attribute(r, "max", max);
        };
        range("high", scale.HighMin, scale.HighMax);
        range("avg", scale.AvgMin, scale.AvgMax);
        range("low", scale.LowMin, scale.LowMax);
        if (!scale.ValuesList.isEmpty())
            doc.addText(doc.addElement(node, "values"), scale.ValuesList.toUtf8());
    }

    void writeGroup(Node root, const FragmentGroup &group)
    {
        const Node node = doc.addElement(root, "group");
        attribute(node, "id", group.code);
        attribute(node, "male", group.instruction);
        // Written when true and left out when false; readGroup() takes a missing attribute as
        // false.
        if (group.canExit)
            doc.setAttribute(node, "testend", "1");
        attribute(node, "custom_name", group.title);
        for (const FragmentQuestion &question : group.questions)
            writeQuestion(node, question);
    }

    // Calls itself for the members of a list. Members belong to lists alone: readQuestion()
    // refuses a question nested in a plain question. Answers come out before members, but the
    // reader sorts children by name, so what counts is the order within each sort.
    void writeQuestion(Node parent, const FragmentQuestion &question)
    {
        const Node node = doc.addElement(parent, question.list ? "list" : "question");
        attribute(node, "uid", question.community);
        attribute(node, "male", question.male);
        attribute(node, "female", question.female);
        attribute(node, "type", question.type);
        for (const FragmentAnswer &answer : question.answers)
            writeAnswer(node, answer);
        for (const FragmentQuestion &member : question.members)
            writeQuestion(node, member);
    }

    // The same element serves under a question, a list, an answer set and the root; readAnswer()
    // is its counterpart for all of them.
    void writeAnswer(Node parent, const FragmentAnswer &answer)
    {
        const Node node = doc.addElement(parent, "option");
        attribute(node, "id", answer.code);
        attribute(node, "male", answer.male);
        attribute(node, "female", answer.female);
        attribute(node, "ifchecked", answer.calculation);
        attribute(node, "goto", answer.gotoCode);
        attribute(node, "scale", answer.scale);
    }

    XmlOutputDocument doc;
};

const QString Refused = QStringLiteral("В буфере обмена нет групп, вопросов или ответов теста: %1");

// Does not return, so the readers carry on after a failed check without a return of their own.
[[noreturn]] void refuse(const QString &why)
{
    throw OperationError(Refused.arg(why));
}

// Lets unique_ptr own the libxml tree, so it is freed also when a reader throws halfway through
// it.
struct DocFree
{
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

using namespace XmlDocument;

// The values are matched to the fields of FragmentAnswer by position, so this order has to follow
// the order of the fields there.
FragmentAnswer readAnswer(xmlNodePtr node)
{
    return {attribute(node, "id"),       attribute(node, "male"), attribute(node, "female"),
            attribute(node, "ifchecked"), attribute(node, "goto"), attribute(node, "scale")};
}

// A list takes options and questions, a plain question takes options alone. A list inside a list
// is refused, so the recursion ends one level down however deep the text nests.
FragmentQuestion readQuestion(xmlNodePtr node)
{
    FragmentQuestion question;
    question.list = isNamed(node, "list");
    question.community = attribute(node, "uid");
    question.male = attribute(node, "male");
    question.female = attribute(node, "female");
    question.type = attribute(node, "type");
    for (xmlNodePtr child : childElements(node)) {
        if (isNamed(child, "option"))
            question.answers << readAnswer(child);
        else if (question.list && isNamed(child, "question"))
            question.members << readQuestion(child);
        else
            refuse(QStringLiteral("в вопросе неизвестный элемент \"%1\"").arg(name(child)));
    }
    return question;
}

// Children other than questions and lists refuse the whole fragment. The exit flag is set by
// exactly "1"; "0", "true" or no attribute leave it off.
FragmentGroup readGroup(xmlNodePtr node)
{
    FragmentGroup group;
    group.code = attribute(node, "id");
    group.instruction = attribute(node, "male");
    group.canExit = attribute(node, "testend") == QLatin1String("1");
    group.title = attribute(node, "custom_name");
    for (xmlNodePtr child : childElements(node)) {
        if (isNamed(child, "question") || isNamed(child, "list"))
            group.questions << readQuestion(child);
        else
            refuse(QStringLiteral("в группе неизвестный элемент \"%1\"").arg(name(child)));
    }
    return group;
}

// Unlike questions and groups, a scale passes over children it does not know. A repeated element
// overwrites the earlier one. The name is required because answers refer to their scale by it.
RScaleData readScale(xmlNodePtr node)
{
    RScaleData scale;
    scale.Name = attribute(node, "name");
    scale.Caption = attribute(node, "caption");
    scale.ScaleType = attribute(node, "type");
    scale.Group = attribute(node, "scale-group");
    for (xmlNodePtr child : childElements(node)) {
        if (isNamed(child, "high")) {
            scale.HighMin = attribute(child, "min");
            scale.HighMax = attribute(child, "max");
        } else if (isNamed(child, "avg")) {
            scale.AvgMin = attribute(child, "min");
            scale.AvgMax = attribute(child, "max");
        } else if (isNamed(child, "low")) {
            scale.LowMin = attribute(child, "min");
            scale.LowMax = attribute(child, "max");
        } else if (isNamed(child, "values")) {
            scale.ValuesList = text(child);
        }
    }
    if (scale.Name.isEmpty())
        refuse(QStringLiteral("у шкалы нет имени"));
    return scale;
}

Fragment readRoot(xmlNodePtr root)
{
    if (!root || !isNamed(root, "test"))
        refuse(QStringLiteral("это не фрагмент документа теста"));
    Fragment fragment;
    // The kind is settled before the children are read, because it decides which of them are
    // allowed: under "questions", a "group" child is refused. A root "test" without this attribute
    // is taken for a whole test.
    const QString kind = attribute(root, "fragment");
    if (kind == QLatin1String("groups"))
        fragment.kind = Fragment::Groups;
    else if (kind == QLatin1String("questions"))
        fragment.kind = Fragment::Questions;
    else if (kind == QLatin1String("answers"))
        fragment.kind = Fragment::Answers;
    else
        refuse(QStringLiteral("это целый тест или чужой документ, а не скопированные элементы"));

    for (xmlNodePtr child : childElements(root)) {
        if (isNamed(child, "scale")) {
            fragment.scales << readScale(child);
        } else if (isNamed(child, "answerset")) {
            // Children other than options are passed over here. A set without a name is dropped
            // and the rest of the fragment still read, while a scale without one refuses
            // everything.
            AnswerSet set{attribute(child, "name"), {}};
            for (xmlNodePtr option : childrenNamed(child, "option"))
                set.answers << readAnswer(option);
            if (!set.name.isEmpty())
                fragment.answerSets << set;
        } else if (fragment.kind == Fragment::Groups && isNamed(child, "group")) {
            fragment.groups << readGroup(child);
        } else if (fragment.kind == Fragment::Questions && (isNamed(child, "question") || isNamed(child, "list"))) {
            fragment.questions << readQuestion(child);
        } else if (fragment.kind == Fragment::Answers && isNamed(child, "option")) {
            fragment.answers << readAnswer(child);
        } else {
            refuse(QStringLiteral("неизвестный элемент \"%1\"").arg(name(child)));
        }
    }
    if (fragment.isEmpty())
        refuse(QStringLiteral("фрагмент пуст"));
    return fragment;
}

}

namespace FragmentXml {

QByteArray write(const Fragment &fragment)
{
    // Declared before the writer, so it is destroyed after it: the directory and the file in it
    // are removed once the writer has let go, also when write() throws.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw OperationError(dir.errorString());
    const QString path = dir.filePath(QStringLiteral("fragment.xml"));
    Writer writer(path);
    return writer.write(fragment, path);
}

Fragment read(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        refuse(QStringLiteral("он пуст"));
    const LibxmlGenericErrorsMuted muted;
    xmlInitParser();
    // Never XML_PARSE_NOENT or XML_PARSE_DTDLOAD: text from the clipboard is anybody's.
    const std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // No tree means the text is not well-formed. The parser's line and message are shown when
    // there are any; libxml ends its messages with a line break, hence trimmed().
    if (!doc) {
        const xmlError *error = xmlGetLastError();
        refuse(error && error->message
                   ? QStringLiteral("текст не является документом XML (строка %1: %2)")
                         .arg(error->line)
                         .arg(QString::fromUtf8(error->message).trimmed())
                   : QStringLiteral("текст не является документом XML"));
    }
    // The parser makes this node for a DOCTYPE even when it declares nothing. The test stands
    // before readRoot(), so no element of such a document is read.
    if (doc->intSubset)
        refuse(QStringLiteral("в документе есть объявление DOCTYPE"));
    return readRoot(xmlDocGetRootElement(doc.get()));
}

Fragment readText(const QString &text)
{
    // The declaration names the encoding of the bytes it came in, which text no longer has.
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    QString body = text;
    body.remove(declaration);
    // Bytes without a declaration are read as UTF-8, which is what toUtf8() gives. Had
    // encoding="windows-1251" stayed in the text, the parser would decode these bytes by it and
    // garble the Cyrillic.
    return read(body.toUtf8());
}

}
