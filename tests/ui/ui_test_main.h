// main() for the window tests: Qt WebEngine wants shared GL contexts before the application
// object exists, and the tests keep the user's profile and data folders out of reach.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#define LZE_UI_TEST_MAIN(TestClass)                                   \
    int main(int argc, char** argv) {                                 \
        QTemporaryDir home;                                           \
        qputenv("HOME", home.path().toUtf8());                        \
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8()); \
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());     \
        qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());   \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);   \
        QApplication application(argc, argv);                         \
        TestClass test;                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                    \
        return QTest::qExec(&test, argc, argv);                       \
    }
