#include "cli/documentdatabase.h"

#include "cli/clicommand.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/interchange/testxmlimport.h"
#include "core/prompts/consoleprompts.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// The scratch database is the command's own: replacing its (empty) content needs no one's word,
// and nobody need read that it was asked. Everything else is told as usual.
class ImportPrompts : public ConsolePrompts
{
public:
    bool confirm(const QString &, const QString &) override { return true; }
};

}

namespace DocumentDatabase {

int run(const QString &document, Prompts &prompts, const std::function<int(TMotivationController &)> &work)
{
    if (!QFileInfo(document).isFile()) {
        prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Нет файла документа: %1").arg(document));
        return CliCommand::Failed;
    }
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw OperationError(QStringLiteral("Не удалось создать временную папку: %1").arg(scratch.errorString()));
    ContentDatabase::openOrCreate(QDir(scratch.path()).filePath(QStringLiteral("database.abs")));
    const auto close = qScopeGuard([] { ContentDatabase::close(); });
    TMotivationController controller(ContentDatabase::connection(), prompts);
    ImportPrompts importPrompts;
    if (!TestXmlImport::ImportTestXml(controller, importPrompts, QFileInfo(document).absoluteFilePath()))
        return CliCommand::Failed;
    return work(controller);
}

}
