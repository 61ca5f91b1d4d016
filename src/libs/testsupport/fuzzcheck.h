#pragma once

// The one check of the fuzz targets: a failed check names the file and line
// of the condition that failed, and what was checked when the target says,
// then aborts, so that libFuzzer keeps the input.

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace Testing {

inline void fuzzCheck(bool condition, QString const &detail = QString(),
                      char const *file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (condition)
        return;
    std::fprintf(stderr, "%s:%d: fuzz check failed%s%s\n", file, line, detail.isEmpty() ? "" : ": ",
                 qPrintable(detail));
    std::abort();
}

} // namespace Testing
