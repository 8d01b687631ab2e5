#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Types text the way a keyboard would, one key event per character, Cyrillic included (the test
// library's own typing takes Latin letters only).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}
