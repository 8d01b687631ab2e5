#pragma once

#include "cli/clicommand.h"
#include "cli/documentsource.h"

// kvizmara-cli generate: the four classes of the web runner, exactly as a publication uploads
// them, from a test document or from a fresh export of the database.
class GenerateCliCommand : public CliCommand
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
    int generate(const QString &document);

    DocumentSource m_source;
    QString m_out;
};
