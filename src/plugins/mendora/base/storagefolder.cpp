/*
 * Lets the user pick the calibration storage folder and records the choice as a named path of the
 * application. The two functions meet only in that path: the dialog reads it to know where to
 * start and hands the pick to its callback without storing it, while changeStorageFolder checks a
 * folder and writes it.
 */
#include "storagefolder.h"

#include "calibrationapplication.h"

#include <corvane/shell/iapplication.h>
#include <meter/safefilename.h>

#include <utils/dialogs/dialogseam.h>

#include <QFileDialog>
#include <QMessageBox>

namespace Calibrator {
namespace Internal {

bool changeStorageFolder(Application::IApplication *application, QWidget *window,
                         QString const &folder)
{
    // This refusal shows no message, so false alone does not tell a caller that the user was
    // informed.
    if (folder.isEmpty() || !application)
        return false;
    // Checked before the path is set, so a refused folder leaves the stored one as it was.
    if (!Meter::isUsableStorageFolder(folder)) {
        Utils::MessageBoxRequest box
            = Utils::message(
                  QMessageBox::Warning, QObject::tr("Storage Path"),
                  QObject::tr("The folder \"%1\" cannot hold calibration files. Choose a folder "
                              "given from the root that is not itself a root folder.")
                      .arg(folder))
                  .withModality(Qt::WindowModal);
        box.objectName = QStringLiteral("storageFolderRefused");
        Utils::showBox(window, box);
        return false;
    }
    application->setNamedPath(CalibrationApplication::storageName(), folder);
    return true;
}

void openStorageFolderDialog(Application::IApplication *application, QWidget *window,
                             std::function<void(QString const &)> chosen)
{
    Utils::FileChooserRequest folders;
    folders.kind = Utils::FileChooserRequest::ExistingFolder;
    folders.folder
        = application ? application->namedPath(CalibrationApplication::storageName()) : QString();
    folders.flags = Qt::Dialog | Qt::Sheet;
    folders.options = QFileDialog::ShowDirsOnly;
    // The callback is copied into the handler, as the answer comes after this function has
    // returned; what it refers to must still exist then. With no name in the answer it is not
    // called.
    Utils::dialogSeam().openFileChooser(window, folders, [chosen](QStringList const &names) {
        if (!names.isEmpty())
            chosen(names.first());
    });
}

} // namespace Internal
} // namespace Calibrator
