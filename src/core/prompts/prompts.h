#pragma once

#include <QString>
#include <optional>

class TSearchController;
class TCommSearchController;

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

    // The picker windows: shown modally over the controller's items; true when the person chose
    // an item (the controller then holds it), false on cancel.
    virtual bool runSearch(TSearchController &controller) = 0;
    virtual bool runCommSearch(TCommSearchController &controller) = 0;

    // The hourglass while a command works; see BusyCursor.
    virtual void setBusy(bool busy) = 0;

    // The standard box for a failed command: the error's own text under "Ошибка".
    void commandError(const QString &text) { error(QStringLiteral("Ошибка"), text); }
};

// Shows the hourglass for the life of the object, and takes it away however the scope is left.
class BusyCursor
{
public:
    explicit BusyCursor(Prompts &prompts) : m_prompts(prompts) { m_prompts.setBusy(true); }
    ~BusyCursor() { m_prompts.setBusy(false); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    Prompts &m_prompts;
};
