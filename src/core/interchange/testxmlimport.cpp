#include "core/interchange/testxmlimport.h"

#include "core/prompts/prompts.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/store/databasebackup.h"
#include "core/store/databaseerror.h"
#include "core/interchange/testxmlimporter.h"
#include "core/interchange/xmltoplevelreader.h"

#include <QFile>

#include <QFileInfo>

#include <optional>

namespace TestXmlImport {

bool ImportTestXml(TMotivationController &controller, Prompts &prompts, const QString &path)
{
    // What a page still holds belongs to the content the person may decline to replace.
    controller.commitPageEdits();
    // Nothing to import from: the person is not asked to agree to deleting anything.
    if (!QFileInfo::exists(path)) {
        prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Файл не найден: %1").arg(path));
        return false;
    }
    if (!prompts.confirm(QStringLiteral("Подтверждение"),
                         QStringLiteral("Вы уверены что хотите выполнить импорт? Все существующие данные будут удалены.")))
        return false;

    // The document is read and checked completely before the database is touched. It is read
    // here rather than by libxml2, so that the parser has no file of its own to open.
    QByteArray bytes;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            prompts.error(QStringLiteral("Ошибка"),
                          QStringLiteral("Не удалось открыть файл %1: %2").arg(path, file.errorString()));
            return false;
        }
        bytes = file.readAll();
    }
    if (bytes.isEmpty()) {
        prompts.error(QStringLiteral("Ошибка"), QStringLiteral("Файл пуст: %1").arg(path));
        return false;
    }
    const XmlTopLevelReader document(bytes, path);
    std::optional<XmlTopLevelReader::Survey> survey;
    try {
        survey = document.survey();
        TestXmlImporter::checkDocument(*survey);
    } catch (const OperationError &error) {
        prompts.error(QStringLiteral("Ошибка"), error.text());
        return false;
    }

    // The old test is kept before anything of it is replaced; without a copy nothing is replaced.
    try {
        DatabaseBackup::beforeWholesaleChange(controller.database());
    } catch (const OperationError &error) {
        prompts.error(QStringLiteral("Ошибка"), error.text());
        return false;
    }

    // The import replaces everything: it is not recorded, and nothing before it can be taken
    // back any more (the copy above keeps the old test instead).
    std::optional<UndoLog::Suspend> unrecorded;
    try {
        unrecorded.emplace(controller.undoLog());
    } catch (const OperationError &error) {
        prompts.error(QStringLiteral("Ошибка"), error.text());
        return false;
    }
    TestXmlImporter importer(controller, prompts, document, *survey);
    return importer.run();
}

}
