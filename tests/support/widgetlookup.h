#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QTest>

#include <source_location>

// The one object of type T named `name` under root (a window's controls are reached by the
// names they carry, not through the window's members). A missing or doubled name fails the
// running test at the caller's line and gives nullptr.
template <class T>
T *child(QObject *root, const QString &name, std::source_location where = std::source_location::current())
{
    const QList<T *> found = root ? root->template findChildren<T *>(name) : QList<T *>();
    if (found.size() == 1)
        return found.first();
    const QString problem = found.isEmpty() ? QStringLiteral("no child of the expected type is named %1").arg(name)
                                            : QStringLiteral("%1 children are named %2").arg(found.size()).arg(name);
    const QByteArray message = problem.toUtf8();
    QTest::qFail(message.constData(), where.file_name(), static_cast<int>(where.line()));
    return nullptr;
}

// Lets every pending layout request run: a page shown or hidden asks its ancestors one after
// the other, each on its own turn of the event loop.
inline void settleLayouts()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}
