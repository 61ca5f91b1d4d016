/*
 * Declares the dialog that hands back one chosen light source. A caller sets the radiometric type
 * to narrow the list, shows the dialog and, once it is accepted, reads the choice through
 * selectedLampData(). The widgets are reached through form() and list(), and the remaining state
 * sits behind the private pointer.
 */
#pragma once

#include "ui_selectlightsourcedialog.h"

#include <colorimeter/lampdata.h>

#include <QDialog>

#include <memory>

namespace Application {
class IApplication;
}

namespace Calibrator {

class LampDataListWidget;

namespace Internal {
class SelectLampDataDialogPrivate;
}

// "Select Light Source": one record of the light-source library, the list
// narrowed to the radiometric type the caller asks for.
class SelectLampDataDialog : public QDialog
{
    Q_OBJECT

public:
    SelectLampDataDialog(Application::IApplication *application, QWidget *parent = nullptr,
                         Qt::WindowFlags flags = Qt::Dialog);
    // Declared here so that it can be defined where SelectLampDataDialogPrivate is complete:
    // std::unique_ptr cannot delete a type that is merely forward-declared.
    ~SelectLampDataDialog() override;

    Colorimeter::LampDataPtr selectedLampData() const;
    void setSelectedLampData(Colorimeter::LampDataPtr const &lampData);
    void setRadiometricType(Spectrane::RadiometricType type);
    Spectrane::RadiometricType radiometricType() const;
    void setFilterExpired(bool filter);
    bool filterExpired() const;
    LampDataListWidget *list() const;
    Ui_SelectLightSourceDialog *form() const { return ui; }

public slots:
    void updateRadiometricType(Spectrane::RadiometricType type);

private:
    void updateEmptyHint();

    Ui_SelectLightSourceDialog *ui;
    std::unique_ptr<Internal::SelectLampDataDialogPrivate> d;
};

} // namespace Calibrator
