#pragma once

#include "cli/documentclicommand.h"

// kvizmara-cli report: the HTML report of a test document, or, as the editor's "Документ" does,
// of the latest export in the data folder (exporting first when there is none).
class ReportCliCommand : public DocumentCliCommand
{
public:
    QString name() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    QString validate(const QCommandLineParser &parser, const QStringList &arguments) override;

private:
    // The latest export in the data folder, made first when there is none.
    QString documentOf(TMotivationController &controller, Prompts &prompts) override;
    int work(const QString &document, Prompts &prompts) override;

    QString m_out;
};
