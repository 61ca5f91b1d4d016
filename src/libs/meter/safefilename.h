#pragma once

#include <QString>

namespace Meter {

// Makes text that comes from an instrument (a model or serial number) safe
// as part of a file or folder name: separators, "..", control characters and
// characters that file systems refuse become '_'. Every name the suite makes
// from a meter's model or serial number goes through this one rule.
QString safeFileNamePart(QString const &text);

// Whether a folder may hold the files the suite keeps for its instruments
// (calibration copies, reports, logs): an absolute folder other than the
// root of a file system. An empty or relative folder would land wherever a
// program was started, a root would gather every instrument's files there.
// Every place that takes or writes such a folder asks this one rule.
bool isUsableStorageFolder(QString const &folder);

} // namespace Meter
