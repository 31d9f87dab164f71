#pragma once

// What the window tests share: a main() that builds the real window set, as
// the program does, before the test object runs.

#include "shell/windowset.h"
#include "support/formats.h"
#include "toolkit/application.h"

#include <QtTest>

#define ZUMBALO_TEST_MAIN(TestObject)                                                     \
    int main(int argc, char *argv[])                                                      \
    {                                                                                     \
        TApplication application(argc, argv);                                             \
        support::readDecimalSeparator();                                                  \
        support::installDecimalSeparatorWatcher(&application);                            \
        createWindows(application);                                                       \
        TestObject test;                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                        \
        return QTest::qExec(&test, argc, argv);                                           \
    }
