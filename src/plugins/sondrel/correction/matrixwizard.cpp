/*
 * Common base of the matrix wizards, holding the two meters, the supported matrix version and a
 * count of running captures. For each meter there is a pointer and, if it was given as a shared
 * one, an owner that keeps it alive; the setters keep the two in step. beginCapture and endCapture
 * have to be called in pairs, and while the count is above zero the application is told not to
 * close and done does nothing.
 */
#include "matrixwizard.h"

#include <colorimeter/icolorimeter.h>
#include <corvane/shell/iapplication.h>
#include <utils/widgets/steadywizard.h>

namespace Sondrel {

MatrixWizard::MatrixWizard(QWidget *parent)
    : QWizard(parent)
{
    setWizardStyle(QWizard::ClassicStyle);
    // With this option Qt calls initializePage only when a page is first shown and does not reset
    // its fields on the way back, so values survive moving between pages.
    setOptions(QWizard::IndependentPages);
    Utils::SteadyWizard::keep(this);
}

MatrixWizard::~MatrixWizard()
{
    // A capture cut short by the wizard's end still gives the lock back.
    while (m_captures > 0)
        endCapture();
}

void MatrixWizard::setMeasurementMeter(Colorimeter::IColorimeter *meter)
{
    m_measurementMeter = meter;
    // An owner of a different meter is let go, so that owner and pointer do not name two meters;
    // an owner of this same meter stays.
    if (m_measurementShared.data() != meter)
        m_measurementShared.clear();
}

void MatrixWizard::setReferenceMeter(Colorimeter::IColorimeter *meter)
{
    m_referenceMeter = meter;
    if (m_referenceShared.data() != meter)
        m_referenceShared.clear();
}

void MatrixWizard::setReferenceMeters(Meter::MeterList const &) { }

Meter::MeterList MatrixWizard::referenceMeters() const
{
    return Meter::MeterList();
}

void MatrixWizard::setSupportedMatrixVersion(unsigned short version)
{
    m_supportedMatrixVersion = version;
}

void MatrixWizard::setMeasurementMeterShared(Meter::MeterPtr meter)
{
    auto *colorimeter = qobject_cast<Colorimeter::IColorimeter *>(meter.data());
    // A meter that is not a colorimeter counts as none: both the owner and the pointer end up
    // null.
    m_measurementShared = colorimeter ? meter : Meter::MeterPtr();
    setMeasurementMeter(colorimeter);
}

void MatrixWizard::setReferenceMeterShared(Meter::MeterPtr meter)
{
    auto *colorimeter = qobject_cast<Colorimeter::IColorimeter *>(meter.data());
    m_referenceShared = colorimeter ? meter : Meter::MeterPtr();
    setReferenceMeter(colorimeter);
}

Colorimeter::IColorimeter *MatrixWizard::measurementMeter() const
{
    return m_measurementMeter.data();
}

Colorimeter::IColorimeter *MatrixWizard::referenceMeter() const
{
    return m_referenceMeter.data();
}

Meter::MeterPtr MatrixWizard::measurementMeterShared() const
{
    return m_measurementShared;
}

Meter::MeterPtr MatrixWizard::referenceMeterShared() const
{
    return m_referenceShared;
}

unsigned short MatrixWizard::supportedMatrixVersion() const
{
    return m_supportedMatrixVersion;
}

void MatrixWizard::setApplication(Application::IApplication *application)
{
    m_application = application;
}

Application::IApplication *MatrixWizard::application() const
{
    return m_application.data();
}

void MatrixWizard::beginCapture()
{
    // Only the step from 0 to 1 sets the lock, so overlapping captures set it once. The count also
    // runs without an application, because done depends on it.
    if (m_captures++ == 0) {
        if (m_application)
            m_application->setAllowClosing(false);
    }
}

void MatrixWizard::endCapture()
{
    // A surplus call must not take the count to -1, or the next beginCapture would not see 0 and
    // would skip the lock.
    if (m_captures <= 0)
        return;
    if (--m_captures == 0) {
        if (m_application)
            m_application->setAllowClosing(true);
    }
}

bool MatrixWizard::isCapturing() const
{
    return m_captures > 0;
}

// Finish and Cancel both arrive here through accept and reject. A request during a capture is
// dropped, not remembered, so the wizard stays open until it is asked again.
void MatrixWizard::done(int result)
{
    // The capture's slot is still on the stack: the wizard must outlive it.
    if (m_captures > 0)
        return;
    QWizard::done(result);
}

void MatrixWizard::resizeEvent(QResizeEvent *event)
{
    QWizard::resizeEvent(event);
}

} // namespace Sondrel
