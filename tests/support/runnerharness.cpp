#include "runnerharness.h"

#include "core/platform/windows1251.h"
#include "core/publish/tpresentationconverter.h"
#include "core/store/databaseerror.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace RunnerHarness {

namespace {

bool failed(const QString &message)
{
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    return true;
}

}

QJsonObject run(const QString &xml, const QJsonObject &request)
{
    QTemporaryDir dir;
    if (!dir.isValid() && failed(QStringLiteral("no scratch folder")))
        return {};
    const QList<QPair<QString, QString>> classes{
        {QStringLiteral("TRANSFORMDBUTILS_XSL"), QStringLiteral("DBUtils")},
        {QStringLiteral("TRANSFORMSCALEPROVIDER_XSL"), QStringLiteral("ScaleProvider")},
        {QStringLiteral("TRANSFORMCOMPARER_XSL"), QStringLiteral("Comparer")},
        {QStringLiteral("TRANSFORMINTERPRETER_XSL"), QStringLiteral("Interpreter")},
    };
    for (const auto &[resource, name] : classes) {
        QString source;
        try {
            source = TPresentationConverter(resource).Convert(xml);
        } catch (const OperationError &e) {
            failed(e.text());
            return {};
        }
        // Saved as the publication saves them: windows-1251, CR LF.
        QString error;
        if (!Windows1251::writeLines(dir.filePath(name + QStringLiteral(".php")), source.split(QStringLiteral("\r\n")),
                                     &error)
            && failed(error))
            return {};
    }
    const QString requestPath = dir.filePath(QStringLiteral("request.json"));
    QFile requestFile(requestPath);
    if (!requestFile.open(QIODevice::WriteOnly) && failed(requestPath))
        return {};
    requestFile.write(QJsonDocument(request).toJson());
    requestFile.close();

    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    if (php.isEmpty() && failed(QStringLiteral("php (the command-line PHP) is needed to run the generated classes")))
        return {};
    QProcess process;
    process.start(php, {QStringLiteral("-d"), QStringLiteral("display_errors=stderr"),
                        QStringLiteral(KV_TEST_DATA "/runner/harness.php"), dir.path(), requestPath});
    if (!process.waitForFinished(60000) && failed(QStringLiteral("php did not finish")))
        return {};
    const QByteArray out = process.readAllStandardOutput();
    if ((process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        && failed(QString::fromUtf8(process.readAllStandardError() + out)))
        return {};
    const QJsonObject result = QJsonDocument::fromJson(out).object();
    const QJsonArray warnings = result.value(QLatin1String("warnings")).toArray();
    if (!warnings.isEmpty() && failed(QString::fromUtf8(QJsonDocument(warnings).toJson())))
        return {};
    return result;
}

}
