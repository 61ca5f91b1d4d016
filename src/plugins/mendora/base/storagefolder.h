#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Application {
class IApplication;
}

namespace Calibrator {
namespace Internal {

// Makes a chosen folder the calibration storage. An empty folder changes
// nothing; a relative folder or a root is refused with a message in the
// window, since every instrument's files would land there. True when the
// folder was taken.
bool changeStorageFolder(Application::IApplication *application, QWidget *window,
                         QString const &folder);

// The window-modal folder sheet that starts in the current storage folder;
// it does not block, and the chosen folder goes to `chosen`.
void openStorageFolderDialog(Application::IApplication *application, QWidget *window,
                             std::function<void(QString const &)> chosen);

} // namespace Internal
} // namespace Calibrator
