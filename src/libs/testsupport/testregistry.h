#pragma once

// Several Qt Test classes share one test executable per library. Each test
// source registers its class under the source file's name (tst_spectrum.cpp
// registers "spectrum"); the executable runs the class named by its first
// argument, or all of them.

#include <QObject>

namespace TestSupport {

using TestFactory = QObject *(*)();

bool registerTest(const char *sourceFile, TestFactory factory);

} // namespace TestSupport

#define VISTREL_TEST(TestClass)                                                                    \
    static const bool vistrelTestRegistered_##TestClass                                            \
        = TestSupport::registerTest(__FILE__, []() -> QObject * { return new TestClass; });
