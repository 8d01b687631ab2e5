#pragma once

#include <QString>
#include <optional>

// Every question and message to the person passes through here, so core flows run the same
// with real message boxes and with a scripted stand-in in tests.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // Yes/No with the question icon; the action goes ahead unless the answer is No.
    virtual bool confirm(const QString &caption, const QString &text) = 0;

    // One OK button each, with the error, warning and information icons.
    virtual void error(const QString &caption, const QString &text) = 0;
    virtual void warning(const QString &caption, const QString &text) = 0;
    virtual void information(const QString &caption, const QString &text) = 0;

    // An input box; nothing when the person cancels.
    virtual std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                             const QString &initial) = 0;

    // The standard box for a failed command: the error's own text under "Ошибка".
    void commandError(const QString &text) { error(QStringLiteral("Ошибка"), text); }
};
