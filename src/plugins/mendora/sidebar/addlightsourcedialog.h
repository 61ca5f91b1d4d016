#pragma once

#include "ui_addlightsourcedialog.h"

#include <colorimeter/lampdata.h>
#include <spectrane/spectra/spectrum.h>

#include <QDialog>

namespace Calibrator {

// One new reference light source: name, radiometric type, a spectrum read
// from a text file, a calibration due date and notes. Each missing or wrong
// entry is marked; Ok only while all four required entries pass. Under the
// form, what is still missing in words (the marks' tool tips, seen without
// hovering) and why the chosen file gave no spectrum, with the layout that
// is read.
class AddLightSourceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddLightSourceDialog(QWidget *parent = nullptr,
                                  Qt::WindowFlags flags = Qt::WindowFlags());
    ~AddLightSourceDialog() override;

    Colorimeter::LampData lightSource() const;
    void setLightSource(Colorimeter::LampData const &lampData);
    void displayLightSource();
    Ui_AddLightSourceDialog *form() const { return ui; }

public slots:
    void nameChanged();
    void notesChanged();
    void dateChanged();
    void radiometricTypeChanged(int index);
    void selectSpectralFile();
    // False when the file gave no spectrum; *unreadable then holds why the
    // file could not be read at all, empty when it was read but held none.
    bool loadSpectrumFromFile(QString const &fileName, QString *unreadable = nullptr);
    void validate();

private:
    Ui_AddLightSourceDialog *ui;
    Colorimeter::LampData m_lightSource;
    Spectrane::RadiometricType m_type = Spectrane::RadiometricType(-1);
    Spectrane::Spectrum m_spectrum;
};

} // namespace Calibrator
