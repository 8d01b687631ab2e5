#pragma once

#include "cli/clicommand.h"
#include "cli/documentsource.h"

// kvizmara-cli report: the HTML report of a test document, or, as the editor's "Документ" does,
// of the latest export beside the executable (exporting first when there is none).
class ReportCliCommand : public CliCommand
{
public:
    QString name() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    QString validate(const QCommandLineParser &parser, const QStringList &arguments) override;
    bool usesDatabase() const override { return !m_source.fromFile(); }
    int run(TMotivationController &controller, Prompts &prompts) override;
    int runWithoutDatabase(Prompts &prompts) override;

private:
    int render(const QString &document, const QString &defaultOut);

    DocumentSource m_source;
    QString m_out;
};
