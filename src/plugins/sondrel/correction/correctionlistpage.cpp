#include "correctionlistpage.h"

#include "correctionlistform.h"

#include <colorimeter/icolorimeter.h>
#include <meter/imeter.h>

#include <QComboBox>

namespace Sondrel::Internal {

CorrectionListPage::CorrectionListPage(QString const &title, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
{ }

void CorrectionListPage::meterChanged(bool hasMeter)
{
    QSharedPointer<Meter::IMeter> const held = meter();
    if (held) {
        followCorrectionMeter(this, held.data(), hasMeter, &CorrectionListPage::meterModified);
        if (!hasMeter) {
            // The meter is on its way out (still held during this call):
            // nothing may reach it any more, and the page shows none.
            showNoMeter();
            return;
        }
    }
    if (isVisible())
        updateMeter();
}

void CorrectionListPage::meterModified()
{
    if (isVisible())
        updateMeter();
}

void CorrectionListPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateMeter();
}

bool CorrectionListPage::showOpenColorimeter(QLabel *primary,
                                             std::function<void(int)> const &showAccessory)
{
    QSharedPointer<Meter::IMeter> const held = meter();
    showNoMeter();
    colorimeter = openCorrectionColorimeter(held.data());
    if (!colorimeter)
        return false;
    showCorrectionAccessories(colorimeter, m_accessories, primary, showAccessory);
    return true;
}

short CorrectionListPage::accessory() const
{
    return short(m_accessories->currentIndex());
}

QSharedPointer<Meter::IMeter> CorrectionListPage::usableMeter() const
{
    return usableCorrectionMeter(meter(), colorimeter);
}

bool CorrectionListPage::saveMeterSetup()
{
    return saveCorrectionMeterSetup(this, usableMeter(), m_title);
}

void CorrectionListPage::showMeterFailure(QString const &what)
{
    tellCorrectionMeterFailure(this, meter().data(), m_title, what);
}

} // namespace Sondrel::Internal
