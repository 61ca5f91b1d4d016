#pragma once

#include <QString>
#include <QVector>

class QIODevice;

namespace Application {
namespace Internal {

// What a colour-filter text file holds before any conversion.
struct ColorFilterFileContent
{
    QString name;
    double start = 0.0;
    double end = 0.0;
    double step = 0.0;
    double thickness = 1.0;
    QVector<double> values;
};

// Reads the text of a colour-filter file from an open device. The bytes are
// taken in chunks and split into comma-separated parts as they come, so that
// neither a long line nor binary data is ever held whole: a part longer than
// any number is text, and a first line longer than any name is refused.
//
// Returns false when the file is refused while reading (text after the first
// line, a number that is not finite); `stoppedEarly` tells whether reading
// ended because the grid had all its values. The grid itself is checked by
// the caller.
bool readColorFilterFile(QIODevice *device, QString const &defaultName,
                         ColorFilterFileContent &content, bool &stoppedEarly);

} // namespace Internal
} // namespace Application
