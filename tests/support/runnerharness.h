#pragma once

#include <QJsonObject>
#include <QString>

// The four runner classes generated from a test document and run by the command-line PHP through
// tests/data/runner/harness.php, the way the web runner evaluates them. Fails the current test
// (and returns an empty object) when a class does not generate, PHP is missing, or PHP warns.
namespace RunnerHarness {

QJsonObject run(const QString &xml, const QJsonObject &request);

}
