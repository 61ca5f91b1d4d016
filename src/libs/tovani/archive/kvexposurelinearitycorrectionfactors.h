#pragma once

#include <colorimeter/icorrectionfactors.h>

#include <QScopedPointer>
#include <QSharedPointer>

namespace Tovani {

class KVArchive;

namespace Internal {
class LinearityFactors;
}

// The exposure-linearity factors of a meter archive, zone by zone, from the
// primary sensor's block of the chromaticity calibration image, and that
// sensor's overall factor, which the exposure-linearity calibration writes. Saving writes
// changed factors into the image, uploads it and copies it into a folder; a
// refused upload restores the image and keeps the modified mark.
// Without an open meter (a detached archive) saving writes into the held
// image only, no file, and succeeds: the archive's own save writes it out.
// Every effective edit raises the modified mark, a good save clears it, and
// nothing to save is a success.
class KVExposureLinearityCorrectionFactors : public Colorimeter::IExposureLinearityCorrectionFactors
{
public:
    explicit KVExposureLinearityCorrectionFactors(QSharedPointer<KVArchive> archive);
    ~KVExposureLinearityCorrectionFactors() override;

    bool reset() override;
    bool load() override;
    bool readAfresh() override;
    Meter::CorrectionSaveOutcome save(QDir const &folder) override;
    int zoneCount() const override;
    double exposure(int zone) const override;
    double exposureLinearityFactor(int zone) const override;
    void setExposureLinearityFactor(int zone, double factor) override;
    // The primary sensor's overall factor of the chromaticity image.
    bool hasOverallFactor() const override;
    double overallFactor() const override;
    void setOverallFactor(double factor) override;

private:
    QScopedPointer<Internal::LinearityFactors> d;
};

} // namespace Tovani
