#include "testxmlwriter.h"

#include "store/databaseerror.h"

// Placeholder until the writer lands.
namespace TestXmlWriter {
void WriteTestXml(TMotivationController &, Prompts &, const QString &)
{
    throw OperationError(QStringLiteral("not yet"));
}
int EstimateWork(TMotivationController &)
{
    return 0;
}
}
