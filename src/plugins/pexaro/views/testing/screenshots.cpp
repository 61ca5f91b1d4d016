/*
 * Names files in the folder compiled in as SCREENSHOT_DIR and saves images there as PNG, making
 * the folder on each request.
 */
#include "screenshots.h"

#include <QDir>
#include <QImage>
#include <QString>

namespace ViewsTesting {

QString screenshotPath(QString const &fileName)
{
    QDir folder(QStringLiteral(SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    return folder.filePath(fileName);
}

bool saveScreenshot(QImage const &image, QString const &name)
{
    return !image.isNull() && image.save(screenshotPath(name + QStringLiteral(".png")));
}

} // namespace ViewsTesting
