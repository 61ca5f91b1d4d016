#pragma once

// Reading back what a view's export or saved state holds.

#include <QByteArray>
#include <QString>

class QVariant;

namespace ViewsTesting {

// The file's text (UTF-8); empty when it cannot be read.
QString readFile(QString const &path);
// The export's signature block verifies with the public key in use.
bool verifies(QString const &text);
// The text before the export's signature block.
QString unsignedPart(QString const &text);
// A view state as the views store it: the value in a data stream of
// version 12.
QByteArray rawState(QVariant const &value);

} // namespace ViewsTesting
