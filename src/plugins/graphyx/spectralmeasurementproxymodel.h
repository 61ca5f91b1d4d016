#pragma once

#include <pexaro/views/spectral/spectraldataproxymodel.h>

namespace Visualization {

// The test-mode spectral view's table proxy: the spectral data proxy of the
// views, under the name the test mode knows it by.
class SpectralMeasurementProxyModel : public SpectralDataProxyModel
{
    Q_OBJECT

public:
    explicit SpectralMeasurementProxyModel(QObject *parent = nullptr);
    ~SpectralMeasurementProxyModel() override;
};

} // namespace Visualization
