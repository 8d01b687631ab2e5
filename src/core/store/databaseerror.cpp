#include "databaseerror.h"

DatabaseError::DatabaseError(const QString &text)
    : std::runtime_error(text.toStdString()), m_text(text)
{
}
