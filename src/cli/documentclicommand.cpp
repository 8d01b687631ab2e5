/*
 * Passes one document to the subclass's work, either the file from m_source or the one documentOf
 * gives, where an empty path means Failed.
 */
#include "cli/documentclicommand.h"

int DocumentCliCommand::run(TMotivationController &controller, Prompts &prompts)
{
    const QString document = documentOf(controller, prompts);
    return document.isEmpty() ? Failed : work(document, prompts);
}

int DocumentCliCommand::runWithoutDatabase(Prompts &prompts)
{
    return work(m_source.file(), prompts);
}

QString DocumentCliCommand::documentOf(TMotivationController &controller, Prompts &prompts)
{
    return m_source.exportNow(controller, prompts);
}
