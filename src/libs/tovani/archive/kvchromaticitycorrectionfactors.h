#pragma once

#include <colorimeter/icorrectionfactors.h>

#include <QScopedPointer>
#include <QSharedPointer>

namespace Tovani {

class KVArchive;

namespace Internal {
class KVChromaticityCorrectionFactorsPrivate;
}

// The chromaticity correction factors of a meter archive as one indexed
// list: the overall factor of the chromaticity calibration image, then one
// factor per accessory that has a radiometric correction image. Saving writes
// changed factors into their images, uploads each into the meter and keeps a
// copy in a folder; an image the meter refused takes back its old value.
// Without an open meter (a detached archive) saving writes into the held
// image only, no file, and succeeds: the archive's own save writes it out.
// Every effective edit raises the modified mark, a good save clears it, and
// nothing to save is a success.
class KVChromaticityCorrectionFactors : public Colorimeter::IChromaticityCorrectionFactors
{
public:
    explicit KVChromaticityCorrectionFactors(QSharedPointer<KVArchive> archive);
    ~KVChromaticityCorrectionFactors() override;

    bool reset() override;
    bool load() override;
    bool readAfresh() override;
    Meter::CorrectionSaveOutcome save(QDir const &folder) override;
    short factorCount() const override;
    QString factorName(short index) const override;
    Spectrane::XYZ chromaticityFactor(short index) const override;
    void setChromaticityFactor(short index, Spectrane::XYZ const &factor) override;

    short overallIndex(short index) const;
    short apertureIndex(short index) const;
    short accessoryIndex(short index) const;

private:
    QScopedPointer<Internal::KVChromaticityCorrectionFactorsPrivate> d;
};

} // namespace Tovani
