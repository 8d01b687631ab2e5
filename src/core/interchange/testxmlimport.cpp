#include "testxmlimport.h"

#include "prompts/prompts.h"
#include "store/databaseerror.h"
#include "testxmlimporter.h"
#include "xmldocument.h"

#include <QFileInfo>

#include <optional>

namespace TestXmlImport {

bool ImportTestXml(TMotivationController &controller, Prompts &prompts, const QString &path)
{
    // Nothing to import from: the person is not asked to agree to deleting anything.
    if (!QFileInfo::exists(path)) {
        prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Файл не найден: %1").arg(path));
        return false;
    }
    if (!prompts.confirm(QStringLiteral("Подтверждение"),
                         QStringLiteral("Вы уверены что хотите выполнить импорт? Все существующие данные будут удалены.")))
        return false;

    // The document is read and checked completely before the database is touched.
    std::optional<XmlDocument> document;
    try {
        document.emplace(XmlDocument::load(path));
        TestXmlImporter::CheckDocument(*document);
    } catch (const OperationError &error) {
        prompts.error(QStringLiteral("Ошибка"), error.text());
        return false;
    }

    TestXmlImporter importer(controller, prompts, *document);
    return importer.Run();
}

}
