/*
 * Shades a band's span as a vertical zone and titles it with the same limits, so pixels 40 and 60
 * give "40- 60"; a null band hides the zone but leaves its last interval and title.
 */
#include "bandzoneitem.h"

#include <colorimeter/wavelengthcorrectionband.h>

namespace Calibrator {
namespace Internal {

BandZoneItem::BandZoneItem(QString const &title)
{
    setTitle(title);
    setZ(11);
    setOrientation(Qt::Vertical);
}

BandZoneItem::~BandZoneItem() = default;

void BandZoneItem::setBand(QSharedPointer<Colorimeter::WavelengthCorrectionBand> band)
{
    m_band = std::move(band);
    if (!m_band) {
        hide();
        return;
    }
    setInterval(double(m_band->lowerPixel()), double(m_band->upperPixel()));
    show();
    setTitle(QStringLiteral("%1- %2").arg(m_band->lowerPixel()).arg(m_band->upperPixel()));
}

} // namespace Internal
} // namespace Calibrator
