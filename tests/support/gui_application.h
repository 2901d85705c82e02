// SPDX-License-Identifier: Apache-2.0
#pragma once
// A GUI application for the fonts and printers a test suite measures with:
// made before the suite's first test where none exists yet, and removed
// after its last.

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace zpchj::tests {

class GuiApplicationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "zpchj-tests";
        static char *argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            s_app = new QGuiApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete s_app;
        s_app = nullptr;
    }

private:
    static inline QGuiApplication *s_app = nullptr;
};

}  // namespace zpchj::tests
