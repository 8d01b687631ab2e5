#include "testxmlimport.h"

// Placeholder until the import lands.
namespace TestXmlImport {
bool ImportTestXml(TMotivationController &, Prompts &, const QString &)
{
    return false;
}
}
