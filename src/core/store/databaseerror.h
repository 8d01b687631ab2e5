#pragma once

#include <QString>
#include <stdexcept>

// A failed operation whose own text the author is shown at the command's edge (a statement the
// engine refused, a document that cannot be read or written).
class OperationError : public std::runtime_error
{
public:
    explicit OperationError(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// A failed statement, carrying the engine's own text.
class DatabaseError : public OperationError
{
public:
    using OperationError::OperationError;
};
