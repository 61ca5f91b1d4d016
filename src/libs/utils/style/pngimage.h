#pragma once

#include <utils/utils_global.h>

#include <QImage>
#include <QPixmap>
#include <QString>

namespace Utils {

// Reads a PNG image of the program's own, by its format and nothing else.
// Qt 5's reader, asked for a file without its format, or even with it while
// it may still guess, loads every image format plug-in installed (SVG among
// them) to ask each whether it reads the file: a program's start paid for
// that before its first window showed, for images that are PNG by
// construction. A null image when the file is missing or not a PNG.
UTILS_EXPORT QImage readPngImage(QString const &fileName);
UTILS_EXPORT QPixmap readPngPixmap(QString const &fileName);

} // namespace Utils
