/*
 * Turns a test document into PHP classes, runs them in a child PHP process and reads the JSON it
 * prints back into a Qt object. The text goes from generate() through writeClass() into a scratch
 * folder that lives only as long as the call, and runPhp() then starts the command-line PHP on it.
 * Trouble is reported by failing the current Qt test and handing back an empty value, so callers
 * test for that and leave early.
 */
#include "runnerharness.h"

#include "core/platform/windows1251.h"
#include "core/publish/tpresentationconverter.h"
#include "core/store/databaseerror.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace RunnerHarness {

namespace {

// The resource picks the style sheet for the converter; the name is both the file name before
// ".php" and the key in Run::sources.
struct RunnerClass
{
    QString resource;
    QString name;
};

const QList<RunnerClass> &runnerClasses()
{
    static const QList<RunnerClass> classes{
        {QStringLiteral("TRANSFORMDBUTILS_XSL"), QStringLiteral("DBUtils")},
        {QStringLiteral("TRANSFORMSCALEPROVIDER_XSL"), QStringLiteral("ScaleProvider")},
        {QStringLiteral("TRANSFORMCOMPARER_XSL"), QStringLiteral("Comparer")},
        {QStringLiteral("TRANSFORMINTERPRETER_XSL"), QStringLiteral("Interpreter")},
    };
    return classes;
}

// Fails the current test; true, so that it can stand in a condition before the return.
bool failed(const QString &message)
{
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    return true;
}

bool writeClass(const QString &path, const QString &source)
{
    QString error;
    return Windows1251::writeLines(path, source.split(QStringLiteral("\r\n")), &error) || !failed(error);
}

// PHP's standard output, or nothing with the test failed when PHP could not run or ended badly.
std::optional<QByteArray> runPhp(const QStringList &arguments)
{
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    if (php.isEmpty() && failed(QStringLiteral("php (the command-line PHP) is needed to run the generated classes")))
        return std::nullopt;
    QProcess process;
    // Sending PHP's messages to standard error keeps them out of standard output, which runAll()
    // parses as JSON.
    process.start(php, QStringList{QStringLiteral("-d"), QStringLiteral("display_errors=stderr")} + arguments);
    // This is also false when PHP could not be started at all, not only after 60 seconds.
    if (!process.waitForFinished(60000) && failed(QStringLiteral("php did not finish")))
        return std::nullopt;
    const QByteArray out = process.readAllStandardOutput();
    if ((process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        && failed(QString::fromUtf8(process.readAllStandardError() + out)))
        return std::nullopt;
    return out;
}

// The entries the harness lists under the key, which a sound run leaves empty.
bool listsNothing(const QJsonObject &result, const char *key)
{
    // A key that is missing or holds no array reads as an empty list and passes.
    const QJsonArray listed = result.value(QLatin1String(key)).toArray();
    return listed.isEmpty() || !failed(QString::fromUtf8(QJsonDocument(listed).toJson()));
}

}

QString generate(const QString &resource, const QString &xml)
{
    try {
        return TPresentationConverter(resource).Convert(xml);
    } catch (const OperationError &e) {
        failed(e.text());
        return QString();
    }
}

void lint(const QString &className, const QString &source)
{
    QTemporaryDir dir;
    if (!dir.isValid() && failed(QStringLiteral("no scratch folder")))
        return;
    const QString path = dir.filePath(className + QStringLiteral(".php"));
    if (!writeClass(path, QStringLiteral("<?php\r\n") + source))
        return;
    const std::optional<QByteArray> out = runPhp(QStringList{QStringLiteral("-l"), path});
    if (out && !out->contains("No syntax errors"))
        failed(QString::fromUtf8(*out));
}

Run runAll(const QString &xml, const QJsonObject &request)
{
    QTemporaryDir dir;
    if (!dir.isValid() && failed(QStringLiteral("no scratch folder")))
        return {};
    Run run;
    for (const RunnerClass &c : runnerClasses()) {
        const QString source = generate(c.resource, xml);
        // Asks the test, not the text, whether generation failed; a failure recorded earlier in
        // the same test function therefore ends the run here too.
        if (QTest::currentTestFailed() || !writeClass(dir.filePath(c.name + QStringLiteral(".php")), source))
            return {};
        run.sources.insert(c.name, source);
    }
    const QString requestPath = dir.filePath(QStringLiteral("request.json"));
    QFile requestFile(requestPath);
    if (!requestFile.open(QIODevice::WriteOnly) && failed(requestPath))
        return {};
    requestFile.write(QJsonDocument(request).toJson());
    requestFile.close();

    const std::optional<QByteArray> out
        = runPhp(QStringList{QStringLiteral(KV_TEST_DATA "/runner/harness.php"), dir.path(), requestPath});
    if (!out)
        return {};
    const QJsonDocument answer = QJsonDocument::fromJson(*out);
    // Output that is not JSON parses to a null document, which is no object, so PHP's raw text
    // becomes the failure message.
    if (!answer.isObject() && failed(QString::fromUtf8(*out)))
        return {};
    run.result = answer.object();
    // An entry in either list drops the sources as well; problems are looked at only when there
    // are no warnings.
    if (!listsNothing(run.result, "warnings") || !listsNothing(run.result, "problems"))
        return {};
    return run;
}

QJsonObject run(const QString &xml, const QJsonObject &request)
{
    return runAll(xml, request).result;
}

}
