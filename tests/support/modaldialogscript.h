#pragma once

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QWidget;

// Plays a script on a real modal window that the code under test is about to show, and fails
// the test when that window never appears. Make it before the call that shows the window: it
// watches from whatever event loop runs (the window's own exec() included) for a modal widget of
// the expected class, and of the expected object name when one is given, and plays the script
// on it once. The check that it appeared is verifyShown() or, at the latest, the destructor;
// both wait a bounded time for a window that shows late.
//
// So that a broken test ends instead of hanging: once the time is up, any modal window that is
// not the expected one is closed; and a window the script leaves open after the test has
// failed is closed too.
class ModalDialogScript
{
public:
    using Script = std::function<void(QWidget *dialog)>;

    ModalDialogScript(const QMetaObject &type, const QString &objectName, Script script, int timeoutMs = 5000);
    ~ModalDialogScript();

    ModalDialogScript(const ModalDialogScript &) = delete;
    ModalDialogScript &operator=(const ModalDialogScript &) = delete;

    // The script for a window of class Dialog; an empty objectName takes any name.
    template <typename Dialog, typename F>
    static std::unique_ptr<ModalDialogScript> expect(const QString &objectName, F script, int timeoutMs = 5000)
    {
        return std::make_unique<ModalDialogScript>(
            Dialog::staticMetaObject, objectName,
            [script](QWidget *dialog) { script(static_cast<Dialog *>(dialog)); }, timeoutMs);
    }

    bool shown() const { return m_shown; }

    // Waits, within the time left, for the script to have been played; false, with the test
    // failed, when the window never appeared.
    bool verifyShown();

private:
    void poll();
    QString describe() const;

    const QMetaObject &m_type;
    QString m_objectName;
    Script m_script;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    bool m_shown = false;
    bool m_reported = false;
};
