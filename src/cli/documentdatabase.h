#pragma once

#include <QString>

#include <functional>

class Prompts;
class TMotivationController;

// A test document read the way the editor reads it: imported by the editor's own importer into
// a scratch database that lives only while work runs. Commands that work on the content (the
// map, the walk) then read a document exactly as they read a database.
namespace DocumentDatabase {

// Imports document into a fresh database in a temporary folder, runs work on it and returns its
// exit code; CliCommand::Failed when the document cannot be imported (the person has been told
// through prompts). Never touches the database the other commands use. Throws OperationError.
int run(const QString &document, Prompts &prompts, const std::function<int(TMotivationController &)> &work);

}
