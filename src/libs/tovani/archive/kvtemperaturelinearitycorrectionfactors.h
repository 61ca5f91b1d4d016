#pragma once

#include <colorimeter/icorrectionfactors.h>

#include <QScopedPointer>
#include <QSharedPointer>

namespace Tovani {

class KVArchive;

namespace Internal {
class LinearityFactors;
}

// The temperature-linearity factors of a meter archive, zone by zone, from the
// primary sensor's block of the chromaticity calibration image. Saving writes
// changed factors into the image, uploads it and copies it into a folder; a
// refused upload restores the image and keeps the modified mark.
// Without an open meter (a detached archive) saving writes into the held
// image only, no file, and succeeds: the archive's own save writes it out.
// Every effective edit raises the modified mark, a good save clears it, and
// nothing to save is a success.
class KVTemperatureLinearityCorrectionFactors
    : public Colorimeter::ITemperatureLinearityCorrectionFactors
{
public:
    explicit KVTemperatureLinearityCorrectionFactors(QSharedPointer<KVArchive> archive);
    ~KVTemperatureLinearityCorrectionFactors() override;

    bool reset() override;
    bool load() override;
    bool readAfresh() override;
    Meter::CorrectionSaveOutcome save(QDir const &folder) override;
    int zoneCount() const override;
    double temperature(int zone) const override;
    double temperatureLinearityFactor(int zone) const override;
    void setTemperatureLinearityFactor(int zone, double factor) override;

private:
    QScopedPointer<Internal::LinearityFactors> d;
};

} // namespace Tovani
