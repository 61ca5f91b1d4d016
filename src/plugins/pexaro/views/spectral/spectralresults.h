#pragma once

#include "../viewsnamespace.h"

#include <corvane/model/imeasurement.h>
#include <spectrane/spectra/spectralrange.h>
#include <utils/widgets/toolbarwidget.h>

#include <QSharedPointer>

namespace Ui {
class SpectralResults;
}

namespace Application {
class Measurement;
}

namespace Spectrane {
class Spectrum;
}

namespace PEXARO_VIEWS_NAMESPACE {

namespace Internal {

// The wavelength of a measurement's largest amplitude over the range (its
// own grid with an automatic range, resampled otherwise); as text in
// exponent form with three decimals. Invalid without a spectrum.
QVariant peakWavelength(Application::IMeasurementPtr measurement,
                        Spectrane::SpectralRange const &range, bool asText, double factor,
                        QString format);

} // namespace Internal

// The SPECTRAL RESULTS panel: name, radiometric type and units, the
// spectral range shown, the peak wavelength and a centroid around a
// reference wavelength.
class SpectralResults : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit SpectralResults(QWidget *parent = nullptr);
    ~SpectralResults() override;

    QSharedPointer<Application::Measurement> measurement() const { return m_measurement; }
    Spectrane::SpectralRange spectralRange() const { return m_range; }
    bool isCentroidVisible() const;
    void setCentroidVisible(bool visible);
    double referencePeak() const;
    void setReferencePeak(double wavelength);

    void clearResults();
    void updateMeasurement();
    void updateCentroid();
    QSharedPointer<Spectrane::Spectrum>
    spectrum(QSharedPointer<Application::Measurement> measurement) const;

public slots:
    void setSpectralRange(Spectrane::SpectralRange const &range);
    void setMeasurement(QSharedPointer<Application::Measurement> measurement);
    void onCentroidWindowChanged(int window);
    void onPeakWavelengthChanged(double wavelength);

private:
    ::Ui::SpectralResults *ui;
    QSharedPointer<Application::Measurement> m_measurement;
    Spectrane::SpectralRange m_range;
};

} // namespace PEXARO_VIEWS_NAMESPACE
