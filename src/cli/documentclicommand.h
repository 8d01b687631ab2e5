#pragma once

#include "cli/clicommand.h"
#include "cli/documentsource.h"

// A command that works from one test document: the file named by --xml, read without opening a
// database, or one the database gives.
class DocumentCliCommand : public CliCommand
{
public:
    bool usesDatabase() const override { return !m_source.fromFile(); }
    int run(TMotivationController &controller, Prompts &prompts) override;
    int runWithoutDatabase(Prompts &prompts) override;

protected:
    // The document the database gives; a fresh export unless the command says otherwise. Empty
    // when there is none (the person has been told).
    virtual QString documentOf(TMotivationController &controller, Prompts &prompts);
    // Works from the document and returns the exit code.
    virtual int work(const QString &document, Prompts &prompts) = 0;

    DocumentSource m_source;
};
