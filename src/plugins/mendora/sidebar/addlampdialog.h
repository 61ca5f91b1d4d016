#pragma once

#include "ui_addlampdialog.h"

#include <colorimeter/lampdata.h>
#include <spectrane/spectra/spectrum.h>

#include <QDialog>

namespace Calibrator {

// A lamp's reference record: name, radiometric type, due date, description
// and spectral file; OK only for a complete record, checked as in the
// add-light-source dialog.
class AddLampDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddLampDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AddLampDialog() override;

    Colorimeter::LampData lightSource() const;
    void setLightSource(Colorimeter::LampData const &lampData);
    Ui_AddLampDialog *form() const { return ui; }

public slots:
    void nameChanged();
    void radiometricTypeChanged(int index);
    void selectSpectralFile();
    bool loadSpectrumFromFile(QString const &path);

private:
    void validate();

    Ui_AddLampDialog *ui;
    Colorimeter::LampData m_lightSource;
    Spectrane::RadiometricType m_type = Spectrane::RadiometricType(-1);
    Spectrane::Spectrum m_spectrum;
};

} // namespace Calibrator
