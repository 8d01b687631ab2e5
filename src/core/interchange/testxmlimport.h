#pragma once

#include <QString>

class Prompts;
class TMotivationController;

namespace TestXmlImport {

// Replaces the whole content of the database with the test in the document at path. Asks the
// person first; checks the document before anything is deleted; copies the database into its
// "backups" folder (a copy that cannot be made stops the import); rebuilds inside one
// transaction, so any failure leaves the old content exactly as it was; shows the progress
// window and, at the end, the list of what could not be placed. Reloads the scheme tree and the
// chart on success. Errors are shown through the prompts; true when the new content is in place.
// The caller must have released every open statement on the content tables (views, table
// models) other than the controller's own, which the import releases itself.
bool ImportTestXml(TMotivationController &controller, Prompts &prompts, const QString &path);

}
