#pragma once

#include "kvcalibrationbase.h"

#include <colorimeter/colorimeterenums.h>

#include <QByteArray>

namespace Colorimeter {
class ICalibrationStep;
class IColorimeter;
class IOpticalElement;
class IRadiometricCorrectionEditor;
} // namespace Colorimeter

namespace Spectrane {
class Spectrum;
}

namespace Tovani {

class KVConfiguration;

// What the absolute and the radiometric calibration share: one step (of
// the class Step) per aperture or accessory, the element chosen on the
// meter before a capture, a reference from the step's lamp over the meter's
// nominal range, the element's radiometric image written back with its
// copy, and a report that names each element; a capture can be asked to
// stop.
template<typename Interface, typename Step>
class KVElementCalibration : public KVCalibrationBase<Interface>
{
public:
    using KVCalibrationBase<Interface>::KVCalibrationBase;

    bool isCalibrationInterdependentBetweenSteps() const override;
    bool abort(Meter::CalibrationStepPtr const &step) override;

protected:
    // The element of `type` and `index` chosen on the meter alone: an
    // aperture or a primary accessory without add-ons, or the one add-on
    // (filter); false for another kind of element.
    static bool selectElement(Colorimeter::IColorimeter &meter,
                              Colorimeter::CalibrationElementType type, short index);
    // The step's lamp spectrum over the meter's nominal wavelengths;
    // invalid without a lamp.
    static Spectrane::Spectrum lampReference(Colorimeter::ICalibrationStep const &step,
                                             KVConfiguration const &configuration);
    // The element's image names the meter and the element.
    static void nameImage(Colorimeter::IRadiometricCorrectionEditor &editor,
                          KVConfiguration const &configuration, short index,
                          Colorimeter::IOpticalElement const &element);
    // The element's image to be written, with its copy beside the report.
    void writeImage(CalibrationStage &stage, Colorimeter::CalibrationElementType type, short index,
                    QByteArray const &image) const;
    // The reading of the step to verify: none unless the meter measures
    // with its standard accessory.
    Meter::IReadingPtr verifiedReading(Meter::CalibrationStepPtr const &step) const;
    // The report: for each step of the process's own, "<correction>
    // Correction for <element type>: <element>", then what `more` adds.
    bool writeElementReport(QIODevice &device, Colorimeter::CalibrationMode mode,
                            QString const &kind, QString const &correction,
                            QList<Meter::CalibrationStepPtr> const &steps,
                            std::function<void(QTextStream &, Step &)> const &more) const;
};

} // namespace Tovani
