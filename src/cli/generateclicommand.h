#pragma once

#include "cli/documentclicommand.h"

// kvizmara-cli generate: the four classes of the web runner, exactly as a publication uploads
// them, from a test document or from a fresh export of the database.
class GenerateCliCommand : public DocumentCliCommand
{
public:
    QString name() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    QString validate(const QCommandLineParser &parser, const QStringList &arguments) override;

private:
    int work(const QString &document, Prompts &prompts) override;

    QString m_out;
};
