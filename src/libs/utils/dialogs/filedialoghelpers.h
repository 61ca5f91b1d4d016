#pragma once

#include <utils/utils_global.h>

#include <QString>

namespace Utils {

// The rules for the names and start folders of file choosers (the
// choosers themselves are Utils::DialogSeam's).
class UTILS_EXPORT FileDialogHelpers
{
public:
    // The suffix of a filter's first pattern ("Readings (*.pexa)": "pexa"),
    // empty for a filter without one.
    static QString defaultSuffix(const QString &filter);
    // The path with `suffix` added when the name the user typed has none, so
    // that the file is listed again under the filter it was saved with.
    static QString withSuffix(const QString &path, const QString &suffix);
    // Where a dialog starts for a remembered path: the path while it is
    // there, else its nearest parent folder that is (a dialog given a
    // folder that was removed would start in the working folder). Empty
    // for an empty path.
    static QString existingStart(const QString &path);
};

} // namespace Utils
