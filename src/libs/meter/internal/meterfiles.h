#pragma once

#include <QByteArray>
#include <QString>

namespace Meter {
namespace Internal {

// Writes data as folder/fileName, creating the folder when missing. An
// existing file is kept (and true returned) unless overwrite is set.
// fileName must be a plain name: one that would leave the folder is refused.
bool saveFile(QByteArray const &data, QString const &folder, QString const &fileName,
              bool overwrite);

// Makes text that comes from an instrument (a serial number) safe as part of
// a file name: separators, "..", control characters and characters that file
// systems refuse are replaced by '_'.
QString safeFileNamePart(QString const &text);

} // namespace Internal
} // namespace Meter
