/*
 * Keeps a correction page in step with its meter and runs the page's meter work in the background.
 * A meter change, its opening or closing, or the page being shown leads to the subclass's
 * updateMeter(), which can call showOpenColorimeter() to take the meter and fill the accessory
 * choice. Reads and writes go through runOnMeter(), which needs the accessory choice set and
 * keepWaitingRoom() called while the page is built. The `colorimeter` pointer is raw, so
 * usableMeter() checks it against the held meter before work starts and again before a result is
 * delivered.
 */
#include "correctionlistpage.h"

#include "correctionlistform.h"

#include "../internal/meterwait.h"

#include <colorimeter/icolorimeter.h>
#include <meter/imeter.h>
#include <utils/dialogs/dialogseam.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>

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
    // A hidden page does not read the meter here; showEvent() does so when the page appears.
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
    // Emptied first, so a meter that is closed or no colorimeter leaves the page blank and off.
    showNoMeter();
    colorimeter = openCorrectionColorimeter(held.data());
    if (!colorimeter)
        return false;
    // On before the lists are read: the controls that need the meter go
    // off for the read.
    setEnabled(true);
    showCorrectionAccessories(colorimeter, m_accessories, primary, showAccessory);
    return true;
}

short CorrectionListPage::accessory() const
{
    // An empty choice has the index -1, which is then what is returned.
    return short(m_accessories->currentIndex());
}

QSharedPointer<Meter::IMeter> CorrectionListPage::usableMeter() const
{
    return usableCorrectionMeter(meter(), colorimeter);
}

bool CorrectionListPage::isWaiting() const
{
    return m_wait && m_wait->isRunning();
}

void CorrectionListPage::runOnMeter(std::function<void(Colorimeter::IColorimeter &)> work,
                                    std::function<void()> then)
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    // In this case `then` is not called either, so a caller that needs an answer must check
    // beforehand.
    if (!held || !m_wait)
        return;
    Colorimeter::IColorimeter *const meter = colorimeter;
    QPointer<CorrectionListPage> const page(this);
    // The job holds the shared pointer, which keeps the raw `meter` valid while it runs. The page
    // is held by a QPointer because it may be deleted before the job ends.
    m_wait->run(
        held, [held, meter, work = std::move(work)] { work(*meter); },
        [page, held, then = std::move(then)] {
            // A meter that is closed by now fails this test too, since usableMeter() is then
            // empty.
            if (page && page->usableMeter() == held)
                then();
        });
}

void CorrectionListPage::keepWaitingRoom(QBoxLayout *line)
{
    // Made once: a later call with another line changes nothing.
    if (!m_wait)
        m_wait = new MeterWait(this, line);
}

void CorrectionListPage::saveMeterSetup(std::function<void(bool)> then)
{
    // runWithMeter() would return silently here, so the refusal is passed on as false.
    if (!usableMeter()) {
        if (then)
            then(false);
        return;
    }
    runWithMeter([](Colorimeter::IColorimeter &meter) { return meter.saveSetup(); },
                 [this, then = std::move(then)](bool stored) {
                     // Using `this` is sound here because runOnMeter() calls this part after
                     // finding the page still there.
                     if (!stored)
                         tellSetupNotStored();
                     if (then)
                         then(stored);
                 });
}

void CorrectionListPage::tellSetupNotStored()
{
    showMeterFailure(
        QCoreApplication::translate("Sondrel::Internal", "The meter did not store its setup."));
}

void CorrectionListPage::offerReadAfresh(QString const &what, QString const &image)
{
    QString const text
        = QCoreApplication::translate("Sondrel::Internal",
                                      "%1 not written: the %2 in the meter changed since this "
                                      "page read it (a calibration, or another program, wrote to "
                                      "it), and nothing was written. Read the meter afresh now?")
              .arg(what, image);
    if (Utils::ask(this, Utils::yesNoQuestion(QMessageBox::Warning, m_title, text))
        == QMessageBox::Yes)
        updateMeter();
}

void CorrectionListPage::showMeterFailure(QString const &what)
{
    tellCorrectionMeterFailure(this, meter().data(), m_title, what);
}

} // namespace Sondrel::Internal
