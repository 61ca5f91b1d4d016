#pragma once

#include "containsspectralmatchcorrection.h"

#include <spectrane/spectra/spectrum.h>

#include <QSharedPointer>
#include <QWidget>

namespace Colorimeter {
class IColorimeter;
}

namespace Application {
class DeviceJobs;
}

namespace Sondrel {

class Ui_SpectralMatchCorrectionEditorWidget;

// Builds a spectral-match correction from a reference spectrum of a light
// source (a text file) and a measurement of the same source with the meter
// to be corrected: the reference on the measurement's grid divided by the
// measurement. Editable it names, loads and captures, and writes into the
// held correction only on OK; read-only it shows the held correction's name
// and range.
class SpectralMatchCorrectionEditorWidget : public QWidget, public ContainsSpectralMatchCorrection
{
    Q_OBJECT
    Q_INTERFACES(ContainsSpectralMatchCorrection)

public:
    explicit SpectralMatchCorrectionEditorWidget(bool editable, QWidget *parent = nullptr);
    ~SpectralMatchCorrectionEditorWidget() override;

    // Reference files larger than this are not read.
    static qint64 const maximumReferenceFileSize = 4 * 1024 * 1024;

    virtual void setMeasurementMeter(QSharedPointer<Colorimeter::IColorimeter> &meter);
    QSharedPointer<Colorimeter::IColorimeter> measurementMeter() const;
    virtual void setReferenceMeter(QSharedPointer<Colorimeter::IColorimeter> &meter);
    QSharedPointer<Colorimeter::IColorimeter> referenceMeter() const;
    void setMeterType(short type);
    short meterType() const;

    void matchChanged(bool hasCorrection) override;

    void displaySpectralMatch();
    void updateMatchSpectrum();
    static QString spectralDescription(Spectrane::Spectrum const &spectrum);

signals:
    void nameChanged();
    void apply();
    void reset();

public slots:
    void onOk();
    void onCancel();
    void onNameChanged();
    void selectSpectralFile();
    bool loadReferenceSpectrumFromFile(QString const &path);
    void validate();
    void captureMeasurement();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Shows what the meter measured, or why it did not.
    void showMeasurement(Colorimeter::IColorimeter &meter, bool measured);
    // Loads a file the user chose; tells why when it holds no spectrum.
    void loadChosenFile(QString const &path);

    Ui_SpectralMatchCorrectionEditorWidget *form;
    bool editable;
    short type = -1;
    QString name;
    Spectrane::Spectrum matchSpectrum;
    Spectrane::Spectrum referenceSpectrum;
    Spectrane::Spectrum measurementSpectrum;
    QSharedPointer<Colorimeter::IColorimeter> measuring;
    // The measurements, off the window's thread.
    Application::DeviceJobs *jobs;
    QSharedPointer<Colorimeter::IColorimeter> reference;
    // Why the last reference file was not taken; empty when it was.
    QString referenceProblem;
};

} // namespace Sondrel
