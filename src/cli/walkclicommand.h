#pragma once

#include "cli/clicommand.h"
#include "core/flow/walk.h"
#include "core/flow/walkchoices.h"

// kvizmara-cli walk: takes the test as a respondent of the given gender, choosing what --choose
// says, and prints the groups visited, the assignments made and what is shown at the end. Nothing
// is written; a document given by --xml is read through a scratch database.
class WalkCliCommand : public CliCommand
{
public:
    QString name() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    QString validate(const QCommandLineParser &parser, const QStringList &arguments) override;
    bool usesDatabase() const override { return m_xml.isEmpty(); }
    int runWithoutDatabase(Prompts &prompts) override;
    int run(TMotivationController &controller, Prompts &prompts) override;

private:
    int walk(const WalkCourse &course, Prompts &prompts);

    QString m_xml;
    Walk::Gender m_gender = Walk::Gender::Male;
    QList<WalkChoices::Choice> m_choices;
};
