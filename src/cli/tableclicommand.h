#pragma once

#include "cli/clicommand.h"

// kvizmara-cli table export|import: the questions and answers as a spreadsheet (CSV) and back.
// The import shows what it will change and asks first; only --yes answers yes.
class TableCliCommand : public CliCommand
{
public:
    QString name() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    QList<Argument> arguments() const override;
    QList<Argument> argumentsFor(const QStringList &given) const override;
    QString validate(const QCommandLineParser &parser, const QStringList &arguments) override;
    bool answersYes() const override { return m_yes; }
    // Until the action is known the command may write, so that --force is offered.
    bool writes() const override { return m_action != Action::Export; }
    int run(TMotivationController &controller, Prompts &prompts) override;

private:
    enum class Action { Unknown, Export, Import };
    Action m_action = Action::Unknown;
    QString m_file;
    QString m_target;
    bool m_yes = false;
};
