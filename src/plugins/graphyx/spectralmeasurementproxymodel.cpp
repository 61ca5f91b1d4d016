/*
 * Passes the parent to the spectral data proxy, whose behaviour it leaves unchanged.
 */
#include "spectralmeasurementproxymodel.h"

namespace Visualization {

SpectralMeasurementProxyModel::SpectralMeasurementProxyModel(QObject *parent)
    : SpectralDataProxyModel(parent)
{ }

SpectralMeasurementProxyModel::~SpectralMeasurementProxyModel() = default;

} // namespace Visualization
