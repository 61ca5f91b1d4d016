#pragma once

// The application object of a program for one test: the product code a test
// drives asks the program's class for its one instance(), which answers the
// object recorded last and makes one when none is recorded. The owner makes
// the application, so that instance() answers it while the owner lives, and
// destroys it with itself; the application's destructor clears the record,
// so that a later instance() makes a fresh one rather than answering freed
// memory.
//
// Where the owner lives says when the application goes relative to what the
// test built over it: a local of a test function ends before the locals
// declared before it; a fixture keeps one in a std::optional, made in init()
// (emplace) and ended in cleanup() (reset) at the place the test needs.

#include <memory>

namespace TestSupport {

template<typename Application> class ScopedApplication
{
public:
    ScopedApplication()
        : m_application(std::make_unique<Application>())
    { }
    ScopedApplication(ScopedApplication const &) = delete;
    ScopedApplication &operator=(ScopedApplication const &) = delete;

    Application *get() const { return m_application.get(); }
    Application *operator->() const { return m_application.get(); }

private:
    std::unique_ptr<Application> const m_application;
};

} // namespace TestSupport
