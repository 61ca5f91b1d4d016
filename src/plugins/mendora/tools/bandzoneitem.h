#pragma once

#include <qwt_plot_zoneitem.h>

#include <QSharedPointer>

namespace Colorimeter {
class WavelengthCorrectionBand;
} // namespace Colorimeter

namespace Calibrator {
namespace Internal {

// The pixel span of one wavelength-correction band, shaded across the
// chart; hidden while it has no band.
class BandZoneItem : public QwtPlotZoneItem
{
public:
    explicit BandZoneItem(QString const &title = QString());
    ~BandZoneItem() override;

    void setBand(QSharedPointer<Colorimeter::WavelengthCorrectionBand> band);
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> band() const { return m_band; }

private:
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> m_band;
};

} // namespace Internal
} // namespace Calibrator
