#include "modaldialogscript.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

namespace {

void closeModal(QWidget *widget)
{
    if (auto *dialog = qobject_cast<QDialog *>(widget))
        dialog->reject();
    else
        widget->close();
}

}

ModalDialogScript::ModalDialogScript(const QMetaObject &type, const QString &objectName, Script script, int timeoutMs)
    : m_type(type), m_objectName(objectName), m_script(std::move(script)), m_deadline(timeoutMs)
{
    // A short interval: the window's own event loop runs the check soon after it shows, without
    // spinning while other work is going on.
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

ModalDialogScript::~ModalDialogScript()
{
    m_timer.stop();
    if (!m_shown && !m_reported && !QTest::currentTestFailed())
        verifyShown();
}

QString ModalDialogScript::describe() const
{
    return QLatin1String(m_type.className())
           + (m_objectName.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(m_objectName));
}

void ModalDialogScript::poll()
{
    if (m_shown)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && modal->metaObject()->inherits(&m_type)
        && (m_objectName.isEmpty() || modal->objectName() == m_objectName)) {
        // A person types into the dialog once it is the active window; before that, keys would
        // reach the shortcuts of the window behind it.
        if (QApplication::activeWindow() != modal && !m_deadline.hasExpired()) {
            modal->activateWindow();
            return;
        }
        m_timer.stop();
        m_shown = true;
        QPointer<QWidget> dialog(modal);
        m_script(modal);
        if (dialog && dialog->isVisible() && QTest::currentTestFailed())
            closeModal(dialog);
        return;
    }
    if (!m_deadline.hasExpired())
        return;
    m_timer.stop();
    if (!m_reported) {
        m_reported = true;
        const QString message = QStringLiteral("the modal window %1 never appeared").arg(describe());
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    }
    // Whatever else is modal now would wait for a person forever.
    if (modal && modal->isVisible())
        closeModal(modal);
}

bool ModalDialogScript::verifyShown()
{
    if (m_shown)
        return true;
    if (!m_reported) {
        if (QTest::qWaitFor([this] { return m_shown; }, int(qMax<qint64>(0, m_deadline.remainingTime()))))
            return true;
        m_reported = true;
        m_timer.stop();
        const QString message = QStringLiteral("the modal window %1 never appeared").arg(describe());
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    }
    return false;
}
