#pragma once

#include <QByteArray>
#include <QString>

namespace Application {

// Adds bytes at the end of the log `name` in `folder` (made when missing).
// The whole log is written again through the checked atomic write, so a
// full disk never leaves a cut report behind. A name that is not already
// safe for a file name (a separator or "..") is refused. `path`, when
// given, receives the log's path once the folder is there, so that a
// failure can name the file; `error` receives the reason. False when
// nothing was written.
bool appendToLogFile(QString const &folder, QString const &name, QByteArray const &bytes,
                     QString *path = nullptr, QString *error = nullptr);

} // namespace Application
