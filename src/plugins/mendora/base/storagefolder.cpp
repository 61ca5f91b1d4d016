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
    if (folder.isEmpty() || !application)
        return false;
    if (!Meter::isUsableStorageFolder(folder)) {
        Utils::MessageBoxRequest box;
        box.icon = QMessageBox::Warning;
        box.title = QObject::tr("Storage Path");
        box.text = QObject::tr("The folder \"%1\" cannot hold calibration files. Choose a folder "
                               "given from the root that is not itself a root folder.")
                       .arg(folder);
        box.objectName = QStringLiteral("storageFolderRefused");
        box.textFormat = Qt::PlainText;
        Utils::dialogSeam().openMessageBox(window, box, {});
        return false;
    }
    application->setNamedPath(CalibrationApplication::storageName(), folder);
    return true;
}

QFileDialog *openStorageFolderDialog(Application::IApplication *application, QWidget *window,
                                     std::function<void(QString const &)> chosen)
{
    QString const start
        = application ? application->namedPath(CalibrationApplication::storageName()) : QString();
    auto *dialog = new QFileDialog(window, QString(), start);
    dialog->setObjectName(QStringLiteral("storageFolderDialog"));
    dialog->setWindowFlags(dialog->windowFlags() | Qt::Sheet);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [chosen](QString const &folder) { chosen(folder); });
    dialog->open();
    return dialog;
}

} // namespace Internal
} // namespace Calibrator
