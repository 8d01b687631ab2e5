#pragma once

#include <QString>
#include <stdexcept>

// A failed statement, carrying the engine's own text so that the command's edge can show it
// to the author unchanged.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};
