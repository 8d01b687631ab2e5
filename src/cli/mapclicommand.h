#pragma once

#include "cli/clicommand.h"

// kvizmara-cli map: the branching map of the test, or of one target, in DOT or SVG.
class MapCliCommand : public CliCommand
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
    int write(TMotivationController &controller, Prompts &prompts);

    QString m_xml;
    QString m_target;
    QString m_out;
    bool m_svg = false;
};
