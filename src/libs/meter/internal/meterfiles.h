#pragma once

#include <meter/safefilename.h>

#include <QByteArray>
#include <QString>

namespace Meter {
namespace Internal {

// Writes data as folder/fileName, creating the folder when missing. An
// existing file is kept (and true returned) unless overwrite is set.
// fileName must be a plain name: one that would leave the folder is refused.
bool saveFile(QByteArray const &data, QString const &folder, QString const &fileName,
              bool overwrite);

// The public cleaning of instrument text in file names, under the name the
// library's own sources have always used.
using Meter::safeFileNamePart;

} // namespace Internal
} // namespace Meter
