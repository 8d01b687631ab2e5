/*
 * Feeds small test documents to TPresentationConverter and checks the HTML page that comes back. A
 * typical test builds its document with the helpers at the top, runs it through render, wraps the
 * page in Html and compares what XPath finds with literal expectations. Html owns the libxml2 tree
 * of one page, so the nodes it hands out must not be used after that object is gone. The test
 * class has no fields, so the slots share no state and can run alone or in any order. Most slots
 * use hand-written groups, while the last two take an export written from a database and a series
 * of generated documents.
 */
#include "core/interchange/testxmlwriter.h"
#include "core/platform/windows1251.h"
#include "core/publish/tpresentationconverter.h"
#include "core/store/databaseerror.h"
#include "controllerfixture.h"
#include "randomtestdocument.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>


namespace {

// Headings carry this character on both sides of their colon. bodyOutline shows it as an
// underscore, so "Раздел_:_Работа" in an expected list means two no-break spaces; an ordinary
// space in the page would stay a space and fail the comparison.
const QChar Nbsp(0x00A0);

// The report as a browser would see it: libxml2's HTML parser over the converter's output, read
// through XPath.
class Html
{
public:
    // The text is kept beside the tree because parsing loses its exact spelling: entities are
    // resolved and broken markup is repaired. Checks on how the page is written, such as counting
    // "?>", need m_raw; checks on what it means go through XPath.
    explicit Html(const QString &text) : m_raw(text)
    {
        // libxml2 works on bytes, so the encoding is named explicitly in the call below and cannot
        // be guessed differently from the content. The tree holds its own strings, so this buffer
        // is needed only until the parse returns.
        const QByteArray bytes = text.toUtf8();
        // The HTML parser recovers from bad markup instead of giving up, and two of the flags keep
        // it quiet about it. Broken markup therefore does not stop a test here; it shows later as
        // a tree of another shape.
        m_doc = htmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "report.html", "UTF-8",
                               HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
        // A QtTest check would merely return from the constructor and let the test go on with a
        // null document. qFatal ends the whole run instead, which is also how the query methods
        // treat a faulty path.
        if (!m_doc)
            qFatal("the report is not readable as HTML");
        m_context = xmlXPathNewContext(m_doc);
    }
    ~Html()
    {
        // The context refers to the document, so it goes first. Freeing the document also frees
        // every node that nodes() has returned.
        xmlXPathFreeContext(m_context);
        xmlFreeDoc(m_doc);
    }
    // Both pointers are owned. A copy would free the same tree and context a second time in its
    // destructor.
    Html(const Html &) = delete;
    Html &operator=(const Html &) = delete;

    const QString &raw() const { return m_raw; }

    int count(const QString &path) const { return static_cast<int>(evaluate(QStringLiteral("count(%1)").arg(path))); }

    // The string value of the first node the path finds, or an empty text.
    QString text(const QString &path) const
    {
        // The path may end in an attribute, as in "link/@href", since libxml2 gives an attribute's
        // value as its content. A missing node and an empty one both come back as empty text; use
        // count where the difference matters.
        const QList<xmlNode *> found = nodes(path);
        return found.isEmpty() ? QString() : content(found.first());
    }

    QStringList texts(const QString &path) const
    {
        QStringList values;
        for (xmlNode *node : nodes(path))
            values << content(node);
        return values;
    }

    // The children of the first node found as they read in the page's source: texts as they
    // are, processing instructions with their brackets. The HTML parser ends a processing
    // instruction at the first ">", so a PHP fragment comes back as an instruction and a text.
    QString source(const QString &path) const
    {
        // A path that finds nothing gives a visible marker, not an empty text. The label test has
        // a row that expects an empty link, and without the marker it would also pass if the link
        // were missing.
        const QList<xmlNode *> found = nodes(path);
        if (found.isEmpty())
            return QStringLiteral("<nothing at %1>").arg(path);
        QString out;
        // Traced for "<?php echo ($respondent->sex == 'm') ...; ?>": the parser ends the
        // instruction at the ">" of "->", so its name is "php" and its content "echo
        // ($respondent-". The first branch puts back "<?", the space and the ">", and the text
        // branch adds "sex == 'm') ...; ?>", which restores the fragment. A child element appears
        // as its bare name, such as "<b/>", so unexpected markup shows in the comparison.
        for (xmlNode *child = found.first()->children; child; child = child->next) {
            if (child->type == XML_PI_NODE)
                out += QStringLiteral("<?") + utf8(child->name) + QLatin1Char(' ') + utf8(child->content) + QLatin1Char('>');
            else if (child->type == XML_TEXT_NODE)
                out += utf8(child->content);
            else
                out += QStringLiteral("<%1/>").arg(utf8(child->name));
        }
        return out;
    }

    // For each element the path finds, its name and, for a division, its class.
    QStringList shape(const QString &path) const
    {
        QStringList out;
        for (xmlNode *node : nodes(path)) {
            // The class is added to any element that has one, not just to a division: a table with
            // the class value_bar_table reads "table.value_bar_table", while a bare line break
            // stays "br".
            QString line = utf8(node->name);
            const QString cls = attribute(node, "class");
            if (!cls.isEmpty())
                line += QLatin1Char('.') + cls;
            out << line;
        }
        return out;
    }

    // Evaluates a path that selects nodes and copies the pointers into a list. The nodes still
    // belong to m_doc, so the list must not outlive this object.
    QList<xmlNode *> nodes(const QString &path) const
    {
        const QByteArray expression = path.toUtf8();
        // The converted path is held in a named array because the pointer passed here has to stay
        // valid during the evaluation and for the message below. A null result means the
        // expression itself is faulty, which is a mistake in the test, not in the page.
        xmlXPathObject *result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(expression.constData()), m_context);
        if (!result)
            qFatal("bad XPath %s", expression.constData());
        QList<xmlNode *> found;
        // An expression may give a number or a text instead of a node set, and an empty set may
        // have no table at all. Both cases fall through to an empty list.
        if (result->type == XPATH_NODESET && result->nodesetval)
            for (int i = 0; i < result->nodesetval->nodeNr; ++i)
                found << result->nodesetval->nodeTab[i];
        // This releases the result and its table of pointers, but not the nodes they point to, so
        // the list stays usable.
        xmlXPathFreeObject(result);
        return found;
    }

    // The value comes from libxml2 as a copy that the caller has to release; the release also
    // accepts the null returned for a missing attribute. A missing attribute and an empty one give
    // equal texts, so tests that care about presence ask xmlHasProp or count instead.
    static QString attribute(xmlNode *node, const char *name)
    {
        xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
        const QString text = utf8(value);
        xmlFree(value);
        return text;
    }

private:
    // The counterpart of nodes for expressions whose result is a number. count goes through here
    // because nodes would turn a numeric result into an empty list.
    double evaluate(const QString &expression) const
    {
        const QByteArray bytes = expression.toUtf8();
        xmlXPathObject *result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(bytes.constData()), m_context);
        if (!result)
            qFatal("bad XPath %s", bytes.constData());
        const double value = xmlXPathCastToNumber(result);
        xmlXPathFreeObject(result);
        return value;
    }
    // For an element this is the text of all its descendants run together, with entities already
    // resolved. A task with "&lt;b&gt;" in the page source therefore reads "<b>".
    static QString content(xmlNode *node)
    {
        xmlChar *value = xmlNodeGetContent(node);
        const QString text = utf8(value);
        xmlFree(value);
        return text;
    }
    // Null gives a null QString, which compares equal to an empty one. That is how an absent
    // attribute passes through attribute() without a case of its own.
    static QString utf8(const xmlChar *text)
    {
        return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
    }

    QString m_raw;
    // Both are set in the constructor and released in the destructor, and neither is replaced in
    // between, so the const query methods can rely on them.
    xmlDoc *m_doc = nullptr;
    xmlXPathContext *m_context = nullptr;
};

// Each call makes a converter of its own, so nothing carries over between pages. An OperationError
// from Convert passes through to the caller; randomDocumentsRender catches it to name the seed.
QString render(const QString &document)
{
    TPresentationConverter converter(QStringLiteral("REPORT_XSL"));
    return converter.Convert(document);
}

// A test document as the export lays it out (the declaration names windows-1251; the converter
// is handed the decoded text).
QString document(const QString &content, const QString &groups)
{
    // The parts are joined with plus, not put in with arg, so a percent sign in the content stays
    // as it is. The caller provides whole elements: the goal groups first, then the groups.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<test>\r\n") + content + groups
        + QStringLiteral("</test>\r\n");
}

// One goal group "job" with one goal "j1" whose first group is 2000; body is the inside of
// group 2000, groupAttributes its attributes beyond the id.
QString oneGroup(const QString &body, const QString &groupAttributes = QString())
{
    // The chain matters: the option in group 1 names the goal group "job" and leads to 1101, and
    // the option there names the goal "j1" and leads to 2000. Only through both steps does 2000
    // count as the goal's group. The attributes follow the closing quote of the id directly, so
    // they must begin with a space, as in " male=\"...\"". Both texts go in with one arg call, so
    // a percent sign followed by a digit in the body is not taken for a place to fill.
    return document(
        QStringLiteral("<goalgroup name=\"job\" caption=\"Работа\"><goal name=\"j1\" caption=\"Карьера\"/></goalgroup>\r\n"),
        QStringLiteral("<group id=\"1\"><question male=\"Выберите\" type=\"single\">"
                       "<option id=\"q1o1\" male=\"работа\" goto=\"1101\" ifchecked=\"current_goal:job\"/></question></group>\r\n"
                       "<group id=\"1101\"><question type=\"single\">"
                       "<option id=\"q1o1\" male=\"Карьера\" ifchecked=\"current_goal:j1\" goto=\"2000\"/></question></group>\r\n"
                       "<group id=\"2000\"%1>%2</group>\r\n")
            .arg(groupAttributes, body));
}

// Each child of body as one line: the element's name, a heading's or list's text, a division's
// class, so order and content show at once.
QStringList bodyOutline(const Html &html)
{
    // A page with one goal reads, for example, "h1 Тесты", "h2 Раздел_:_Работа", "h3
    // Тест_:_Карьера", then "ul(Первое|Второе)" for a list with two items and "div.group" for the
    // questions. What is inside a division is left out, so tests that care about it query it
    // separately.
    QStringList out;
    for (xmlNode *node : html.nodes(QStringLiteral("/html/body/*"))) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(node->name));
        xmlChar *value = xmlNodeGetContent(node);
        QString text = QString::fromUtf8(reinterpret_cast<const char *>(value));
        xmlFree(value);
        if (name == QLatin1String("ul")) {
            QStringList items;
            // The children of a list can include white space between the items. Taking elements
            // only keeps it out of the joined text, so an empty list reads "ul()".
            for (xmlNode *li = node->children; li; li = li->next)
                if (li->type == XML_ELEMENT_NODE) {
                    xmlChar *item = xmlNodeGetContent(li);
                    items << QString::fromUtf8(reinterpret_cast<const char *>(item));
                    xmlFree(item);
                }
            out << QStringLiteral("ul(%1)").arg(items.join(QLatin1Char('|')));
        } else if (name == QLatin1String("div")) {
            out << QStringLiteral("div.") + Html::attribute(node, "class");
        } else {
            // This branch takes every other element, expected or not. A stray paragraph would add
            // a line of its own and break the comparison instead of being passed over.
            out << name + QLatin1Char(' ') + text.replace(Nbsp, QLatin1Char('_'));
        }
    }
    return out;
}

// The two object literals of a value-bar slider script, key to value as written.
QPair<QMap<QString, QString>, QMap<QString, QString>> sliderArguments(const QString &script)
{
    // The script must be a single slider call and nothing else, apart from white space around it.
    // The dot also matches line ends, so the two literals may be spread over several lines.
    static const QRegularExpression call(QStringLiteral("^\\s*new slider\\(\\{(.*)\\}, \\{(.*)\\}\\);\\s*$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // A value is either a quoted string, in which a backslash takes the next character with it, or
    // a run without commas. In "'scale_name' : 'a\\'b, c', 'n_step' : 1" neither the escaped quote
    // nor the comma inside the string ends the first value. The quotes remain part of what is
    // captured, which is why expected texts are written with them and numbers without.
    static const QRegularExpression pair(QStringLiteral("'(\\w+)' : ('(?:[^'\\\\]|\\\\.)*'|[^,]+)(?:, |$)"));
    const QRegularExpressionMatch m = call.match(script);
    // A script of another form gives two empty maps. The caller needs no check of its own, since
    // its comparison with the expected keys or values then fails.
    if (!m.hasMatch())
        return {};
    auto read = [](const QString &object) {
        QMap<QString, QString> values;
        for (const QRegularExpressionMatch &p : pair.globalMatch(object))
            values.insert(p.captured(1), p.captured(2));
        return values;
    };
    return {read(m.captured(1)), read(m.captured(2))};
}

// Builds the fragment expected for an option with both wordings. The two texts go in as given, so
// a caller whose text has a quote or a backslash must pass it already escaped for a single-quoted
// PHP string.
QString phpLabel(const QString &male, const QString &female)
{
    return QStringLiteral("<?php echo ($respondent->sex == 'm') ? '%1' : '%2'; ?>").arg(male, female);
}

}

// QtTest finds the private slots through the meta-object and runs them in turn. A slot whose name
// ends in _data is not a test: it fills the table for the slot it is named after, which then runs
// once per row.
class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void pageFrame();
    void headingsAndGoalLists();
    void sharedIdsFallThrough_data();
    void sharedIdsFallThrough();
    void groupRendersQuestionsThenLists();
    void onlyQuestionOneIsVisible_data();
    void onlyQuestionOneIsVisible();
    void inputKindFollowsType_data();
    void inputKindFollowsType();
    void radioAndCheckBoxNamesAndValues();
    void textFieldOfValueQuestion();
    void clickRangeNumbersItsFields();
    void valueBarRowsAndSlider();
    void labels_data();
    void labels();
    void dataTextsCannotInject();
    void longTextsFullOfMarkup();
    void lineBreaksInScriptStrings();
    void brokenDocumentFails_data();
    void brokenDocumentFails();
    void realExportRenders();
    void randomDocumentsRender();
};

// Uses an otherwise empty group 2000, since only the parts around the body content matter here:
// start, end, line ends and the head.
void TestReport::pageFrame()
{
    const QString text = render(oneGroup(QString()));
    QVERIFY2(text.startsWith(QLatin1String("<html>")), qPrintable(text.left(40)));
    QVERIFY2(text.endsWith(QLatin1String("</html>")), qPrintable(text.right(40)));
    // The converter joins the lines with CR LF.
    QVERIFY(text.contains(QLatin1String("</head>\r\n<body>\r\n")));
    // Looks for a line feed with something other than a carriage return before it, so one bare
    // line feed anywhere after the first character fails the test. The check on the opening tag
    // has already ruled out a line feed at the very start.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));

    Html html(text);
    QCOMPARE(html.text(QStringLiteral("/html/head/title")), QStringLiteral("Модуль тестирования службы знакомств"));
    QCOMPARE(html.text(QStringLiteral("/html/head/link[@rel='stylesheet']/@href")), QStringLiteral("report.css"));
    QCOMPARE(html.texts(QStringLiteral("/html/head/script/@src")), QStringList{QStringLiteral("js/slider.js")});
    QCOMPARE(html.count(QStringLiteral("/html/head/script")), 2);
    // The page has two scripts, and the one without a src attribute is the inline helper that the
    // click-range links call. White space in it is free, but the statements and their order are
    // not: with a counter of 0, the first click writes 0 into an empty field and returns 1, the
    // next empty field gets 1, and a click on a filled field returns the counter unchanged.
    const QString setValue = html.text(QStringLiteral("/html/head/script[not(@src)]"));
    QVERIFY2(setValue.contains(QRegularExpression(QStringLiteral(
                 "function setValue\\(control, value\\) \\{\\s*if \\(control\\.value == ''\\) \\{\\s*"
                 "control\\.value = value;\\s*value\\+\\+;\\s*\\}\\s*return value;\\s*\\}"))),
             qPrintable(setValue));
}

void TestReport::headingsAndGoalLists()
{
    // "far" belongs to the goal group "hobby" but is offered in the goal choice group of "job":
    // its caption is found all the same. Only the text children of interpretation and
    // comparison make list items.
    const QString content = QStringLiteral(
        "<goalgroup name=\"job\" caption=\"Работа\"><goal name=\"j1\" caption=\"Карьера\">"
        "<interpretation><text mark_scale=\"S\" visible=\"1\">Первое</text><calc name=\"a\" func=\"f\" args=\"x\"/>"
        "<script>run()</script><text mark_scale=\"\" visible=\"\">Второе</text></interpretation>"
        "<comparison><calc name=\"b\" func=\"f\" args=\"y\"/><text mark_scale=\"\" visible=\"\">Сравнение</text>"
        "<compare evaluate=\"a\" yes=\"b\" no=\"c\"/><or><compare evaluate=\"d\" yes=\"e\" no=\"f\"/></or></comparison>"
        "</goal></goalgroup>\r\n"
        "<goalgroup name=\"hobby\" caption=\"Хобби\"><goal name=\"h1\" caption=\"Чтение\">"
        "<comparison><text mark_scale=\"\" visible=\"\">Только сравнение</text></comparison></goal>"
        "<goal name=\"far\" caption=\"Дальняя\"/></goalgroup>\r\n");
    // Groups become output in document order. Group 1 gives the h1, 1101 and 1102 give an h2 each,
    // and 2000, 2001 and 2002 give a goal's headings, lists and division. No option leads to 2003,
    // so it ends the page as a bare division. Since 2001 stands before 1102, the goal "far"
    // appears under the heading of "job", although it is defined in "hobby".
    const QString groups = QStringLiteral(
        "<group id=\"1\"><question male=\"Выберите\" type=\"single\">"
        "<option id=\"q1o1\" male=\"работа\" goto=\"1101\" ifchecked=\"current_goal:job\"/>"
        "<option id=\"q1o2\" male=\"хобби\" goto=\"1102\" ifchecked=\"current_goal:hobby\"/></question></group>\r\n"
        "<group id=\"1101\"><question type=\"single\">"
        "<option id=\"q1o1\" male=\"Карьера\" ifchecked=\"current_goal:j1\" goto=\"2000\"/>"
        "<option id=\"q1o2\" male=\"Дальняя\" ifchecked=\"current_goal:far\" goto=\"2001\"/></question></group>\r\n"
        "<group id=\"2000\"><question male=\"В1\" type=\"single\"><option id=\"q1o1\" male=\"а\"/></question></group>\r\n"
        "<group id=\"2001\"/>\r\n"
        "<group id=\"1102\"><question type=\"single\">"
        "<option id=\"q1o1\" male=\"Чтение\" ifchecked=\"current_goal:h1\" goto=\"2002\"/></question></group>\r\n"
        "<group id=\"2002\"/>\r\n"
        "<group id=\"2003\"/>\r\n");
    // Both list headings appear for every goal, even if it has no texts: "far" has neither an
    // interpretation nor a comparison and still gets two headings, each followed by "ul()".
    Html html(render(document(content, groups)));
    const QStringList expected{
        QStringLiteral("h1 Тесты"),
        QStringLiteral("h2 Раздел_:_Работа"),
        QStringLiteral("h3 Тест_:_Карьера"),
        QStringLiteral("h4 Интерпретации:"),
        QStringLiteral("ul(Первое|Второе)"),
        QStringLiteral("h4 Сравнения:"),
        QStringLiteral("ul(Сравнение)"),
        QStringLiteral("h4 Вопросы:"),
        QStringLiteral("div.group"),
        QStringLiteral("h3 Тест_:_Дальняя"),
        QStringLiteral("h4 Интерпретации:"),
        QStringLiteral("ul()"),
        QStringLiteral("h4 Сравнения:"),
        QStringLiteral("ul()"),
        QStringLiteral("h4 Вопросы:"),
        QStringLiteral("div.group"),
        QStringLiteral("h2 Раздел_:_Хобби"),
        QStringLiteral("h3 Тест_:_Чтение"),
        QStringLiteral("h4 Интерпретации:"),
        QStringLiteral("ul()"),
        QStringLiteral("h4 Сравнения:"),
        QStringLiteral("ul(Только сравнение)"),
        QStringLiteral("h4 Вопросы:"),
        QStringLiteral("div.group"),
        QStringLiteral("div.group"),
    };
    // The outline shows only that a group follows the headings, not which one. The check after
    // this one reads the task of the first question in it, "В1", which appears in group 2000
    // alone.
    QCOMPARE(bodyOutline(html), expected);
    // The goal's group is the one rendered under "Вопросы:".
    QCOMPARE(html.text(QStringLiteral("/html/body/h3[1]/following-sibling::div[1]//div[@class='task']")),
             QStringLiteral("В1"));
}

// One rule lies behind the rows: a group gets the heading of a goal group or goal only if exactly
// one choice, reached from group 1, leads to its id. With none or with several it is rendered like
// an ordinary group. The h1 in each expected outline comes from group 1 itself.
void TestReport::sharedIdsFallThrough_data()
{
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QStringList>("outline");

    // Two goal-group records with id 1101: that group is rendered as a group, and so is 2000,
    // which the goal choice group lists twice.
    QTest::newRow("goal group twice")
        << QStringLiteral(
               "<group id=\"1\"><question type=\"single\">"
               "<option id=\"q1o1\" goto=\"1101\" ifchecked=\"current_goal:a\"/>"
               "<option id=\"q1o2\" goto=\"1101\" ifchecked=\"current_goal:b\"/></question></group>"
               "<group id=\"1101\"><question type=\"single\">"
               "<option id=\"q1o1\" ifchecked=\"current_goal:a1\" goto=\"2000\"/></question></group>"
               "<group id=\"2000\"/>")
        << QStringList{QStringLiteral("h1 Тесты"), QStringLiteral("div.group"), QStringLiteral("div.group")};
    // Two goals of two goal groups start at the same group: no goal heading for it.
    QTest::newRow("goal twice")
        << QStringLiteral(
               "<group id=\"1\"><question type=\"single\">"
               "<option id=\"q1o1\" goto=\"1101\" ifchecked=\"current_goal:a\"/>"
               "<option id=\"q1o2\" goto=\"1102\" ifchecked=\"current_goal:b\"/></question></group>"
               "<group id=\"1101\"><question type=\"single\">"
               "<option id=\"q1o1\" ifchecked=\"current_goal:a1\" goto=\"2000\"/></question></group>"
               "<group id=\"1102\"><question type=\"single\">"
               "<option id=\"q1o1\" ifchecked=\"current_goal:b1\" goto=\"2000\"/></question></group>"
               "<group id=\"2000\"/>")
        << QStringList{QStringLiteral("h1 Тесты"), QStringLiteral("h2 Раздел_:_А"), QStringLiteral("h2 Раздел_:_Б"),
                       QStringLiteral("div.group")};
    // A goal choice group not reached from group 1 is a group like any other, and so is its goal's.
    QTest::newRow("unreached choice group")
        << QStringLiteral(
               "<group id=\"1\"><question type=\"single\"/></group>"
               "<group id=\"1101\"><question type=\"single\">"
               "<option id=\"q1o1\" ifchecked=\"current_goal:a1\" goto=\"2000\"/></question></group>"
               "<group id=\"2000\"/>")
        << QStringList{QStringLiteral("h1 Тесты"), QStringLiteral("div.group"), QStringLiteral("div.group")};
    // A goal choice without a goto stands for the id "": the group without an id is its goal's.
    QTest::newRow("goal choice without goto")
        << QStringLiteral(
               "<group id=\"1\"><question type=\"single\">"
               "<option id=\"q1o1\" goto=\"1101\" ifchecked=\"current_goal:a\"/></question></group>"
               "<group id=\"1101\"><question type=\"single\">"
               "<option id=\"q1o1\" ifchecked=\"current_goal:a1\"/></question></group>"
               "<group/>")
        << QStringList{QStringLiteral("h1 Тесты"), QStringLiteral("h2 Раздел_:_А"), QStringLiteral("h3 Тест_:_А1"),
                       QStringLiteral("h4 Интерпретации:"), QStringLiteral("ul()"), QStringLiteral("h4 Сравнения:"),
                       QStringLiteral("ul()"), QStringLiteral("h4 Вопросы:"), QStringLiteral("div.group")};
    // The same choice group reached twice: its choice without a goto counts twice.
    QTest::newRow("goal choice without goto reached twice")
        << QStringLiteral(
               "<group id=\"1\"><question type=\"single\">"
               "<option id=\"q1o1\" goto=\"1101\" ifchecked=\"current_goal:a\"/>"
               "<option id=\"q1o2\" goto=\"1101\" ifchecked=\"current_goal:b\"/></question></group>"
               "<group id=\"1101\"><question type=\"single\">"
               "<option id=\"q1o1\" ifchecked=\"current_goal:a1\"/></question></group>"
               "<group/>")
        << QStringList{QStringLiteral("h1 Тесты"), QStringLiteral("div.group"), QStringLiteral("div.group")};
}

void TestReport::sharedIdsFallThrough()
{
    QFETCH(QString, groups);
    QFETCH(QStringList, outline);
    // The same two goal groups serve every row, so the rows differ only in how their options point
    // to groups. The captions differ from the names, so a heading that showed "a1" instead of its
    // caption would fail.
    const QString content = QStringLiteral(
        "<goalgroup name=\"a\" caption=\"А\"><goal name=\"a1\" caption=\"А1\"/></goalgroup>"
        "<goalgroup name=\"b\" caption=\"Б\"><goal name=\"b1\" caption=\"Б1\"/></goalgroup>");
    Html html(render(document(content, groups)));
    QCOMPARE(bodyOutline(html), outline);
}

// The body mixes questions and lists on purpose. The group's own questions come first, then each
// list in turn, so "Третий" moves ahead of "Список". A list does not enclose its questions in the
// page: its task and its questions are direct children of the group, which makes seven children in
// a row.
void TestReport::groupRendersQuestionsThenLists()
{
    const QString body = QStringLiteral(
        "<question male=\"Первый\" type=\"single\"><option id=\"q1o1\" male=\"а\"/></question>"
        "<list male=\"Список\" type=\"\"><question male=\"Л1\" type=\"single\"><option id=\"q1o1\" male=\"б\"/></question>"
        "<question male=\"Л2\" type=\"single\"><option id=\"q2o1\" male=\"в\"/></question></list>"
        "<question male=\"Третий\" type=\"single\"><option id=\"q3o1\" male=\"г\"/></question>"
        "<list type=\"\"><question male=\"Без задания\" type=\"single\"><option id=\"q1o1\" male=\"д\"/></question></list>");
    {
        Html html(render(oneGroup(body, QStringLiteral(" male=\"Инструкция\""))));
        QCOMPARE(html.count(QStringLiteral("//div[@class='group']")), 1);
        const QString group = QStringLiteral("//div[@class='group']");
        QCOMPARE(html.shape(group + QStringLiteral("/*")),
                 (QStringList{QStringLiteral("div.task"), QStringLiteral("div.question"), QStringLiteral("div.question"),
                              QStringLiteral("div.task"), QStringLiteral("div.question"), QStringLiteral("div.question"),
                              QStringLiteral("div.question")}));
        QCOMPARE(html.texts(group + QStringLiteral("/div[@class='task']")),
                 (QStringList{QStringLiteral("Инструкция"), QStringLiteral("Список")}));
        QCOMPARE(html.texts(group + QStringLiteral("/div[@class='question']/div[@class='task']")),
                 (QStringList{QStringLiteral("Первый"), QStringLiteral("Третий"), QStringLiteral("Л1"),
                              QStringLiteral("Л2"), QStringLiteral("Без задания")}));
        // The group's own task is plain; a list's carries the name and id "list".
        QCOMPARE(html.count(group + QStringLiteral("/div[1][@name or @id]")), 0);
        // The list's task is the fourth child: the group's task and its two own questions come
        // before it. The second list has no male text and leaves no task division, so its question
        // follows directly.
        QCOMPARE(html.count(group + QStringLiteral("/div[4][@name='list'][@id='list']")), 1);
    }
    {
        // The same body without the group's male text. The group's task division is left out
        // altogether, not written empty: the one task that remains is the list's, and the group
        // now starts with a question.
        Html html(render(oneGroup(body)));
        QCOMPARE(html.count(QStringLiteral("//div[@class='group']/div[@class='task']")), 1);
        QCOMPARE(html.text(QStringLiteral("//div[@class='group']/div[1]/@class")), QStringLiteral("question"));
    }
}

// The number between "q" and "o" in the first option's id becomes the division's id, and only
// question 1 starts visible. "q12o3" and "q10o1" check that the whole number counts and not just
// its first digit, while a question without options gets the bare id "d" and is hidden.
void TestReport::onlyQuestionOneIsVisible_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("division");
    QTest::addColumn<bool>("visible");

    QTest::newRow("q1o1") << QStringLiteral("<option id=\"q1o1\"/><option id=\"q1o2\"/>") << QStringLiteral("d1") << true;
    // The first option decides.
    QTest::newRow("q1o2 first") << QStringLiteral("<option id=\"q1o2\"/><option id=\"q2o1\"/>") << QStringLiteral("d1")
                                << true;
    QTest::newRow("q12o3") << QStringLiteral("<option id=\"q12o3\"/><option id=\"q1o1\"/>") << QStringLiteral("d12")
                           << false;
    QTest::newRow("q10o1") << QStringLiteral("<option id=\"q10o1\"/>") << QStringLiteral("d10") << false;
    QTest::newRow("no options") << QString() << QStringLiteral("d") << false;
}

void TestReport::onlyQuestionOneIsVisible()
{
    QFETCH(QString, options);
    QFETCH(QString, division);
    QFETCH(bool, visible);

    Html html(render(oneGroup(QStringLiteral("<question male=\"В\" type=\"single\">%1</question>").arg(options))));
    const QList<xmlNode *> questions = html.nodes(QStringLiteral("//div[@class='question']"));
    // A hidden question still has to be in the page, so its presence is checked before its style.
    QCOMPARE(questions.size(), 1);
    QCOMPARE(Html::attribute(questions.first(), "id"), division);
    QCOMPARE(Html::attribute(questions.first(), "name"), division);
    // Not const, because the spaces are taken out in place. "display: none" and "display:none"
    // both pass, but any further declaration in the style fails.
    QString style = Html::attribute(questions.first(), "style");
    if (visible)
        QVERIFY2(style.isEmpty(), qPrintable(style));
    else
        QVERIFY2(style.remove(QLatin1Char(' ')) == QLatin1String("display:none"), qPrintable(style));
}

// The expected counts are for a question with two options: radio buttons and check boxes come once
// per option, but the text field once per question. "enum-multiple" must not be taken for "enum",
// nor "singles" for "single", so a match on the start of the type is not enough.
void TestReport::inputKindFollowsType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("radios");
    QTest::addColumn<int>("checkBoxes");
    QTest::addColumn<int>("textFields");

    QTest::newRow("single") << QStringLiteral("single") << 2 << 0 << 0;
    QTest::newRow("enum") << QStringLiteral("enum") << 2 << 0 << 0;
    QTest::newRow("multiple") << QStringLiteral("multiple") << 0 << 2 << 0;
    QTest::newRow("enum-multiple") << QStringLiteral("enum-multiple") << 0 << 2 << 0;
    QTest::newRow("value") << QStringLiteral("value") << 0 << 0 << 1;
    QTest::newRow("empty") << QString() << 0 << 0 << 0;
    QTest::newRow("unknown") << QStringLiteral("singles") << 0 << 0 << 0;
}

void TestReport::inputKindFollowsType()
{
    QFETCH(QString, type);
    QFETCH(int, radios);
    QFETCH(int, checkBoxes);
    QFETCH(int, textFields);

    Html html(render(oneGroup(QStringLiteral("<question male=\"В\" type=\"%1\">"
                                             "<option id=\"q1o1\" male=\"а\" ifchecked=\"k:v\"/>"
                                             "<option id=\"q1o2\" male=\"б\"/></question>")
                                  .arg(type))));
    const QString question = QStringLiteral("//div[@class='question']");
    QCOMPARE(html.count(question + QStringLiteral("//input[@type='radio']")), radios);
    QCOMPARE(html.count(question + QStringLiteral("//input[@type='checkbox']")), checkBoxes);
    QCOMPARE(html.count(question + QStringLiteral("//input[@type='text']")), textFields);
    // The total rules out an input of any fourth kind, such as a hidden one, which the separate
    // counts would not notice.
    QCOMPARE(html.count(question + QStringLiteral("//input")), radios + checkBoxes + textFields);
    // A link with the label for each control; a line break after each option all the same.
    const QStringList labels = (radios + checkBoxes) > 0 ? QStringList{QStringLiteral("а"), QStringLiteral("б")} : QStringList();
    // Labels appear only together with a control. For a value question or an unknown type the
    // options leave nothing but their line breaks.
    QCOMPARE(html.texts(question + QStringLiteral("/a")), labels);
    QCOMPARE(html.count(question + QStringLiteral("/br")), 2);
}

// A radio button's value is the option's place in its question in brackets, followed by its
// ifchecked text: "[1]k:v", then "[2]" for an option without one. The place starts again at 1 in
// the next question. A check box carries its ifchecked text alone.
void TestReport::radioAndCheckBoxNamesAndValues()
{
    Html html(render(oneGroup(QStringLiteral(
        "<question type=\"single\"><option id=\"q1o1\" male=\"а\" ifchecked=\"k:v\"/><option id=\"q1o2\" male=\"б\"/></question>"
        "<question type=\"single\"><option id=\"q2o1\" male=\"в\"/></question>"
        "<question type=\"multiple\"><option id=\"q3o1\" male=\"г\" ifchecked=\"k:1:2\"/><option id=\"q3o2\" male=\"д\"/></question>"))));
    const QList<xmlNode *> radios = html.nodes(QStringLiteral("//input[@type='radio']"));
    QCOMPARE(radios.size(), 3);
    // A question's radio buttons share one name, the question part of the option id joined to
    // an identifier of the question; the next question's are another group.
    const QString first = Html::attribute(radios.at(0), "name");
    QVERIFY2(first.startsWith(QLatin1String("q1")) && first.size() > 2, qPrintable(first));
    QCOMPARE(Html::attribute(radios.at(1), "name"), first);
    const QString second = Html::attribute(radios.at(2), "name");
    // Taking off the first two characters leaves the generated identifier. It has to differ
    // between questions; if two questions shared a whole name, choosing an answer in one would
    // clear the other.
    QVERIFY2(second.startsWith(QLatin1String("q2")) && second.mid(2) != first.mid(2), qPrintable(second));
    QCOMPARE(Html::attribute(radios.at(0), "value"), QStringLiteral("[1]k:v"));
    QCOMPARE(Html::attribute(radios.at(1), "value"), QStringLiteral("[2]"));
    QCOMPARE(Html::attribute(radios.at(2), "value"), QStringLiteral("[1]"));

    const QList<xmlNode *> boxes = html.nodes(QStringLiteral("//input[@type='checkbox']"));
    QCOMPARE(boxes.size(), 2);
    const QString box1 = Html::attribute(boxes.at(0), "name");
    const QString box2 = Html::attribute(boxes.at(1), "name");
    // Check boxes are named by the whole option id and not just its question part, so each has a
    // name of its own. What remains after the four characters of "q3o1" is the question's
    // identifier, equal for both boxes.
    QVERIFY2(box1.startsWith(QLatin1String("q3o1")) && box2.startsWith(QLatin1String("q3o2")), qPrintable(box1 + box2));
    QCOMPARE(box1.mid(4), box2.mid(4));
    QCOMPARE(Html::attribute(boxes.at(0), "value"), QStringLiteral("k:1:2"));
    // Without ifchecked the value attribute is absent, not empty. The count can tell the two
    // apart, which Html::attribute cannot.
    QCOMPARE(html.count(QStringLiteral("//input[@type='checkbox'][2][@value]")), 0);

    // Each link works on its own control: the radio button is set, the check box toggled.
    QStringList ids;
    // The links are read in document order, and the radio questions stand before the check boxes.
    // Places 0 to 2 in ids are therefore the radio buttons and 3 and 4 the boxes, matching the two
    // loops over clicks. Each id must occur once in the page, since getElementById gives a single
    // element.
    for (xmlNode *input : radios + boxes) {
        const QString id = Html::attribute(input, "id");
        QVERIFY(!id.isEmpty());
        QCOMPARE(html.count(QStringLiteral("//*[@id='%1']").arg(id)), 1);
        ids << id;
    }
    const QStringList clicks = html.texts(QStringLiteral("//div[@class='question']/a/@onclick"));
    QCOMPARE(clicks.size(), 5);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(clicks.at(i).contains(QStringLiteral("document.getElementById('%1').checked = true").arg(ids.at(i))),
                 qPrintable(clicks.at(i)));
    for (int i = 3; i < 5; ++i)
        QVERIFY2(clicks.at(i).contains(QStringLiteral("document.getElementById('%1')").arg(ids.at(i)))
                     && clicks.at(i).contains(QLatin1String("box.checked = !box.checked")),
                 qPrintable(clicks.at(i)));
}

// Two questions are needed to show that the generated identifiers differ. Both options have a
// label, yet no link follows the field: the options of a value question add line breaks only.
void TestReport::textFieldOfValueQuestion()
{
    Html html(render(oneGroup(QStringLiteral("<question male=\"Сколько?\" type=\"value\"><option id=\"q1o1\" male=\"а\"/></question>"
                                             "<question type=\"value\"><option id=\"q2o1\" male=\"а\"/></question>"))));
    const QList<xmlNode *> fields = html.nodes(QStringLiteral("//input[@class='question_value']"));
    QCOMPARE(fields.size(), 2);
    for (xmlNode *field : fields) {
        QCOMPARE(Html::attribute(field, "type"), QStringLiteral("text"));
        QCOMPARE(Html::attribute(field, "size"), QStringLiteral("200px"));
        // Questions carry no id of their own, so the name is the generated identifier alone.
        QVERIFY(!Html::attribute(field, "id").isEmpty());
        QCOMPARE(Html::attribute(field, "name"), Html::attribute(field, "id"));
    }
    QVERIFY(Html::attribute(fields.at(0), "id") != Html::attribute(fields.at(1), "id"));
    // After the task, before the options' line breaks.
    QCOMPARE(html.shape(QStringLiteral("//div[@class='question'][1]/*")),
             (QStringList{QStringLiteral("div.task"), QStringLiteral("input.question_value"), QStringLiteral("br")}));
}

void TestReport::clickRangeNumbersItsFields()
{
    Html html(render(oneGroup(QStringLiteral(
        "<question male=\"Упорядочьте\" type=\"click-range\">"
        "<option id=\"q3o1\" male=\"один\" scale=\"S1\"/>"
        "<option id=\"q3o2\" male=\"два\" female=\"две\" scale=\"S2\"/></question>"))));
    const QString question = QStringLiteral("//div[@id='d3']");
    // The script that declares the counter comes first, ahead of the links that use it. Then each
    // option repeats the same four parts: the visible field, the hidden field, the link and a line
    // break.
    QCOMPARE(html.shape(question + QStringLiteral("/*")),
             (QStringList{QStringLiteral("script"), QStringLiteral("div.task"), QStringLiteral("input"), QStringLiteral("input"),
                          QStringLiteral("a"), QStringLiteral("br"), QStringLiteral("input"), QStringLiteral("input"),
                          QStringLiteral("a"), QStringLiteral("br")}));
    // The counter's name holds a generated part, so it is captured here and put into the expected
    // click code below. It starts at 0, so the first option clicked gets 0, not 1.
    const QRegularExpressionMatch counter = QRegularExpression(QStringLiteral("^\\s*var (counter_\\w+) = 0;\\s*$"))
                                                .match(html.text(question + QStringLiteral("/script")));
    QVERIFY2(counter.hasMatch(), qPrintable(html.text(question + QStringLiteral("/script"))));
    const QString counterName = counter.captured(1);

    const QList<xmlNode *> fields = html.nodes(question + QStringLiteral("/input[@type='text']"));
    const QList<xmlNode *> hidden = html.nodes(question + QStringLiteral("/input[@type='hidden']"));
    const QStringList clicks = html.texts(question + QStringLiteral("/a/@onclick"));
    QCOMPARE(fields.size(), 2);
    QCOMPARE(hidden.size(), 2);
    QCOMPARE(clicks.size(), 2);
    QString questionId;
    const QStringList scales{QStringLiteral("S1"), QStringLiteral("S2")};
    for (int i = 0; i < 2; ++i) {
        const QString name = Html::attribute(fields.at(i), "name");
        // The name is the option id, the letters "id" and the question's identifier, so for i = 0
        // the pattern is "^q3o1id(\\w+)$". The identifier from the first pass is kept, and the
        // second option must repeat it.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^q3o%1id(\\w+)$").arg(i + 1)).match(name);
        QVERIFY2(m.hasMatch(), qPrintable(name));
        if (i == 0)
            questionId = m.captured(1);
        QCOMPARE(m.captured(1), questionId);
        QCOMPARE(Html::attribute(fields.at(i), "id"), name);
        QCOMPARE(Html::attribute(fields.at(i), "size"), QStringLiteral("3"));
        // An HTML attribute may stand without a value, and then Html::attribute would return an
        // empty text as if it were missing. xmlHasProp asks for its presence alone.
        QVERIFY(xmlHasProp(fields.at(i), reinterpret_cast<const xmlChar *>("readonly")));
        QCOMPARE(Html::attribute(hidden.at(i), "name"), name + QLatin1Char('h'));
        QCOMPARE(Html::attribute(hidden.at(i), "id"), name + QLatin1Char('h'));
        const QString click = clicks.at(i);
        // The counter is replaced by what setValue returns, which is how the number moves on from
        // one option to the next.
        QVERIFY2(click.contains(QStringLiteral("%1 = setValue(document.getElementById('%2'), %1)").arg(counterName, name)),
                 qPrintable(click));
        // The hidden field joins the scale's name to the number given: if "один" is clicked first,
        // its visible field holds 0 and its hidden one "S1:0". The code reads the visible field,
        // so it depends on setValue having filled it.
        QVERIFY2(click.contains(QStringLiteral("document.getElementById('%1h').value = '%2:' + document.getElementById('%1').value")
                                    .arg(name, scales.at(i))),
                 qPrintable(click));
    }
    QCOMPARE(html.source(question + QStringLiteral("/a[1]")), QStringLiteral("один"));
    QCOMPARE(html.source(question + QStringLiteral("/a[2]")), phpLabel(QStringLiteral("два"), QStringLiteral("две")));
}

// Two options in one question show what changes from row to row and what stays fixed. The second
// question brings in the vertical type, which must also give a table and no line breaks.
void TestReport::valueBarRowsAndSlider()
{
    Html html(render(oneGroup(QStringLiteral(
        "<question male=\"Оцените\" type=\"value-bar\">"
        "<option id=\"q2o1\" male=\"он\" female=\"она\" ifchecked=\"k:1\" scale=\"S1\"/>"
        "<option id=\"q2o2\" male=\"только он\" scale=\"S2\"/></question>"
        "<question type=\"vertical-value-bar\"><option id=\"q3o1\" male=\"х\"/></question>"))));
    const QString question = QStringLiteral("//div[@id='d2']");
    QCOMPARE(html.shape(question + QStringLiteral("/*")),
             (QStringList{QStringLiteral("div.task"), QStringLiteral("table.value_bar_table")}));
    // No line breaks in value-bar questions.
    QCOMPARE(html.count(QStringLiteral("//br")), 0);
    QCOMPARE(html.count(QStringLiteral("//table[@class='value_bar_table']")), 2);
    const QList<xmlNode *> tables = html.nodes(question + QStringLiteral("/table"));
    QCOMPARE(Html::attribute(tables.first(), "cellpadding"), QStringLiteral("0"));
    QCOMPARE(Html::attribute(tables.first(), "cellspacing"), QStringLiteral("0"));
    QCOMPARE(Html::attribute(tables.first(), "border"), QStringLiteral("0"));

    // The double slash finds the rows whether they stand directly in the table or inside a table
    // body.
    const QString rows = question + QStringLiteral("/table//tr");
    QCOMPARE(html.count(rows), 2);
    QCOMPARE(html.texts(rows + QStringLiteral("/td[1]/@width")), (QStringList{QStringLiteral("30%"), QStringLiteral("30%")}));
    QCOMPARE(html.texts(rows + QStringLiteral("/td[2]/@width")), (QStringList{QStringLiteral("15%"), QStringLiteral("15%")}));
    // The label as plain text: the same choice, without PHP tags.
    QCOMPARE(html.count(question + QStringLiteral("//processing-instruction()")), 0);
    // An option with both wordings gives the PHP statement as readable text in the cell, while one
    // with a single wording gives just that wording.
    QCOMPARE(html.texts(rows + QStringLiteral("/td[1]")),
             (QStringList{QStringLiteral("echo ($respondent->sex == 'm') ? 'он' : 'она';"), QStringLiteral("только он")}));

    // These settings are the same for both sliders and are compared as whole maps, so an extra or
    // a missing key fails too. Image paths keep their quotes because they are strings in the
    // script.
    const QMap<QString, QString> tpl{
        {QStringLiteral("b_vertical"), QStringLiteral("false")},
        {QStringLiteral("b_watch"), QStringLiteral("true")},
        {QStringLiteral("n_controlWidth"), QStringLiteral("120")},
        {QStringLiteral("n_controlHeight"), QStringLiteral("16")},
        {QStringLiteral("n_sliderWidth"), QStringLiteral("15")},
        {QStringLiteral("n_sliderHeight"), QStringLiteral("16")},
        {QStringLiteral("n_pathLeft"), QStringLiteral("1")},
        {QStringLiteral("n_pathTop"), QStringLiteral("1")},
        {QStringLiteral("n_pathLength"), QStringLiteral("103")},
        {QStringLiteral("s_imgControl"), QStringLiteral("'img/blueh_bg.gif'")},
        {QStringLiteral("s_imgSlider"), QStringLiteral("'img/blueh_sl.gif'")},
        {QStringLiteral("n_zIndex"), QStringLiteral("1")},
    };
    const QStringList scripts = html.texts(rows + QStringLiteral("/td[2]/script"));
    QCOMPARE(scripts.size(), 2);
    const QStringList ids{QStringLiteral("q2o1"), QStringLiteral("q2o2")};
    const QStringList scales{QStringLiteral("S1"), QStringLiteral("S2")};
    const QStringList values{QStringLiteral("k:1"), QString()};
    for (int i = 0; i < 2; ++i) {
        // The first map depends on the option: its id names the field and its scale comes along.
        // The range, the value and the step are equal in both rows, whatever the ifchecked text
        // is.
        const auto [init, templ] = sliderArguments(scripts.at(i));
        const QMap<QString, QString> expectedInit{
            {QStringLiteral("s_name"), QLatin1Char('\'') + ids.at(i) + QLatin1Char('\'')},
            {QStringLiteral("scale_name"), QLatin1Char('\'') + scales.at(i) + QLatin1Char('\'')},
            {QStringLiteral("n_minValue"), QStringLiteral("0")},
            {QStringLiteral("n_maxValue"), QStringLiteral("10")},
            {QStringLiteral("n_value"), QStringLiteral("20")},
            {QStringLiteral("n_step"), QStringLiteral("1")},
        };
        QCOMPARE(init, expectedInit);
        QCOMPARE(templ, tpl);

        // The parentheses make the number count over all the rows found. Without them it would
        // count among the rows of each parent.
        const QString row = QStringLiteral("(%1)[%2]").arg(rows).arg(i + 1);
        QCOMPARE(html.count(row + QStringLiteral("/td")), 3);
        const QList<xmlNode *> inputs = html.nodes(row + QStringLiteral("/td[3]/input"));
        QCOMPARE(inputs.size(), 2);
        QCOMPARE(Html::attribute(inputs.at(0), "type"), QStringLiteral("text"));
        QCOMPARE(Html::attribute(inputs.at(0), "size"), QStringLiteral("3"));
        QVERIFY(xmlHasProp(inputs.at(0), reinterpret_cast<const xmlChar *>("readonly")));
        QCOMPARE(Html::attribute(inputs.at(0), "name"), ids.at(i));
        QCOMPARE(Html::attribute(inputs.at(0), "id"), ids.at(i));
        // The slider's text field starts with the option's ifchecked text. The second option has
        // none, and an empty or absent value passes alike there.
        QCOMPARE(Html::attribute(inputs.at(0), "value"), values.at(i));
        QCOMPARE(Html::attribute(inputs.at(1), "type"), QStringLiteral("hidden"));
        QCOMPARE(Html::attribute(inputs.at(1), "name"), ids.at(i) + QLatin1Char('h'));
        QCOMPARE(Html::attribute(inputs.at(1), "id"), ids.at(i) + QLatin1Char('h'));
    }
}

// The choice between wordings in PHP is needed only when both are given; with one of them the page
// holds plain text, whichever it is.
void TestReport::labels_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("label");

    QTest::newRow("male and female") << QStringLiteral("male=\"Да\" female=\"Да!\"")
                                     << phpLabel(QStringLiteral("Да"), QStringLiteral("Да!"));
    QTest::newRow("male only") << QStringLiteral("male=\"Да\"") << QStringLiteral("Да");
    QTest::newRow("female only") << QStringLiteral("female=\"Да!\"") << QStringLiteral("Да!");
    QTest::newRow("neither") << QString() << QString();
}

void TestReport::labels()
{
    QFETCH(QString, attributes);
    QFETCH(QString, label);
    // Radio buttons and check boxes must follow the same rule, so each row is rendered once for
    // either type.
    for (const QString &type : {QStringLiteral("single"), QStringLiteral("multiple")}) {
        Html html(render(oneGroup(
            QStringLiteral("<question type=\"%1\"><option id=\"q1o1\" %2/></question>").arg(type, attributes))));
        QCOMPARE(html.source(QStringLiteral("//div[@class='question']/a")), label);
    }
}

void TestReport::dataTextsCannotInject()
{
    // The same document twice: with plain texts, and with texts that would end a tag, an
    // attribute, a PHP string or fragment, or a script, were they written as they are.
    const QString frame = QStringLiteral(
        "<goalgroup name=\"job\" caption=\"%1\"><goal name=\"j1\" caption=\"%1\">"
        "<interpretation><text mark_scale=\"\" visible=\"\">%1</text></interpretation>"
        "<comparison><text mark_scale=\"\" visible=\"\">%1</text></comparison></goal></goalgroup>"
        "<group id=\"1\"><question type=\"single\">"
        "<option id=\"q1o1\" goto=\"1101\" ifchecked=\"current_goal:job\"/></question></group>"
        "<group id=\"1101\"><question type=\"single\">"
        "<option id=\"q1o1\" ifchecked=\"current_goal:j1\" goto=\"2000\"/></question></group>"
        "<group id=\"2000\" male=\"%1\">"
        "<question male=\"%1\" type=\"single\"><option id=\"q1o1\" male=\"%1\" ifchecked=\"%1\"/>"
        "<option id=\"q1o2\" male=\"%1\" female=\"%2\"/></question>"
        "<question type=\"multiple\"><option id=\"q2o1\" male=\"%2\" ifchecked=\"%1\"/></question>"
        "<question type=\"click-range\"><option id=\"q3o1\" male=\"%1\" scale=\"%1\"/></question>"
        "<question type=\"value-bar\"><option id=\"q4o1\" male=\"%1\" ifchecked=\"%1\" scale=\"%1\"/></question>"
        "<list male=\"%1\"/></group>");
    // Each awkward text exists twice: here as written in an XML attribute, and below as it reads
    // after parsing, so a change to one needs the same change in the other. "&amp;lt;" has to come
    // out as the four characters "&lt;"; it would turn into "<" if some step resolved entities
    // once too often.
    const QString nasty = QStringLiteral("&lt;b&gt;&amp;x\\ &quot;q&quot; 'a' ?&gt; &lt;/script&gt; &amp;lt;");
    const QString nasty2 = QStringLiteral("'); ?&gt;&lt;?php evil(); ?&gt;&lt;i&gt;");
    const QString text = QStringLiteral("<b>&x\\ \"q\" 'a' ?> </script> &lt;");
    const QString text2 = QStringLiteral("'); ?><?php evil(); ?><i>");

    // The page with "X" and "Y" sets the measure: same frame, harmless texts. Any difference in
    // structure between the two pages can then come only from the characters in the texts.
    Html plain(render(document(frame.arg(QStringLiteral("X"), QStringLiteral("Y")), QString())));
    Html awkward(render(document(frame.arg(nasty, nasty2), QString())));

    // Nothing injected: the same elements, attributes and instructions in the same order.
    const QString everything = QStringLiteral("//* | //@* | //processing-instruction()");
    // Equal counts would mean little if both pages were nearly empty, so the plain one must first
    // be shown to have substance.
    QVERIFY(plain.count(everything) > 50);
    QCOMPARE(awkward.count(everything), plain.count(everything));
    QCOMPARE(awkward.shape(QStringLiteral("//*")), plain.shape(QStringLiteral("//*")));
    // The only "?>" in the page end its PHP fragments.
    QCOMPARE(awkward.raw().count(QLatin1String("?>")), awkward.raw().count(QLatin1String("<?php ")));
    // One fragment is right because the frame has a single option with two wordings. The second
    // awkward text holds a PHP opening and closing bracket of its own, and neither may appear in
    // the page in raw form.
    QCOMPARE(awkward.raw().count(QLatin1String("<?php ")), 1);

    // The texts read back exactly.
    QCOMPARE(awkward.text(QStringLiteral("//h2")), QStringLiteral("Раздел") + Nbsp + QLatin1Char(':') + Nbsp + text);
    QCOMPARE(awkward.text(QStringLiteral("//h3")), QStringLiteral("Тест") + Nbsp + QLatin1Char(':') + Nbsp + text);
    QCOMPARE(awkward.texts(QStringLiteral("//li")), (QStringList{text, text}));
    // Three tasks: the group's, the first question's and the list's. The other questions have no
    // male text and so add no task division.
    QCOMPARE(awkward.texts(QStringLiteral("//div[@class='task']")), (QStringList{text, text, text}));
    QCOMPARE(awkward.text(QStringLiteral("//input[@type='radio']/@value")), QStringLiteral("[1]") + text);
    QCOMPARE(awkward.text(QStringLiteral("//input[@type='checkbox']/@value")), text);
    QCOMPARE(awkward.text(QStringLiteral("//td[3]/input[1]/@value")), text);
    QCOMPARE(awkward.source(QStringLiteral("(//a)[1]")), text);
    // Two layers of escaping meet here. For the PHP string, the backslash is doubled and each
    // quote gets a backslash; the markup characters are written as entities, which the parser has
    // already resolved in the text compared here. Otherwise the "?>" inside the label would end
    // the fragment early.
    QCOMPARE(awkward.source(QStringLiteral("(//a)[2]")),
             phpLabel(QStringLiteral("<b>&x\\\\ \"q\" \\'a\\' ?> </script> &lt;"), QStringLiteral("\\'); ?><?php evil(); ?><i>")));
    QCOMPARE(awkward.source(QStringLiteral("(//a)[3]")), text2);
    QCOMPARE(awkward.text(QStringLiteral("//td[1]")), text);

    // Inside scripts the texts are script strings: quotes and backslashes escaped, "<" and ">"
    // written so that no "</script" and no PHP bracket can appear.
    const QString inScript = QStringLiteral("\\x3Cb\\x3E&x\\\\ \"q\" \\'a\\' ?\\x3E \\x3C/script\\x3E &lt;");
    const QMap<QString, QString> init = sliderArguments(awkward.text(QStringLiteral("//td[2]/script"))).first;
    QCOMPARE(init.value(QStringLiteral("scale_name")), QLatin1Char('\'') + inScript + QLatin1Char('\''));
    // The link is the fourth in the page: two from the radio question, one from the check box,
    // then the click-range option, as a value bar has no links. An attribute is read after its
    // entities are resolved, so the same script string is expected here as inside the script
    // element.
    QVERIFY2(awkward.text(QStringLiteral("(//a)[4]/@onclick")).contains(QStringLiteral(".value = '") + inScript + QLatin1String(":' + ")),
             qPrintable(awkward.text(QStringLiteral("(//a)[4]/@onclick"))));
}

void TestReport::longTextsFullOfMarkup()
{
    // Far more characters to escape than the processor allows nested template calls.
    QString text;
    // Each pass adds five characters, 30000 in all, and each of the five needs care in at least
    // one of the places where the text ends up.
    for (int i = 0; i < 6000; ++i)
        text += QStringLiteral("<&\"'>");
    QString xml = text;
    // The ampersand has to be replaced first, or the one in "&lt;" would be escaped again and the
    // text would no longer match. The apostrophe and ">" may stay, since the attributes are in
    // double quotes.
    xml.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('"'), QLatin1String("&quot;"));
    // The one text goes into both the question's task and the option's scale, so a single page
    // covers the HTML escaping and the script escaping at full length.
    Html html(render(oneGroup(QStringLiteral("<question male=\"%1\" type=\"value-bar\">"
                                             "<option id=\"q1o1\" male=\"а\" scale=\"%1\"/></question>")
                                  .arg(xml))));
    QCOMPARE(html.text(QStringLiteral("//div[@class='question']/div[@class='task']")), text);
    const QString script = html.text(QStringLiteral("//td[2]/script"));
    // Each run of five characters becomes "\\x3C&\"\\'\\x3E". The ampersand and the double quote
    // stay as they are, because neither can end a single-quoted string. The opening quote and the
    // comma after it make sure that the text is complete.
    QVERIFY(script.contains(QStringLiteral("'scale_name' : '") + QStringLiteral("\\x3C&\"\\'\\x3E").repeated(6000)
                            + QStringLiteral("', ")));
}

void TestReport::lineBreaksInScriptStrings()
{
    // CR and LF survive in attribute values as character references; inside script strings they
    // are written as escapes, so no line break splits a string.
    const QString scale = QStringLiteral("a&#13;b&#10;c&#13;&#10;d");
    // Character references are needed because XML turns a line end typed directly into an
    // attribute value into a space. The same scale goes to a script element and to a click
    // attribute, the two places where script strings are written.
    Html html(render(oneGroup(QStringLiteral("<question type=\"value-bar\"><option id=\"q1o1\" male=\"а\" scale=\"%1\"/></question>"
                                             "<question type=\"click-range\"><option id=\"q2o1\" male=\"б\" scale=\"%1\"/></question>")
                                  .arg(scale))));
    // Each escape is two characters in the page, a backslash and a letter: the carriage return and
    // line feed in a row become "\\r\\n" and are not merged into one.
    const QString inScript = QStringLiteral("a\\rb\\nc\\r\\nd");
    const QMap<QString, QString> init = sliderArguments(html.text(QStringLiteral("//td[2]/script"))).first;
    QCOMPARE(init.value(QStringLiteral("scale_name")), QLatin1Char('\'') + inScript + QLatin1Char('\''));
    const QString onclick = html.text(QStringLiteral("(//a)[1]/@onclick"));
    QVERIFY2(onclick.contains(QStringLiteral(".value = '") + inScript + QLatin1String(":' + ")), qPrintable(onclick));
    QVERIFY2(!onclick.contains(QLatin1Char('\r')) && !onclick.contains(QLatin1Char('\n')), qPrintable(onclick));
}

// The second column says whether the message is expected to carry libxml2's own wording, which
// decides how strictly the test below checks it.
void TestReport::brokenDocumentFails_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("libxmlSpeaks");
    QTest::newRow("not XML") << QStringLiteral("это не документ") << true;
    QTest::newRow("cut short") << QStringLiteral("<?xml version=\"1.0\"?>\r\n<test><group id=\"1\">") << true;
    QTest::newRow("unclosed attribute") << QStringLiteral("<test><group id=\"1></test>") << true;
    // libxml2 refuses an empty text without a word: the converter's own text stands in.
    QTest::newRow("empty") << QString() << false;
}

void TestReport::brokenDocumentFails()
{
    QFETCH(QString, text);
    QFETCH(bool, libxmlSpeaks);
    // Made here and not through render, because the same object has to be used again after the
    // failure.
    TPresentationConverter converter(QStringLiteral("REPORT_XSL"));
    try {
        // A return without an exception reaches the QFAIL below. That macro records the failure
        // and leaves the function; it does not throw, so the handler cannot swallow it.
        converter.Convert(text);
        QFAIL("a broken document was converted");
    } catch (const OperationError &error) {
        // libxml2's own words, naming the document and the fault, not a text of ours.
        if (libxmlSpeaks)
            QVERIFY2(error.text().contains(QLatin1String("test.xml")) && error.text().contains(QLatin1String("parser error")),
                     qPrintable(error.text()));
        else
            QVERIFY(!error.text().isEmpty());
    }
    // The converter stays usable.
    QVERIFY(converter.Convert(oneGroup(QString())).startsWith(QLatin1String("<html>")));
}

// Runs the whole way from database rows through the written export file to the page, so it also
// shows that the ids and attributes the writer produces are those the converter works with.
void TestReport::realExportRenders()
{
    // The target 21, "Спорт", has no group and must leave no trace in the page. Question 2000 is
    // marked as a list, and question 2001 belongs to it through iQListID with -1 as its group, so
    // "Пункт" is rendered under "Список".
    ControllerFixture fixture(QStringLiteral(
        "insert into scales (iScaleID, vcScaleName, vcScaleCaption, vcScaleType) values (1, 'Ш1', 'Шкала', 'range');"
        "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName, vcIfChecked)"
        " values (1, 'Работа', 'job', 'current_goal:job');"
        "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName, vcIfChecked)"
        " values (2, 'Хобби', 'hobby', 'current_goal:hobby');"
        "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (10, 1, 'Карьера', 'career');"
        "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (20, 2, 'Чтение', 'read');"
        "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (21, 2, 'Спорт', 'sport');"
        "insert into interpretations (iTargetID, vcType, vcMarkScale, vcVisible, vcText)"
        " values (10, 'text', 'Ш1', '1', 'Хорошо & <ладно>');"
        "insert into groups (iGroupID, iTargetID, vcGroupCaption, vcGroupName, vcGroupText, iCanExitFlag)"
        " values (100, 10, '2000', 'Инструкция', 'Заголовок', 1);"
        "insert into groups (iGroupID, iTargetID, vcGroupCaption, vcGroupName) values (200, 20, '2001', NULL);"
        "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale, vcQuestionType)"
        " values (1000, 100, 1, 'Вопрос?', 'single');"
        "insert into answers (iQuestionID, iOrder, vcMale, vcGoto, iScaleID) values (1000, 1, 'Да', '2001', 1);"
        "insert into answers (iQuestionID, iOrder, vcMale, vcFemale, vcIfChecked) values (1000, 2, 'Нет', 'Нет!', 'k:v');"
        "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale, vcQuestionType)"
        " values (1001, 100, 2, 'Ещё?', 'multiple');"
        "insert into answers (iQuestionID, iOrder, vcMale, vcIfChecked) values (1001, 1, 'Много', 'm:1');"
        "insert into questions (iQuestionID, iGroupID, iOrder, bList, vcQuestionMale, vcQuestionType)"
        " values (2000, 200, 1, 1, 'Список', 'enum');"
        "insert into questions (iQuestionID, iGroupID, iQListID, iOrder, vcQuestionMale, vcQuestionType)"
        " values (2001, -1, 2000, 1, 'Пункт', 'enum');"
        "insert into answers (iQuestionID, iOrder, vcMale) values (2001, 1, 'Вариант')"));
    const QString path = fixture.folder().file(QStringLiteral("export.xml"));
    TestXmlWriter::WriteTestXml(fixture.controller().database(), fixture.prompts(), path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds windows-1251 bytes, while the converter takes decoded text, so the decoding
    // happens here, whatever the declaration at the top of the document says.
    const QString text = render(Windows1251::decode(file.readAll()));
    QVERIFY(text.startsWith(QLatin1String("<html>")));
    QVERIFY(text.endsWith(QLatin1String("</html>")));

    Html html(text);
    const QStringList expected{
        QStringLiteral("h1 Тесты"),
        QStringLiteral("h2 Раздел_:_Работа"),
        QStringLiteral("h3 Тест_:_Карьера"),
        QStringLiteral("h4 Интерпретации:"),
        QStringLiteral("ul(Хорошо & <ладно>)"),
        QStringLiteral("h4 Сравнения:"),
        QStringLiteral("ul()"),
        QStringLiteral("h4 Вопросы:"),
        QStringLiteral("div.group"),
        QStringLiteral("h2 Раздел_:_Хобби"),
        QStringLiteral("h3 Тест_:_Чтение"),
        QStringLiteral("h4 Интерпретации:"),
        QStringLiteral("ul()"),
        QStringLiteral("h4 Сравнения:"),
        QStringLiteral("ul()"),
        QStringLiteral("h4 Вопросы:"),
        QStringLiteral("div.group"),
    };
    QCOMPARE(bodyOutline(html), expected);
    // Question numbers start again in each group: the first group gives d1 and d2, and the
    // question in the list of the second is d1 again. The id alone therefore does not identify a
    // question in this page.
    QCOMPARE(html.texts(QStringLiteral("//div[@class='question']/@id")),
             (QStringList{QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d1")}));
    // The first answer has a goto but no ifchecked text, so its value is the bare place "[1]"; the
    // goto leaves no mark in it.
    QCOMPARE(html.texts(QStringLiteral("//input[@type='radio']/@value")),
             (QStringList{QStringLiteral("[1]"), QStringLiteral("[2]k:v"), QStringLiteral("[1]")}));
    // As d1 occurs twice, the parentheses pick the first of them in the page, and its second link
    // is the answer with both wordings.
    QCOMPARE(html.source(QStringLiteral("(//div[@id='d1'])[1]/a[2]")), phpLabel(QStringLiteral("Нет"), QStringLiteral("Нет!")));
    QCOMPARE(html.text(QStringLiteral("//input[@type='checkbox']/@value")), QStringLiteral("m:1"));
    QCOMPARE(html.text(QStringLiteral("//div[@name='list']")), QStringLiteral("Список"));
}

void TestReport::randomDocumentsRender()
{
    // Awkward values, pieces left out and references to nothing: every group still becomes
    // exactly one of the heading "Тесты", a goal group heading or a rendered group.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        const QString source = QString::fromUtf8(randomTestDocument(seed));
        QString text;
        try {
            text = render(source);
        } catch (const OperationError &error) {
            QFAIL(qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(error.text())));
        }
        QVERIFY2(text.startsWith(QLatin1String("<html>")) && text.endsWith(QLatin1String("</html>")),
                 qPrintable(QString::number(seed)));
        Html html(text);
        const QByteArray bytes = source.toUtf8();
        // The groups are counted in the source by a separate parse, so the expected number does
        // not come from the converter under test.
        xmlDoc *input = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "input.xml", nullptr, XML_PARSE_NONET);
        QVERIFY(input);
        xmlXPathContext *context = xmlXPathNewContext(input);
        xmlXPathObject *groups = xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>("count(/test/group)"), context);
        const int groupCount = static_cast<int>(xmlXPathCastToNumber(groups));
        xmlXPathFreeObject(groups);
        xmlXPathFreeContext(context);
        xmlFreeDoc(input);
        // Without this check, a document with no groups would let the comparison of counts pass
        // while showing nothing.
        QVERIFY(groupCount > 0);
        // A goal's group adds h3, h4 and ul elements beside its division, so those are left out
        // here and the division stands for the group. With seven groups, for example, one h1, two
        // h2 and four divisions add up.
        QCOMPARE(html.count(QStringLiteral("/html/body/h1 | /html/body/h2 | /html/body/div[@class='group']")), groupCount);
        // Nothing else may stand directly in the body, so output that belongs to no group cannot
        // slip past the count above.
        QCOMPARE(html.count(QStringLiteral("/html/body/*[not(self::h1 or self::h2 or self::h3 or self::h4 or self::ul or self::div)]")), 0);
    }
}

// Makes a main function with a core application only, as these tests open no window. The class is
// declared in a source file, so its meta-object code has to be included at the end for the slots
// to be found.
QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
