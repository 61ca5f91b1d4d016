#pragma once

// Where the view suites' renders go, to be looked at: the folder
// screenshots/ at the top of the build tree.

class QImage;
class QString;

namespace ViewsTesting {

// <build>/screenshots/<fileName>; the folder is made when missing.
QString screenshotPath(QString const &fileName);
// Saves the image as <build>/screenshots/<name>.png; false when the image
// is empty or could not be saved.
bool saveScreenshot(QImage const &image, QString const &name);

} // namespace ViewsTesting
