/*
 * Keeps the message both for what() and, as QString, for text().
 */
#include "core/store/databaseerror.h"

OperationError::OperationError(const QString &text)
    : std::runtime_error(text.toStdString()), m_text(text)
{
}
