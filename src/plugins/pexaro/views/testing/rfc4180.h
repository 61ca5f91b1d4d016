#pragma once

// An RFC 4180 reader for the tests of the views' exports, written apart
// from the export writer so that a fault of the writer does not hide itself.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace ViewsTesting {

// Cells of RFC 4180 text, line by line.
QList<QStringList> readRfc4180(QString const &text, QChar separator);

} // namespace ViewsTesting
