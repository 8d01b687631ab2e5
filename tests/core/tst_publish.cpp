/*
 * Runs publishing against real files in a test folder and checks the returned paths, the written
 * bytes and the recorded prompts. The helpers write small documents in windows-1251 and read
 * results back as raw bytes, so encoding and line ends can be compared exactly. Tests go from the
 * text rules of the converter, through choosing a document by its stamp name, to the runner
 * sources and the report that depend on both. The report command takes its export and open steps
 * as callbacks, which lets a test count exports and collect opened paths without starting
 * anything.
 */
#include "core/publish/exportcommand.h"
#include "core/publish/exportsettings.h"
#include "core/publish/latestexport.h"
#include "core/publish/reportcommand.h"
#include "core/publish/runnersources.h"
#include "core/publish/tpresentationconverter.h"
#include "core/platform/windows1251.h"
#include "core/store/databaseerror.h"

#include "controllerfixture.h"
#include "schemefixture.h"
#include "scriptedprompts.h"
#include "testfolder.h"

#include <QtTest>

// What publishing and the report build on: the style sheet converter, the latest export by its
// stamp name, the runner's classes from it, and the report command.
class TestPublish : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its rows by name: the one ending in _data runs first and fills the
    // table that QFETCH reads. Renaming one of a pair without the other leaves the test without
    // its columns.
    void outputKeepsWhatLiesBetweenItsFirstAndLastLine_data();
    void outputKeepsWhatLiesBetweenItsFirstAndLastLine();
    void converterReadsTheDocumentInItsOwnEncoding();
    void converterFailuresCarryTheLibrarysWords();

    void latestExportGoesByTheStampName_data();
    void latestExportGoesByTheStampName();
    void outputNamesFollowTheLastKeyFound_data();
    void outputNamesFollowTheLastKeyFound();
    void runnerSourcesComeFromTheLatestExport();

    void reportRendersTheLatestExportAndOpensIt();
    void reportExportsOnlyWhenThereIsNoDocument();
    void reportOfAnEmptyTestSaysSoOnce();
    void reportOfABrokenDocumentLeavesNoFile();
};

namespace {

// A document as the export writes it: windows-1251 with its declaration, CR LF.
void writeDocument(const QString &path, const QString &body)
{
    // A failed QVERIFY returns from this helper only. The test is marked as failed, but the
    // calling slot runs on.
    QVERIFY(Windows1251::writeLines(path, {QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"), body}));
}

QString document(const QString &caption)
{
    // The caption goes into the attribute as it stands, so a caller must write markup characters
    // as entities, such as &amp; for an ampersand.
    return QStringLiteral("<test><group id=\"1\"/><goalgroup name=\"m\" caption=\"%1\"/></test>").arg(caption);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file. Checks that
    // something is absent would pass on it, so test for content first.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void touch(const QString &path, const QDateTime &modified)
{
    QFile file(path);
    // The callers depend on the file's name and time, so a bare root element is content enough.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<test/>");
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

}

void TestPublish::outputKeepsWhatLiesBetweenItsFirstAndLastLine_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("kept");
    // The last line here is the two blanks after the closing tag, so those are dropped and the tag
    // stays. In the next row the tag itself is the last line and goes.
    QTest::newRow("closing tag before a blank last line")
        << "<?php\nclass Comparer {\n}\n?>\n  " << "class Comparer {\r\n}\r\n?>";
    QTest::newRow("closing tag as the last line") << "<?php\nclass DBUtils {\n}\n?>" << "class DBUtils {\r\n}";
    // CR LF, a lone CR and a lone LF each count as one line end, and the kept lines are joined
    // again with CR LF.
    QTest::newRow("every kind of line end") << "<?php\r\na\rb\r\nc\n?>" << "a\r\nb\r\nc";
    // The lines x and y go first. Only then are the outer blanks and tabs cut, which is why the
    // tab before <html> disappears although it was not at the start of the output.
    QTest::newRow("blanks and tabs around the rest") << "x\n\t  <html>\n</html> \t\ny" << "<html>\r\n</html>";
    QTest::newRow("a single line is its own first and last") << "<?php echo 1; ?>" << "";
    QTest::newRow("nothing") << "" << "";
}

void TestPublish::outputKeepsWhatLiesBetweenItsFirstAndLastLine()
{
    QFETCH(QString, output);
    QFETCH(QString, kept);
    QCOMPARE(TPresentationConverter::trimmedOutput(output), kept);
}

void TestPublish::converterReadsTheDocumentInItsOwnEncoding()
{
    TestFolder folder;
    const QString caption = QStringLiteral("Знакомства «Ω» & друзья");
    // Windows-1251 has no Ω, so the document carries it as &#937;. The parser turns that and &amp;
    // back into the characters of the expected caption.
    const QString path = folder.file(QStringLiteral("doc.xml"));
    writeDocument(path, document(QStringLiteral("Знакомства «&#937;» &amp; друзья")));

    TPresentationConverter converter(QStringLiteral("TEST_ECHO_XSL"));
    // The echo style sheet is expected to give back the bare caption, so a wrongly decoded byte
    // shows up directly in the comparison.
    QCOMPARE(converter.convertFile(path), caption);
    // Text already decoded keeps its characters whatever its declaration claims.
    QCOMPARE(converter.Convert(Windows1251::decode(bytesOf(path))), caption);
    // One converter serves many documents.
    QCOMPARE(converter.Convert(document(QStringLiteral("второй"))), QStringLiteral("второй"));
}

void TestPublish::converterFailuresCarryTheLibrarysWords()
{
    // An unknown resource name fails in the constructor, before there is any document to convert.
    QVERIFY_THROWS_EXCEPTION(OperationError, TPresentationConverter(QStringLiteral("NO_SUCH_XSL")));

    TPresentationConverter converter(QStringLiteral("TEST_ECHO_XSL"));
    try {
        // The goalgroup element is never closed, so </test> meets the wrong open element. The
        // message must keep the parser's own word for that.
        converter.Convert(QStringLiteral("<test><goalgroup caption='x'></test>"));
        QFAIL("a document that is no XML was converted");
    } catch (const OperationError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("mismatch")), qPrintable(e.text()));
    }
    TestFolder folder;
    QVERIFY_THROWS_EXCEPTION(OperationError, converter.convertFile(folder.file(QStringLiteral("missing.xml"))));
    // A failure leaves the converter usable.
    QCOMPARE(converter.Convert(document(QStringLiteral("ok"))), QStringLiteral("ok"));
}

void TestPublish::latestExportGoesByTheStampName_data()
{
    QTest::addColumn<QStringList>("files");  // oldest file time first
    QTest::addColumn<QString>("latest");
    QTest::newRow("none") << QStringList{} << QString();
    QTest::newRow("only names that are no stamp") << QStringList{"report.xml", "notes.txt"} << QString();
    // The stamp reads day, month, year, then hour and minute: 6 March 2027 00:00 is later than 5
    // March 23:59. The winner stands first in the list and so gets the older file time.
    QTest::newRow("later stamp although written earlier")
        << QStringList{"06032027_0000.xml", "05032027_2359.xml"} << "06032027_0000.xml";
    // Compared as plain text, 31122026 would beat 01012027. The parts have to be read as a date.
    QTest::newRow("year counts before day") << QStringList{"31122026_2359.xml", "01012027_0000.xml"}
                                            << "01012027_0000.xml";
    // 31 February does not exist and the third name has a letter in its year. Both are written
    // later than the valid one and must still lose.
    QTest::newRow("names that are no date are passed over")
        << QStringList{"01012027_0000.xml", "31022027_0907.xml", "0101202x_0000.xml"} << "01012027_0000.xml";
}

void TestPublish::latestExportGoesByTheStampName()
{
    QFETCH(QStringList, files);
    QFETCH(QString, latest);
    TestFolder folder;
    // Starting a day back and adding a minute per file gives file times in list order, all of them
    // in the past.
    QDateTime modified = QDateTime::currentDateTime().addDays(-1);
    for (const QString &name : files) {
        touch(folder.file(name), modified);
        modified = modified.addSecs(60);
    }
    QCOMPARE(LatestExport::in(folder.path()), latest.isEmpty() ? QString() : folder.file(latest));
    // Any .xml name counts here, stamp or not. With report.xml alone there is a document but no
    // latest export.
    QCOMPARE(LatestExport::anyDocumentIn(folder.path()),
             std::any_of(files.begin(), files.end(), [](const QString &f) { return f.endsWith(".xml"); }));
}

void TestPublish::outputNamesFollowTheLastKeyFound_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("file");
    QTest::newRow("comparer") << "TRANSFORMCOMPARER_XSL" << "Comparer.php";
    QTest::newRow("db utils") << "TRANSFORMDBUTILS_XSL" << "DBUtils.php";
    QTest::newRow("interpreter") << "TRANSFORMINTERPRETER_XSL" << "Interpreter.php";
    QTest::newRow("scale provider") << "TRANSFORMSCALEPROVIDER_XSL" << "ScaleProvider.php";
    QTest::newRow("letter case aside") << "transformComparer" << "Comparer.php";
    // Position in the text does not decide: TRANSFORMCOMPARER stands last in the name, yet the
    // scale provider wins because its key is tried later.
    QTest::newRow("two keys: the later in the search order") << "TRANSFORMSCALEPROVIDER_TRANSFORMCOMPARER"
                                                             << "ScaleProvider.php";
    QTest::newRow("no key") << "REPORT_XSL" << "";
}

void TestPublish::outputNamesFollowTheLastKeyFound()
{
    QFETCH(QString, resource);
    QFETCH(QString, file);
    QCOMPARE(RunnerSources::outputName(resource), file);
}

void TestPublish::runnerSourcesComeFromTheLatestExport()
{
    TestFolder folder;
    // Nothing to work from: nothing written.
    QVERIFY(RunnerSources::TransformLatestExport(folder.path(), QStringLiteral("TRANSFORMDBUTILS_XSL")).isEmpty());
    QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());

    writeDocument(folder.file(QStringLiteral("01012027_0000.xml")), document(QStringLiteral("старый")));
    writeDocument(folder.file(QStringLiteral("02012027_0000.xml")), document(QStringLiteral("новый")));
    // An older result under the same name must be replaced, neither kept nor appended to.
    QFile stale(folder.file(QStringLiteral("DBUtils.php")));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();

    for (const QString &resource : RunnerSources::resourceNames()) {
        const QString written = RunnerSources::TransformLatestExport(folder.path(), resource);
        QCOMPARE(written, folder.file(RunnerSources::outputName(resource)));
        const QByteArray bytes = bytesOf(written);
        // Without this check an unreadable file would pass the two checks on what the bytes must
        // not contain.
        QVERIFY(!bytes.isEmpty());
        QVERIFY2(bytes.endsWith("\r\n"), bytes.constData());
        QVERIFY(!bytes.contains("<?php"));
        // Equal counts mean that no LF stands without a CR before it.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    }
    QVERIFY(!bytesOf(folder.file(QStringLiteral("DBUtils.php"))).contains("stale"));
}

void TestPublish::reportRendersTheLatestExportAndOpensIt()
{
    TestFolder folder;
    ScriptedPrompts prompts;
    const QString exports = folder.file(QStringLiteral("export"));
    // Only the export folder is made here. The reports folder is left to the command.
    QVERIFY(QDir().mkpath(exports));
    writeDocument(folder.file(QStringLiteral("export/01012027_0000.xml")), document(QStringLiteral("старый")));
    writeDocument(folder.file(QStringLiteral("export/02012027_0930.xml")), document(QStringLiteral("новый")));

    ReportCommand report(prompts, exports, folder.file(QStringLiteral("reports")));
    QStringList opened;
    int exported = 0;
    const auto run = [&] {
        return report.run([&] { ++exported; }, [&](const QString &path) { opened << path; });
    };
    // The report takes the document's stamp name and changes only the extension.
    const QString expected = folder.file(QStringLiteral("reports/02012027_0930.html"));
    QCOMPARE(run(), expected);
    QCOMPARE(opened, QStringList{expected});
    QVERIFY(bytesOf(expected).startsWith("<html>"));
    QVERIFY(bytesOf(expected).endsWith("</html>\r\n"));
    // Busy was entered once and left again, so its depth is back at zero.
    QCOMPARE(prompts.busyTimes, 1);
    QCOMPARE(prompts.busyDepth, 0);

    // Again: the same name, replaced.
    QFile::resize(expected, 3);
    QCOMPARE(run(), expected);
    // The file had been cut to its first three bytes, "<ht", so a whole "<html>" proves that it
    // was written anew.
    QVERIFY(bytesOf(expected).startsWith("<html>"));
    QCOMPARE(exported, 0);
    QVERIFY(prompts.asked.isEmpty());
}

void TestPublish::reportExportsOnlyWhenThereIsNoDocument()
{
    TestFolder folder;
    ScriptedPrompts prompts;
    const QString exports = folder.file(QStringLiteral("export"));
    ReportCommand report(prompts, exports, folder.file(QStringLiteral("reports")));
    QStringList opened;
    const auto open = [&](const QString &path) { opened << path; };

    // The folders are made; the export runs and its failure goes no further.
    int exported = 0;
    // The counter goes up before the throw, so the next line can tell a failed export from one
    // that was not called.
    QVERIFY(report.run([&] { ++exported; throw OperationError(QStringLiteral("told already")); }, open).isEmpty());
    QCOMPARE(exported, 1);
    QVERIFY(QDir(exports).exists());
    QVERIFY(QDir(folder.file(QStringLiteral("reports"))).exists());

    // A document without a stamp name stops a new export and gives no report, without a word.
    touch(folder.file(QStringLiteral("export/notes.xml")), QDateTime::currentDateTime());
    QVERIFY(report.run([&] { ++exported; }, open).isEmpty());
    // Still 1: notes.xml was enough to keep the second run from exporting.
    QCOMPARE(exported, 1);
    QVERIFY(opened.isEmpty());
    QVERIFY(prompts.asked.isEmpty());
}

void TestPublish::reportOfAnEmptyTestSaysSoOnce()
{
    ControllerFixture fixture;
    ExportSettings settings;
    const QString exports = fixture.folder().file(QStringLiteral("export"));
    // Both commands share one prompts object, so the single entry expected below shows that the
    // report adds no message to the export's own.
    ReportCommand report(fixture.prompts(), exports, fixture.folder().file(QStringLiteral("reports")));
    QStringList opened;
    const QString path = report.run(
        [&] { ExportCommand(fixture.controller(), fixture.prompts(), exports, settings).run(ExportCommand::Mode::Report, {}); },
        [&](const QString &p) { opened << p; });
    QVERIFY(path.isEmpty());
    QVERIFY(opened.isEmpty());
    QCOMPARE(fixture.prompts().asked, QStringList{"information|Квизмара|Нет данных для экспорта!"});
    QVERIFY(QDir(exports).isEmpty());
}

void TestPublish::reportOfABrokenDocumentLeavesNoFile()
{
    TestFolder folder;
    ScriptedPrompts prompts;
    const QString exports = folder.file(QStringLiteral("export"));
    QVERIFY(QDir().mkpath(exports));
    QFile broken(folder.file(QStringLiteral("export/02012027_0930.xml")));
    // The name is a valid stamp, so the document is chosen. Its elements are left open, so it is
    // the conversion that fails.
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<test><group>\r\n");
    broken.close();

    ReportCommand report(prompts, exports, folder.file(QStringLiteral("reports")));
    QStringList opened;
    // No export callback is given, since a document is already there and none should be called
    // for.
    QVERIFY(report.run({}, [&](const QString &path) { opened << path; }).isEmpty());
    QVERIFY(opened.isEmpty());
    const QStringList errors = prompts.ofKind(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("02012027_0930.xml")), qPrintable(errors.first()));
    // No half-written page may stay behind under a name that looks like a finished report.
    QVERIFY(QDir(folder.file(QStringLiteral("reports"))).isEmpty());
    // The busy state has to end on the failing path as well.
    QCOMPARE(prompts.busyDepth, 0);
}

QTEST_GUILESS_MAIN(TestPublish)
#include "tst_publish.moc"
