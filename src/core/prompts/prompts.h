#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Every message and simple question to the person passes through here, so core flows run the
// same with real message boxes and with a scripted stand-in in tests. A dialog with state of its
// own is not one more entry here: its flow loads a plain state struct and hands it to an editor
// callback (std::function<bool(State &)>) that the window, or a test's script, implements.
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

    // The progress window of countable work: caption and maximum, one step at a time (each step
    // lets pending window events run), then done.
    virtual void ProgressStart(const QString &caption, int maximum) = 0;
    virtual void ProgressStep() = 0;
    virtual void ProgressDone() = 0;

    // The wait window of work that cannot be counted; it shows only after half a second.
    virtual void ShowWaitMessage(bool show, const QString &message = QString()) = 0;

    // The errors an operation collected, in a modal list; nothing for an empty list.
    virtual void ShowErrorLog(const QStringList &lines) = 0;

    // The main window refuses input while a long operation lets events run.
    virtual void setMainWindowEnabled(bool enabled) = 0;

    // An open-file dialog; empty when cancelled. filter as "Файлы XML|*.xml"; several kinds of
    // file follow one another: "Рисунок SVG|*.svg|Рисунок PNG|*.png".
    virtual QString openFileName(const QString &filter) = 0;

    // A save-file dialog opening on suggestedName; empty when cancelled. filter as openFileName's.
    virtual QString saveFileName(const QString &caption, const QString &filter, const QString &suggestedName) = 0;

    // One of items, chosen from a drop-down list that cannot be typed into, with items[current]
    // chosen at first; nothing when cancelled.
    virtual std::optional<QString> chooseItem(const QString &caption, const QString &label, const QStringList &items,
                                              int current) = 0;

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
