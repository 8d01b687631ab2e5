#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

// The main of a widget test whose user folders (settings, the password key, the lock of the
// single instance) lie in a scratch folder of its own, so that no test touches the real ones.
#define KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestClass)                                        \
    int main(int argc, char *argv[])                                                            \
    {                                                                                           \
        QTemporaryDir home;                                                                     \
        qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());                                  \
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());      \
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());          \
        QApplication app(argc, argv);                                                           \
        TestClass test;                                                                         \
        return QTest::qExec(&test, argc, argv);                                                 \
    }
