#include "core/interchange/testxmlimport.h"
#include "core/interchange/testxmlwriter.h"
#include "core/publish/xml2baselibrary.h"
#include "core/store/databaseerror.h"
#include "controllerfixture.h"
#include "randomtestdocument.h"

#include <QtTest>

#include <libxml/xmlerror.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString realPlugin()
{
    return QDir(QString::fromUtf8(KV_BIN_DIR)).filePath(Xml2BaseLibrary::fileName());
}

// The name comes without its suffix: "returns12" gives returns12.so in the folder of the test
// plug-ins.
QString testPlugin(const char *name)
{
    return QDir(QString::fromUtf8(KV_TEST_PLUGIN_DIR)).filePath(QString::fromLatin1(name) + QStringLiteral(".so"));
}

// Everything in a folder, with sizes and modification times, so that a file written, changed or
// removed shows.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    // Hidden and system entries are asked for too, since the default filter would pass over a dot
    // file left behind.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Paths are taken relative to the folder, so the four-byte kept.txt reads "kept.txt|4|"
        // and its time in milliseconds.
        entries << QStringLiteral("%1|%2|%3")
                       .arg(QDir(folder).relativeFilePath(info.filePath()))
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // The iterator promises no order, and two snapshots are compared as lists.
    entries.sort();
    return entries;
}

// What a call writes to the process's standard output and error streams.
class CapturedOutput
{
public:
    // Works on file descriptors, so that output from C code in the plug-in is caught as well as
    // Qt's. Text already buffered is flushed first, or it would land in the capture and be blamed
    // on the call.
    CapturedOutput()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        m_file.open();
        m_savedOut = dup(STDOUT_FILENO);
        m_savedErr = dup(STDERR_FILENO);
        // Both streams become duplicates of one descriptor and share its file position, so they
        // append in turn and do not overwrite each other.
        dup2(m_file.handle(), STDOUT_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    // Gives the streams back even if text() was never called; after text() it does nothing.
    ~CapturedOutput() { restore(); }
    // A copy would hold the same saved descriptors and close them a second time.
    CapturedOutput(const CapturedOutput &) = delete;
    CapturedOutput &operator=(const CapturedOutput &) = delete;

    QByteArray text()
    {
        // Restoring comes first because it flushes what stdio still holds into the file. The
        // capture ends here, so later output goes to the real streams.
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        // A negative descriptor means the streams are already back, which lets text() and the
        // destructor both call this.
        if (m_savedOut < 0)
            return;
        // Must come before the dup2 calls: text still buffered belongs to the capture and would
        // otherwise appear on the real streams.
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(m_savedOut, STDOUT_FILENO);
        dup2(m_savedErr, STDERR_FILENO);
        close(m_savedOut);
        close(m_savedErr);
        m_savedOut = m_savedErr = -1;
    }

    QTemporaryFile m_file;
    // -1 stands for nothing saved, the state before the constructor has run and after restore().
    int m_savedOut = -1;
    int m_savedErr = -1;
};

// A document of the test format laid out as the export lays it out, one element a line.
QByteArray document(const QByteArrayList &lines, const char *declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
{
    return QByteArray(declaration) + "\r\n" + lines.join("\r\n") + "\r\n";
}

// A small test as the export writes it: line 1 the declaration, line 2 the root; the numbers are
// the lines of the document.
QByteArrayList validTest()
{
    // The fault tests address these lines by number, so a line added or removed here moves the
    // expected results after it. Several values sit at the edge of what is allowed: an empty min,
    // an empty question type and a community id of 0.
    return {
        "<test>",                                                                      // 2
        "  <scale name=\"s\" caption=\"Шкала\" type=\"integer\" scale-group=\"g\">",   // 3
        "    <high min=\"7\" max=\"10\"/>",                                            // 4
        "    <low min=\"\" max=\"3\"/>",                                               // 5
        "    <value>да</value>",                                                       // 6
        "  </scale>",                                                                  // 7
        "  <goal name=\"solo\" caption=\"Одна\">",                                     // 8
        "    <interpretation>",                                                        // 9
        "      <text mark_scale=\"s\" visible=\"1\">Текст</text>",                     // 10
        "    </interpretation>",                                                       // 11
        "  </goal>",                                                                   // 12
        "  <goalgroup name=\"m\" caption=\"Сфера\">",                                  // 13
        "    <goal name=\"g\" caption=\"Цель\">",                                      // 14
        "      <comparison>",                                                          // 15
        "        <compare evaluate=\"a&gt;b\" yes=\"y|z\" no=\"n\"/>",                 // 16
        "        <or>",                                                                // 17
        "          <compare evaluate=\"e\" yes=\"y\" no=\"n\"/>",                      // 18
        "        </or>",                                                               // 19
        "      </comparison>",                                                         // 20
        "    </goal>",                                                                 // 21
        "  </goalgroup>",                                                              // 22
        "  <group id=\"1\">",                                                          // 23
        "    <question male=\"Выберите\" type=\"single\">",                            // 24
        "      <option id=\"q1o1\" male=\"одна\" goto=\"1101\" ifchecked=\"current_goal:solo\"/>", // 25
        "    </question>",                                                             // 26
        "  </group>",                                                                  // 27
        "  <group id=\"1101\">",                                                       // 28
        "    <question type=\"single\">",                                              // 29
        "      <option id=\"q1o1\" male=\"Одна\" ifchecked=\"current_goal:solo\" goto=\"2000\"/>", // 30
        "    </question>",                                                             // 31
        "  </group>",                                                                  // 32
        "  <group id=\"2000\" male=\"Инструкция\" testend=\"1\" custom_name=\"Заголовок\">", // 33
        "    <list male=\"Список\" type=\"enum\">",                                    // 34
        "      <question uid=\"0\" male=\"M\" female=\"F\" type=\"\">",                // 35
        "        <option id=\"q1o1\" male=\"a\" scale=\"s\"/>",                        // 36
        "      </question>",                                                           // 37
        "    </list>",                                                                 // 38
        "    <question type=\"value\">",                                               // 39
        "      <option id=\"q2o1\" female=\"да\" goto=\"2001\"/>",                     // 40
        "    </question>",                                                             // 41
        "  </group>",                                                                  // 42
        "</test>",                                                                     // 43
    };
}

// The valid test with line n (numbered as in the file) replaced by the given lines.
QByteArray withLine(int n, const QByteArrayList &replacement)
{
    QByteArrayList lines = validTest();
    lines.removeAt(n - 2);
    // Inserting from the last to the first at one fixed index leaves the lines in their given
    // order.
    for (qsizetype i = replacement.size() - 1; i >= 0; --i)
        lines.insert(n - 2, replacement.at(i));
    return document(lines);
}

}

class TestXml2Base : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function, and around each row of one
    // with data, so no row sees the files of another.
    void init();
    void cleanup();

    void thePluginIsTheOneBesideTheExecutable();
    void anInstalledProgramFindsItsPluginUnderLib();
    void exportsOfGeneratedTestsAreValid();
    void theExportFixtureIsValid();
    void faultsGiveTheirLine_data();
    void faultsGiveTheirLine();
    void aFaultFarDownGivesItsExactLine();
    void hostileAndRefusedDocumentsFail_data();
    void hostileAndRefusedDocumentsFail();
    void theHostsErrorHandlersAreLeftInPlace();

    void aMissingFileIsNotLoaded_data();
    void aMissingFileIsNotLoaded();
    void aLibraryWithoutTheFunction();
    void theFunctionsResultIsPassedOn();
    void thePathsArriveInFull();

private:
    std::unique_ptr<QTemporaryDir> m_work;
    // The folder handed to parseXLM as its second argument. The plug-in under test must leave it
    // as it found it.
    QString m_temp;
    // The state of m_temp at the end of init(), against which check() compares after a call.
    QStringList m_tempBefore;
    std::unique_ptr<Xml2BaseLibrary> m_plugin;

    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("test.xml")) const;
    // The real plug-in's verdict on a file; fails the test when the call printed anything or
    // touched the temporary folder.
    int check(const QString &path);
};

void TestXml2Base::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    // The temporary folder already holds something, as the server's folder may.
    m_temp = m_work->filePath(QStringLiteral("временная"));
    QVERIFY(QDir().mkpath(m_temp + QStringLiteral("/sub")));
    QFile kept(m_temp + QStringLiteral("/kept.txt"));
    QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("kept") == 4);
    // Closed before the snapshot, so that the size and time recorded are final.
    kept.close();
    m_tempBefore = snapshot(m_temp);
    m_plugin = std::make_unique<Xml2BaseLibrary>(realPlugin());
    // Loading and finding the function are separate outcomes, and the tests need both before they
    // can call parseXLM.
    QVERIFY2(m_plugin->loaded() && m_plugin->hasParseXLM(), qPrintable(realPlugin()));
}

void TestXml2Base::cleanup()
{
    m_plugin.reset();
    m_work.reset();
}

// Returns the full path, with the file already closed and complete on the disk. A function with a
// result cannot use QVERIFY, so a failed write ends the whole run through qFatal.
QString TestXml2Base::write(const QByteArray &bytes, const QString &name) const
{
    const QString path = m_work->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Returns the plug-in's number, or -1 when the call printed or touched anything. No test expects
// -1, so each comparison with the result then fails.
int TestXml2Base::check(const QString &path)
{
    CapturedOutput output;
    const int result = m_plugin->parseXLM(path, m_temp);
    // Taking the text gives the streams back, so the warning below reaches the real error stream
    // and not the capture.
    const QByteArray printed = output.text();
    if (!printed.isEmpty())
        qWarning("the plug-in printed: %s", printed.constData());
    if (!printed.isEmpty() || snapshot(m_temp) != m_tempBefore)
        return -1;
    return result;
}

void TestXml2Base::thePluginIsTheOneBesideTheExecutable()
{
    // The tests run from the executables' folder, so the default is the plug-in just built.
    QCOMPARE(QFileInfo(Xml2BaseLibrary::defaultPath()).canonicalFilePath(), QFileInfo(realPlugin()).canonicalFilePath());
    // Two missing files would also compare equal above, since the canonical path of a missing file
    // is empty. Loading the plug-in proves that there is one.
    QVERIFY(Xml2BaseLibrary(Xml2BaseLibrary::defaultPath()).hasParseXLM());
}

void TestXml2Base::anInstalledProgramFindsItsPluginUnderLib()
{
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    // Expected as a plain string: pathFor() must return the path without a ".." in it, although it
    // starts from the bin folder.
    const QString installed = prefix.filePath(QStringLiteral("lib/kvizmara/xml2base.so"));
    QVERIFY(QDir().mkpath(bin));
    // Creates the folder but not yet the plug-in, so the first lookup finds a folder without a
    // file.
    QVERIFY(QDir().mkpath(QFileInfo(installed).path()));
    // Nothing anywhere: the place beside the executable, for the message that it is missing.
    QCOMPARE(Xml2BaseLibrary::pathFor(bin), bin + QStringLiteral("/xml2base.so"));
    QVERIFY(QFile::copy(realPlugin(), installed));
    QCOMPARE(Xml2BaseLibrary::pathFor(bin), installed);
    QVERIFY(Xml2BaseLibrary(Xml2BaseLibrary::pathFor(bin)).hasParseXLM());
    // A plug-in beside the executable (a build tree, a portable copy) comes first.
    QVERIFY(QFile::copy(realPlugin(), bin + QStringLiteral("/xml2base.so")));
    QCOMPARE(Xml2BaseLibrary::pathFor(bin), bin + QStringLiteral("/xml2base.so"));
}

void TestXml2Base::exportsOfGeneratedTestsAreValid()
{
    // Each generated test imported into a new database and exported again: whatever the export
    // writes of it, awkward texts, odd interpretation types and all, is a valid document.
    int exported = 0;
    for (quint32 seed = 1; seed <= 60; ++seed) {
        ControllerFixture fixture;
        const QByteArray source = randomTestDocument(seed);
        const QString sourcePath = write(source, QStringLiteral("source.xml"));
        // A generated document may be one the import refuses. It is skipped here, and the count at
        // the end sees to it that not too many are.
        if (!TestXmlImport::ImportTestXml(fixture.controller(), fixture.prompts(), sourcePath))
            continue;
        const QString path = m_work->filePath(QStringLiteral("экспорт %1.xml").arg(seed));
        try {
            TestXmlWriter::WriteTestXml(fixture.controller().database(), fixture.prompts(), path);
        } catch (const OperationError &error) {
            // An exception leaving a test function would end the run without naming the seed, so
            // it is turned into an ordinary failure.
            QFAIL(qPrintable(QStringLiteral("seed %1: export failed: %2").arg(seed).arg(error.text())));
        }
        ++exported;
        // The result may also be -1 from check(), in which case the message shows line -1 and the
        // cause is output or a changed folder.
        const int result = check(path);
        if (result != 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QFAIL(qPrintable(QStringLiteral("seed %1: line %2 of\n%3")
                                 .arg(seed)
                                 .arg(result)
                                 .arg(QString::fromLocal8Bit(file.readAll()))));
        }
    }
    // At least 40 of the 60 seeds have to reach the check; without this the test would pass even
    // if the import refused every document.
    QVERIFY2(exported >= 40, qPrintable(QString::number(exported)));
}

void TestXml2Base::theExportFixtureIsValid()
{
    // The export tests' expected document: windows-1251, a community id, a lone goal, a list.
    QCOMPARE(check(QString::fromUtf8(KV_TEST_DATA) + QStringLiteral("/export/expected_small.xml")), 0);
}

void TestXml2Base::faultsGiveTheirLine_data()
{
    // The expected line is counted in the changed document, after the replacement has moved the
    // lines below it.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("line");

    QTest::newRow("the valid test") << document(validTest()) << 0;
    {
        // Line 3 holds "Инструкция" in windows-1251.
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<test>\r\n"
                                "  <group id=\"1\" male=\"\xC8\xED\xF1\xF2\xF0\xF3\xEA\xF6\xE8\xFF\"/>\r\n";
        QTest::newRow("windows-1251") << QByteArray(head + "</test>\r\n") << 0;
        QTest::newRow("windows-1251, a fault after the Cyrillic")
            << QByteArray(head + "  <group/>\r\n</test>\r\n") << 4;
    }

    // Nesting and order.
    QTest::newRow("an option straight in a group")
        << withLine(29, {"    <option id=\"q1o1\" male=\"x\"/>", "    <question type=\"single\">"}) << 29;
    QTest::newRow("a goal inside a goal")
        << withLine(12, {"    <goal name=\"inner\" caption=\"x\"/>", "  </goal>"}) << 12;
    QTest::newRow("a scale after the goals")
        << withLine(22, {"  </goalgroup>", "  <scale name=\"late\" caption=\"\" type=\"\"/>"}) << 23;
    QTest::newRow("a goal among the groups")
        << withLine(28, {"  <goal name=\"late\" caption=\"\"/>", "  <group id=\"1101\">"}) << 28;
    QTest::newRow("low before high") << withLine(4, {"    <low min=\"0\" max=\"1\"/>", "    <high min=\"7\" max=\"10\"/>"}) << 5;
    QTest::newRow("two high ranges") << withLine(4, {"    <high min=\"7\" max=\"10\"/>", "    <high min=\"7\" max=\"10\"/>"}) << 5;
    QTest::newRow("a value before the ranges") << withLine(4, {"    <value>v</value>", "    <high min=\"7\" max=\"10\"/>"}) << 5;
    QTest::newRow("comparison before interpretation")
        << withLine(9, {"    <comparison/>", "    <interpretation>"}) << 10;
    // A missing child shows where its parent ends.
    QTest::newRow("an empty interpretation") << withLine(10, {}) << 10;
    QTest::newRow("a calc in an or") << withLine(18, {"          <calc name=\"c\" func=\"f\" args=\"a\"/>"}) << 18;
    QTest::newRow("markup in a value") << withLine(6, {"    <value>a<b/>c</value>"}) << 6;
    QTest::newRow("no group at all")
        << document({"<test>", "  <goal name=\"g\" caption=\"c\"/>", "</test>"}) << 4;
    QTest::newRow("another root") << document({"<tests>", "</tests>"}) << 2;

    // Unknown elements and attributes.
    QTest::newRow("an unknown element under the root") << withLine(13, {"  <motivation/>", "  <goalgroup name=\"m\" caption=\"Сфера\">"}) << 13;
    QTest::newRow("an unknown item of a comparison") << withLine(16, {"        <note/>"}) << 16;
    QTest::newRow("an unknown attribute of an option")
        << withLine(40, {"      <option id=\"q2o1\" female=\"да\" goto=\"2001\" weight=\"3\"/>"}) << 40;
    QTest::newRow("an unknown attribute of a goal") << withLine(14, {"    <goal name=\"g\" caption=\"Цель\" order=\"1\">"}) << 14;
    QTest::newRow("a namespaced test") << withLine(2, {"<test xmlns=\"urn:other\">"}) << 2;

    // Required attributes.
    QTest::newRow("a goal without caption") << withLine(14, {"    <goal name=\"g\">"}) << 14;
    QTest::newRow("a group without id") << withLine(28, {"  <group>"}) << 28;
    QTest::newRow("a question without type") << withLine(39, {"    <question>"}) << 39;
    QTest::newRow("an option without id") << withLine(36, {"        <option male=\"a\" scale=\"s\"/>"}) << 36;
    // An attribute may be empty, as min is here and in the valid test, but it may not be absent.
    QTest::newRow("a range without max") << withLine(5, {"    <low min=\"\"/>"}) << 5;
    QTest::newRow("a compare without no") << withLine(18, {"          <compare evaluate=\"e\" yes=\"y\"/>"}) << 18;
    QTest::newRow("a scale without type") << withLine(3, {"  <scale name=\"s\" caption=\"Шкала\">"}) << 3;

    // Numbers and codes.
    QTest::newRow("a community id that is no number") << withLine(35, {"      <question uid=\"abc\" type=\"\">"}) << 35;
    // A code needs a number after both letters, as in "q1o1"; here the one after q is missing.
    QTest::newRow("an option code without its numbers") << withLine(36, {"        <option id=\"qo1\"/>"}) << 36;
    QTest::newRow("an option code counted from zero") << withLine(40, {"      <option id=\"q2o0\"/>"}) << 40;
    QTest::newRow("testend other than 1") << withLine(33, {"  <group id=\"2000\" testend=\"0\">"}) << 33;

    // Not well-formed: the parser's line.
    QTest::newRow("a crossed end tag") << withLine(26, {"    </group>"}) << 26;
    QTest::newRow("an unquoted attribute") << withLine(24, {"    <question male=Выберите type=\"single\">"}) << 24;
    QTest::newRow("a cut-off file") << document(validTest().mid(0, 20)) << 22;
    // Even without any content the fault needs a line, as 0 would mean a valid document.
    QTest::newRow("an empty file") << QByteArray() << 1;
    // Neither 0xFF nor 0xFE can occur in UTF-8, which the declaration names.
    QTest::newRow("a byte the encoding lacks") << withLine(6, {"    <value>\xFF\xFE</value>"}) << 6;

    // The first fault counts, whoever finds it.
    QTest::newRow("two faults") << withLine(36, {"        <option/>", "        <bad/>"}) << 36;
    QTest::newRow("invalid before not well-formed") << withLine(14, {"    <goal name=\"g\">"}).replace("</test>", "</tset>") << 14;
}

void TestXml2Base::faultsGiveTheirLine()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, line);
    QCOMPARE(check(write(xml)), line);
}

void TestXml2Base::aFaultFarDownGivesItsExactLine()
{
    // Past the 65535 lines a tree's nodes can count: the line is the parser's own.
    QByteArrayList lines = validTest();
    // Into the last group, before its end on line 42.
    QByteArrayList filler;
    for (int i = 0; i < 70000; ++i)
        filler << "    <question type=\"single\"/>";
    // The one fault among the added lines: a community id that is no number.
    filler << "    <question type=\"single\" uid=\"x\"/>";
    for (qsizetype i = filler.size() - 1; i >= 0; --i)
        lines.insert(42 - 2, filler.at(i));
    QCOMPARE(check(write(document(lines))), 42 + 70000);
}

void TestXml2Base::hostileAndRefusedDocumentsFail_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("line");

    // A file the document tries to pull in, named when the case runs.
    const QByteArray url = "@SECRET@";

    QByteArrayList lines = validTest();
    lines.insert(0, "<!DOCTYPE test [<!ENTITY x SYSTEM \"" + url + "\">]>");
    // The end tag of the root, index 41 in the valid test, is now at index 42.
    lines.replace(43 - 1, "&x;</test>");
    QTest::newRow("an external entity") << document(lines) << QString() << 2;

    lines = validTest();
    lines.insert(0, "<!DOCTYPE test SYSTEM \"" + url + "\">");
    QTest::newRow("an external subset") << document(lines) << QString() << 2;

    lines = validTest();
    lines.insert(0, "<!DOCTYPE test SYSTEM \"http://127.0.0.1:9/test.dtd\">");
    QTest::newRow("a subset on the network") << document(lines) << QString() << 2;

    // Each entity repeats the one before it ten times: a is 10 characters, b 100, c 1000 and d
    // 10000. The value asks for d ten times, 100000 characters in all.
    lines = validTest();
    lines.insert(0, "<!DOCTYPE test [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>");
    lines.replace(6 - 1, "    <value>&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</value>");
    QTest::newRow("entities that multiply") << document(lines) << QString() << 2;

    // The documents the import refuses are no exports either; each fails at its first fault.
    QTest::newRow("import: billion laughs") << QByteArray() << QStringLiteral("billionlaughs.xml") << 2;
    QTest::newRow("import: external entity") << QByteArray() << QStringLiteral("externalentity.xml") << 2;
    QTest::newRow("import: external entity in text") << QByteArray() << QStringLiteral("externalentitytext.xml") << 2;
    QTest::newRow("import: external subset") << QByteArray() << QStringLiteral("externaldtd.xml") << 2;
    QTest::newRow("import: other root") << QByteArray() << QStringLiteral("otherroot.xml") << 2;
    QTest::newRow("import: unknown encoding") << QByteArray() << QStringLiteral("unknownencoding.xml") << 1;
    QTest::newRow("import: empty") << QByteArray() << QStringLiteral("empty.xml") << 1;
    QTest::newRow("import: not UTF-8") << QByteArray() << QStringLiteral("notutf8.xml") << 3;
    // An option without its code on line 3 comes before the end tag that crosses on line 4.
    QTest::newRow("import: malformed") << QByteArray() << QStringLiteral("malformed.xml") << 3;
    // The question of group "1" without its type on line 5 comes before the testend on line 8.
    QTest::newRow("import: bad testend") << QByteArray() << QStringLiteral("badtestend.xml") << 5;
}

void TestXml2Base::hostileAndRefusedDocumentsFail()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, fixture);
    QFETCH(int, line);
    // Something a loaded entity or subset would bring in: valid content, and a valid subset.
    const QString secret = m_work->filePath(QStringLiteral("secret.txt"));
    QFile file(secret);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<!ENTITY x \"\">") > 0);
    file.close();
    // Put in as an encoded file URL, the form a system identifier takes. Rows without the
    // placeholder stay unchanged.
    xml.replace("@SECRET@", QUrl::fromLocalFile(secret).toEncoded());
    const QString path = fixture.isEmpty() ? write(xml)
                                           : QString::fromUtf8(KV_TEST_DATA) + QStringLiteral("/import/bad/") + fixture;
    QCOMPARE(check(path), line);
}

void TestXml2Base::theHostsErrorHandlersAreLeftInPlace()
{
    // The host reads and writes XML in the same process: after a call, its own error handlers of
    // this thread are the ones in force again.
    static int hostErrors = 0;
    // Static storage is what lets this lambda count without a capture; with one it could not
    // convert to a C function pointer.
    const xmlStructuredErrorFunc structured = [](void *, xmlErrorPtr) { ++hostErrors; };
    int context = 0;
    // Passing an address of its own lets the test see that the context is put back along with the
    // function.
    xmlSetStructuredErrorFunc(&context, structured);
    // The generic handler is not replaced, only remembered, and must be the same one after the
    // call.
    const xmlGenericErrorFunc generic = xmlGenericError;
    void *const genericContext = xmlGenericErrorContext;
    const int line = check(write(document({"<test>", "<unclosed>"})));
    QVERIFY(xmlStructuredError == structured);
    QVERIFY(xmlStructuredErrorContext == static_cast<void *>(&context));
    QVERIFY(xmlGenericError == generic);
    QVERIFY(xmlGenericErrorContext == genericContext);
    // Being put back is not enough: the plug-in's own parse errors must not have reached the
    // host's handler in the meantime.
    QCOMPARE(hostErrors, 0);
    // Taken down before the function ends, as the handler's context is a local variable.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    QCOMPARE(line, 3);
    // A valid document straight after a failed one shows that nothing of the first verdict carries
    // over.
    QCOMPARE(check(write(document(validTest()))), 0);
}

void TestXml2Base::aMissingFileIsNotLoaded_data()
{
    QTest::addColumn<QString>("path");
    // An absolute path, so what fails here is the missing file and not the form of the path.
    QTest::newRow("no such file") << QDir(QString::fromUtf8(KV_TEST_PLUGIN_DIR)).filePath(QStringLiteral("нет.so"));
    QTest::newRow("empty") << QString();
    // Found through the library search path, it would be some other library than the one meant.
    QTest::newRow("a bare name") << QStringLiteral("libm.so.6");
    QTest::newRow("a relative path") << QStringLiteral("testplugins/returns12.so");
}

void TestXml2Base::aMissingFileIsNotLoaded()
{
    QFETCH(QString, path);
    // The relative path would name a real plug-in from the build folder.
    QDir::setCurrent(QFileInfo(QString::fromUtf8(KV_TEST_PLUGIN_DIR)).path());
    const Xml2BaseLibrary library(path);
    QVERIFY(!library.loaded());
    QVERIFY(!library.hasParseXLM());
}

void TestXml2Base::aLibraryWithoutTheFunction()
{
    // A library that loads but lacks the function must be told apart from one that does not load,
    // so both answers are checked.
    const Xml2BaseLibrary library(testPlugin("noparse"));
    QVERIFY(library.loaded());
    QVERIFY(!library.hasParseXLM());
}

void TestXml2Base::theFunctionsResultIsPassedOn()
{
    const Xml2BaseLibrary library(testPlugin("returns12"));
    QVERIFY(library.loaded());
    QVERIFY(library.hasParseXLM());
    QCOMPARE(library.parseXLM(m_work->filePath(QStringLiteral("none.xml")), m_temp), 12);
}

void TestXml2Base::thePathsArriveInFull()
{
    // The plug-in itself, the document and the folder under Cyrillic names: each path reaches
    // the file system as it spells it.
    const QString folder = m_work->filePath(QStringLiteral("Публикация теста"));
    // mkpath creates the outer folder along with the inner one, before the plug-in is copied into
    // it.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/временная папка")));
    const QString plugin = folder + QStringLiteral("/плагин.so");
    QVERIFY(QFile::copy(testPlugin("recordpaths"), plugin));
    const QString xml = folder + QStringLiteral("/тест.xml");
    const QString temp = folder + QStringLiteral("/временная папка");

    const Xml2BaseLibrary library(plugin);
    QVERIFY(library.loaded());
    QVERIFY(library.hasParseXLM());
    QCOMPARE(library.parseXLM(xml, temp), 0);

    QFile recorded(temp + QStringLiteral("/paths.txt"));
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(recorded.readAll(), QFile::encodeName(xml) + '\n' + QFile::encodeName(temp) + '\n');
}

QTEST_GUILESS_MAIN(TestXml2Base)
#include "tst_xml2base.moc"
