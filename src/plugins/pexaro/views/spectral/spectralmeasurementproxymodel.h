#pragma once

#include "../viewsnamespace.h"

#include <corvane/model/measurementproxymodel.h>
#include <spectrane/spectra/spectralrange.h>

namespace PEXARO_VIEWS_NAMESPACE {

// The Spectrum view's measurement list: the view's data-field columns
// evaluated over the spectral range the user chose.
class SpectralMeasurementProxyModel : public Application::MeasurementProxyModel
{
    Q_OBJECT

public:
    explicit SpectralMeasurementProxyModel(QObject *parent = nullptr);
    ~SpectralMeasurementProxyModel() override;

    Spectrane::SpectralRange spectralRange() const { return m_range; }
    // Resets the model when the range differs.
    void setSpectralRange(Spectrane::SpectralRange const &range);

    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;

private:
    Spectrane::SpectralRange m_range;
};

} // namespace PEXARO_VIEWS_NAMESPACE
