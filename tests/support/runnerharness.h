#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The four runner classes generated from a test document and run by the command-line PHP through
// tests/data/runner/harness.php, the way the web runner evaluates them. Each call fails the
// current test when a class does not generate, PHP is missing or finds an error, PHP warns, or
// a record lookup of the generated code pastes values into its condition; what it gives then is
// empty.
namespace RunnerHarness {

// One run: each class's PHP text by the class's name, and what the harness reported.
struct Run
{
    QHash<QString, QString> sources;
    QJsonObject result;

    QJsonObject object(const char *key) const { return result.value(QLatin1String(key)).toObject(); }
    QJsonArray array(const char *key) const { return result.value(QLatin1String(key)).toArray(); }
};

// The PHP text the style sheet of that resource name generates from the document.
QString generate(const QString &resource, const QString &xml);

// "php -l" on a class's text as the runner evaluates it. On the file as it is saved, PHP would
// take the whole class for inline HTML, as it carries no opening tag.
void lint(const QString &className, const QString &source);

// The four classes generated, saved as the publication saves them (windows-1251, CR LF), and run
// with the request.
Run runAll(const QString &xml, const QJsonObject &request);

// What the harness reported of such a run.
QJsonObject run(const QString &xml, const QJsonObject &request);

}
