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
// primary sensor's block of the chromaticity calibration image. Saving writes
// changed factors into the image, uploads it and copies it into a folder; a
// refused upload restores the image and keeps the modified mark.
class KVExposureLinearityCorrectionFactors : public Colorimeter::IExposureLinearityCorrectionFactors
{
public:
    explicit KVExposureLinearityCorrectionFactors(QSharedPointer<KVArchive> archive);
    ~KVExposureLinearityCorrectionFactors() override;

    bool reset() override;
    bool load() override;
    bool save(QDir const &folder) override;
    int zoneCount() const override;
    double exposure(int zone) const override;
    double exposureLinearityFactor(int zone) const override;
    void setExposureLinearityFactor(int zone, double factor) override;

private:
    QScopedPointer<Internal::LinearityFactors> d;
};

} // namespace Tovani
