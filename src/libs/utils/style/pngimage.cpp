/*
 * Reads a PNG through QImageReader; the pixmap variant converts that image, so a failed read gives
 * null there too.
 */
#include "pngimage.h"

#include <QImageReader>

namespace Utils {

QImage readPngImage(QString const &fileName)
{
    QImageReader reader(fileName, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap readPngPixmap(QString const &fileName)
{
    return QPixmap::fromImage(readPngImage(fileName));
}

} // namespace Utils
