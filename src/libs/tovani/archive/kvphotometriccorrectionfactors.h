#pragma once

#include <colorimeter/icorrectionfactors.h>

#include <QScopedPointer>
#include <QSharedPointer>

namespace Tovani {

class KVArchive;

namespace Internal {
class KVPhotometricCorrectionFactorsPrivate;
}

// The photometric correction factors of a meter archive as one indexed list:
// the overall factor of the chromaticity calibration image (sensor 1), then
// the absolute photometric intensity factor of each aperture and each
// accessory with a radiometric correction image (mode 1 on meter type 102,
// else mode 0). Saved as the chromaticity set is.
class KVPhotometricCorrectionFactors : public Colorimeter::IPhotometricCorrectionFactors
{
public:
    explicit KVPhotometricCorrectionFactors(QSharedPointer<KVArchive> archive);
    ~KVPhotometricCorrectionFactors() override;

    bool reset() override;
    bool load() override;
    bool readAfresh() override;
    Meter::CorrectionSaveOutcome save(QDir const &folder) override;
    short factorCount() const override;
    QString factorName(short index) const override;
    double photometricFactor(short index) const override;
    void setPhotometricFactor(short index, double factor) override;

    short overallIndex(short index) const;
    short apertureIndex(short index) const;
    short accessoryIndex(short index) const;

private:
    QScopedPointer<Internal::KVPhotometricCorrectionFactorsPrivate> d;
};

} // namespace Tovani
