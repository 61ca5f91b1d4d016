#pragma once

#include <QString>

namespace Meter {

// Makes text that comes from an instrument (a model or serial number) safe
// as part of a file or folder name: separators, "..", control characters and
// characters that file systems refuse become '_'. Every name the suite makes
// from a meter's model or serial number goes through this one rule.
QString safeFileNamePart(QString const &text);

} // namespace Meter
