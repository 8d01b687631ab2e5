/*
 * Runs the checks on the open database, prints each item found as one line and turns the worst
 * outcome into the exit code.
 */
#include "cli/checkclicommand.h"

#include "core/check/testcheck.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/flow/flowcheck.h"

#include <cstdio>

QString CheckCliCommand::name() const
{
    return QStringLiteral("check");
}

QString CheckCliCommand::summary() const
{
    return QStringLiteral("prints every problem of the test in the database, one line each (\"Ошибка: ...\" or "
                          "\"Предупреждение: ...\"); exit code 1 when there is an error. The database is only read.");
}

QString CheckCliCommand::validate(const QCommandLineParser &, const QStringList &)
{
    return {};
}

// Prompts are not used: the findings go to standard output alone.
int CheckCliCommand::run(TMotivationController &controller, Prompts &)
{
    const QList<CheckItem> items = FlowCheck::runAll(controller.database());
    for (const CheckItem &item : items)
        std::printf("%s\n", item.line().toLocal8Bit().constData());
    std::fflush(stdout);
    // Warnings alone still give Ok; one error among the items is enough for Failed.
    return TestCheck::hasErrors(items) ? Failed : Ok;
}
